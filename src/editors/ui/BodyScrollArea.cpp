#include "editors/ui/BodyScrollArea.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace qm740 {

namespace {

// A body with a word-wrapped label has a height for each width, the one the
// label takes unwrapped to its liking; QScrollArea would scroll any body
// shown lower than that. The body scrolls only below its least size, as a
// window's controls are squeezed only there.
class FreeHeightBody : public QWidget {
public:
    bool hasHeightForWidth() const override { return false; }
};

bool TakesTheWheel(const QObject* control) {
    return qobject_cast<const QComboBox*>(control) || qobject_cast<const QAbstractSpinBox*>(control);
}

// The mouse wheel over a scrolling body scrolls it, also where the pointer
// rests on a list box or a number box the user has not clicked into: those
// would otherwise take the turn as a change of their value, and a value
// would change unseen while the user only meant to scroll down the page. A
// box with the focus keeps the wheel as its own. The turn goes on to the
// body's parents, up to the scroll area.
//
// Such a box takes no focus from the wheel either, or it would take the turn
// too: each box is set so as it shows in the body, the boxes a page adds
// after it showed among them.
class WheelScrollsBody : public QObject {
public:
    explicit WheelScrollsBody(BodyScrollArea* area) : QObject(area), area_(area) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel && event->type() != QEvent::Show) return false;
        auto* box = qobject_cast<QWidget*>(watched);
        if (!box || !TakesTheWheel(box) || !area_->Body()->isAncestorOf(box)) return false;
        if (event->type() == QEvent::Show) {
            if (box->focusPolicy() == Qt::WheelFocus) box->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (box->hasFocus()) return false;
        event->ignore();
        return true;
    }

private:
    BodyScrollArea* area_;
};

}  // namespace

BodyScrollArea::BodyScrollArea() : body_(new FreeHeightBody) {
    setObjectName(QStringLiteral("BodyScrollArea"));
    body_->setObjectName(QStringLiteral("Body"));
    setFrameShape(QFrame::NoFrame);
    // A container, not a control: Tab and the focus passing on from a hidden
    // page go to the controls in it.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    // The scroll area asks the layout of what it holds: the body's answer
    // comes through a holder.
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
    setWidget(holder);
    // What is behind the window shows through around the controls, as it
    // would without a scroll area.
    viewport()->setAutoFillBackground(false);
    holder->setAutoFillBackground(false);
    new WheelScrollsBody(this);
}

void BodyScrollArea::SetLargestMinimum(QSize largest) {
    largestMinimum_ = largest.expandedTo(QSize(0, 0));
    updateGeometry();
}

void BodyScrollArea::BringIntoView(const QWidget* control) {
    if (!body_->isAncestorOf(control)) return;
    const QRect rect(control->mapTo(widget(), QPoint(0, 0)), control->size());
    ensureVisible(rect.right(), rect.bottom(), 1, 1);
    ensureVisible(rect.left(), rect.top(), 0, 0);
}

QSize BodyScrollArea::minimumSizeHint() const {
    QSize whole = body_->minimumSizeHint().expandedTo(body_->minimumSize());
    // A scroll bar that shows takes its room from the other direction: the
    // body scrolls one way only when it can.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool scrollsDown = whole.height() > largestMinimum_.height();
    const bool scrollsAcross = whole.width() > largestMinimum_.width();
    if (scrollsDown) whole.rwidth() += bar;
    if (scrollsAcross) whole.rheight() += bar;
    return whole.boundedTo(largestMinimum_);
}

// What the controls would like, not QScrollArea's few dozen lines of text:
// a window laid out by it keeps the proportions it had without a scroll area.
QSize BodyScrollArea::sizeHint() const { return body_->sizeHint().expandedTo(minimumSizeHint()); }

}  // namespace qm740
