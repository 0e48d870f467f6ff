#pragma once
#include <QScrollArea>

namespace qm740 {

// Holds an editor window's controls, its body. It asks for the room the body
// needs to be shown whole, but never more than its largest minimum: a window
// made smaller than that scrolls the body. Frameless and see-through, so that
// a body that fits looks as it would without it.
class BodyScrollArea : public QScrollArea {
public:
    BodyScrollArea();

    QWidget* Body() const { return body_; }
    // Unbounded until set.
    void SetLargestMinimum(QSize largest);
    // Scrolls the whole of `control`, a child of the body, into view; as
    // much of it as shows, from its top left corner, when it is larger.
    void BringIntoView(const QWidget* control);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    // The focus moved by Tab is brought into view by the window's focus
    // handling, whole; QScrollArea's own way shows only the caret.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    QWidget* body_;
    QSize largestMinimum_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
};

}  // namespace qm740
