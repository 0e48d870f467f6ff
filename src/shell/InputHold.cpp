#include "shell/InputHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <QWindow>

namespace qm740 {
namespace {

// What the user does to a window, as opposed to what the window system or
// the program does to it (paints, moves, focus and activation, the pointer
// passing over): the events a handler with a box can run from.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

}  // namespace

void InputHold::Hold(bool on) {
    if (holding_ == on) return;
    holding_ = on;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (on) {
        app->installEventFilter(this);
    } else {
        app->removeEventFilter(this);
    }
}

bool InputHold::MeantForWindow(QObject* target) const {
    // The window system hands input to the window first, and the window
    // passes it on to a control (giving a press's control the focus on the
    // way): held there, nothing of the window sees it.
    if (target->isWindowType()) return target == window_.windowHandle();
    // Input sent to a control directly, and shortcuts, which go to their
    // action or control: held when it belongs to the window. A menu drops
    // from the window it belongs to, though it is a window of its own.
    QObject* owner = target;
    while (owner && !owner->isWidgetType()) owner = owner->parent();
    auto* widget = static_cast<QWidget*>(owner);
    while (widget && qobject_cast<QMenu*>(widget)) widget = widget->parentWidget();
    return widget && widget->window() == &window_;
}

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
    if (holding_ && IsUserInput(event->type()) && MeantForWindow(watched)) return true;
    return QObject::eventFilter(watched, event);
}

}  // namespace qm740
