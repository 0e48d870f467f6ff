#include "editors/ui/BodyScrollArea.h"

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
