#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include "controller-sim/PtyController.h"
#include "model/DatFile.h"
#include "model/SerialDevices.h"
#include "model/Settings.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtWaiter.h"
#include "shell/MVKMain.h"
#include "support/DatFileSupport.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "support/VirtualClock.h"

namespace qm740::testing {

// The main window on a temporary program folder, with scripted boxes and the
// real serial adapter (whose COM numbers map through [Ports] of mvk.ini).
class MainWindowTest : public ::testing::Test {
protected:
    TempFolder folder;
    ScriptedDialogs dialogs;
    VirtualClock clock;
    RecordingLauncher launcher;
    QtSerialPort serial{SerialDevicesOf(folder)};
    QtSerialPort keying{SerialDevicesOf(folder)};
    RecordingAudio audio;
    QtClock realClock;
    QtWaiter realWaiter;
    std::unique_ptr<MVKMain> window;

    void TearDown() override {
        EXPECT_TRUE(dialogs.AllAnswered()) << dialogs.Pending() << " expected box(es) never shown";
    }

    MVKMain& Start() {
        window = std::make_unique<MVKMain>(
            ShellPlatform{dialogs, clock, clock, launcher, folder, serial, audio, keying});
        return *window;
    }
    // The main window on real waits, with COM1 leading to the started
    // `controller` on its pseudo-terminal.
    MVKMain& StartOnController(const sim::PtyController& controller) {
        WriteFileBytes(Ini(), "[Main]\r\nComPort=1\r\n[Ports]\r\n" + controller.PortsLine(1) + "\r\n");
        window = std::make_unique<MVKMain>(
            ShellPlatform{dialogs, realClock, realWaiter, launcher, folder, serial, audio, keying});
        return *window;
    }
    std::string Ini() const { return folder.File("mvk.ini"); }
    std::string Dat(const std::string& name) const { return folder.File(name); }

    // A complete, valid dat file that loads without a box.
    std::string MakeDat(const std::string& name, bool optionsOn = true) {
        const std::string path = Dat(name);
        Configuration config = FullConfiguration(path, optionsOn);
        ScriptedDialogs quiet;
        EXPECT_TRUE(SaveDatFile(config, quiet));
        return path;
    }

    // Loads `path` through File Open.
    void Open(const std::string& path) {
        dialogs.ExpectOpenFile(path);
        window->mnuFileOpen_Click();
        ASSERT_TRUE(window->Config().DatLoaded) << path;
    }

    QAction* Action(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    QMenu* Menu(const char* name) const { return window->findChild<QMenu*>(QString::fromLatin1(name)); }
    QTabWidget* Tabs() const { return window->findChild<QTabWidget*>(QStringLiteral("SSTabEx2")); }
    QWidget* Editor(const char* name) const { return window->findChild<QWidget*>(QString::fromLatin1(name)); }
    std::string Title() const { return window->windowTitle().toStdString(); }
    std::string Setting(const char* key) const { return ReadSetting("Main", key, Ini()); }
};

// The main window shown with a full configuration loaded from "site.dat",
// for driving editor windows through their named controls with QtTest.
class EditorWindowTest : public MainWindowTest {
protected:
    std::string path;

    void SetUp() override { OpenSite(); }

    // Opens the full configuration "site.dat" (with every option, or none)
    // in the main window, started first unless a test started it already,
    // shown and active. A fixture whose tests open it themselves overrides
    // SetUp and calls this.
    void OpenSite(bool optionsOn = true) {
        if (!window) Start();
        path = MakeDat("site.dat", optionsOn);
        Open(path);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // A control of an editor window by its name ("HangTimer1(2)").
    template <typename T = QWidget>
    T* Named(const char* editor, const QString& name) const {
        QWidget* host = Editor(editor);
        T* control = host ? host->findChild<T*>(name) : nullptr;
        EXPECT_TRUE(control) << editor << " " << name.toStdString();
        return control;
    }

    static bool Red(const QWidget* control) { return control->property("differs").toBool(); }

    // Replaces a box's text the way a user does: click in, select all, type.
    static void TypeInto(QLineEdit* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // A click where a user aims: on a check box's or option button's box,
    // in the middle of anything else.
    static void ClickOn(QWidget* control) {
        const bool box = qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
        const QPoint at = box ? QPoint(8, control->height() / 2) : control->rect().center();
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
    }
    // Brings the editor of tab `tab` forward as a click on its tab does.
    void BringForward(int tab) { Tabs()->setCurrentIndex(tab); }
    // Picks the entry `text` of a combo as a user does: focus, choice, and
    // the activation a click sends.
    static void Choose(QComboBox* combo, const QString& text) {
        const int row = combo->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        combo->setFocus();
        combo->setCurrentIndex(row);
        emit combo->activated(row);
    }
};

}  // namespace qm740::testing
