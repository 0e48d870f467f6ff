#pragma once
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "support/ScriptedDialogs.h"

namespace qm740::testing {

// Waits, up to a deadline, until `window` is the application's active
// window: the one the window system gave the keyboard to, with its focus
// widget restored. QTest::qWaitForWindowActive does not tell this for a box:
// a window counts as active there while the window it belongs to is, so
// under a window manager, which activates a new box a moment after it maps,
// it passes before the box has the keyboard. The deadline is for a loaded
// machine; the wait ends as soon as the activation comes.
inline bool WaitUntilActiveWindow(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 20000);
}

// Puts a real modal message box on screen for every scripted box while the
// script waits for its answer: the box takes the activation and the focus
// from `parent`'s window and gives them back as it closes, the way the
// program's own boxes do, and input meant for the window during the box
// lands on the box. Once the box is the active window, `whileUp` runs (what
// the user does with the box up), then the box is closed with the Return
// key. The script still gives the answer.
inline void ShowModalBoxes(ScriptedDialogs& dialogs, QWidget* parent, std::function<void(QMessageBox&)> whileUp = {}) {
    dialogs.whileMessageShown = [parent, whileUp](const ScriptedDialogs::Shown& shown) {
        QMessageBox box(QMessageBox::Warning, QString::fromStdString(shown.title), QString::fromStdString(shown.text),
                        QMessageBox::Ok, parent);
        QTimer::singleShot(0, &box, [&box, &whileUp] {
            if (!WaitUntilActiveWindow(&box)) ADD_FAILURE() << "the modal box never became active";
            if (whileUp) whileUp(box);
            QTest::keyClick(&box, Qt::Key_Return);
        });
        box.exec();
        // The window system gives the activation back to the window a
        // moment after the box has gone. Asked for here too: openbox now and
        // then gives it to no window when a box closes within moments of
        // taking the focus, as a scripted answer closes it.
        parent->window()->activateWindow();
    };
}

// Lets the activation come back to `window` after a box closed, and the
// events that follow run.
inline void WaitUntilActive(QWidget* window) {
    if (!WaitUntilActiveWindow(window->window())) ADD_FAILURE() << "the window never became active again";
    QApplication::processEvents();
}

}  // namespace qm740::testing
