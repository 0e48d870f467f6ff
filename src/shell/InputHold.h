#pragma once
#include <QObject>

class QWidget;

namespace qm740 {

// Holds off the user's input to one window: while it is in force, the
// presses, releases, keys, wheel turns, context menus and shortcuts meant for
// the window, a control in it or a menu that drops from it are dropped before
// anything in the window sees them. A press is dropped before it can move the
// focus, so no field's leave check runs either. Windows of their own (boxes,
// the operation's own windows) take their input as usual.
//
// Dropped, not kept for later: by the time a held click could run, the window
// may show something else, and a click replayed where the user no longer
// aims does more harm than one not taken. Nothing sounds for a dropped click
// either: the window holds while tones go out on the air, and the sound card
// may carry a beep with them.
class InputHold : public QObject {
public:
    explicit InputHold(QWidget& window) : window_(window) {}
    ~InputHold() override { Hold(false); }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    void Hold(bool on);
    bool Holding() const { return holding_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool MeantForWindow(QObject* target) const;

    QWidget& window_;
    bool holding_ = false;
};

}  // namespace qm740
