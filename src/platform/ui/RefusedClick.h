#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace qm740 {

// The click whose press moved the focus out of a text field that its leave
// check then refused. The press reaches the clicked control only after the
// check's box has closed (and the box has the release when the user lets
// go while it is up), so that press is dropped; nothing else is. Its release
// is dropped too should it reach the control, although Qt gives a release
// only to the control that had the press, which the modal box made the
// window forget: a button held through the box never sees it. The refusal lasts
// until the event loop turns, or until the next press or key when the press
// was dropped: a later click on the same control acts.
class RefusedClick : public QObject {
public:
    using QObject::QObject;
    ~RefusedClick() override { Forget(); }

    void Refuse(QWidget* target);
    void Forget();
    // True, once, for a click of the refused control that still came
    // through (a list's item click after its dropped press).
    bool Refuses(const QObject* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnTarget(QObject* watched) const;

    QPointer<QWidget> target_;
    bool pressDropped_ = false;
    bool active_ = false;
    unsigned refusal_ = 0;  // tells a stale turn of the loop from the current refusal
};

}  // namespace qm740
