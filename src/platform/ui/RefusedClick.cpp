/*
 * Drops one mouse press, and the release that follows, on a chosen widget or its descendants by
 * filtering the whole application's events. Refuse arms the filter and Forget disarms it; in
 * between, eventFilter records the dropped press, and Refuses lets a click handler use up what
 * remains of the refusal.
 */
#include "platform/ui/RefusedClick.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace qm740 {

void RefusedClick::Refuse(QWidget* target) {
    Forget();
    if (!target) return;
    target_ = target;
    pressDropped_ = false;
    active_ = true;
    // Two refusals before the loop turns leave the first timer holding 1 while refusal_ is 2, so
    // it cannot end the second.
    const unsigned refusal = ++refusal_;
    QCoreApplication::instance()->installEventFilter(this);
    // The refused press, if a press moved the focus, is still on its way
    // and arrives before the loop turns; nothing after that is refused.
    QTimer::singleShot(0, this, [this, refusal] {
        // After a dropped press the refusal outlives this turn, so the release or Refuses can
        // still find it.
        if (refusal == refusal_ && !pressDropped_) Forget();
    });
}

void RefusedClick::Forget() {
    if (!active_) return;
    active_ = false;
    target_ = nullptr;
    pressDropped_ = false;
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool RefusedClick::Refuses(const QObject* control) {
    // Matches the target itself, not its children as OnTarget does.
    if (!control || !target_ || control != target_) return false;
    Forget();
    return true;
}

bool RefusedClick::OnTarget(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && target_ && (widget == target_ || target_->isAncestorOf(widget));
}

bool RefusedClick::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A second press fails this test, ends the refusal and goes through.
            if (!pressDropped_ && OnTarget(watched)) {
                pressDropped_ = true;
                return true;
            }
            Forget();
            break;
        case QEvent::MouseButtonRelease:
            if (pressDropped_ && OnTarget(watched)) {
                Forget();
                return true;
            }
            break;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            Forget();
            break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace qm740
