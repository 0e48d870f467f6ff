// The busy guard's face: while a link operation, an upload, a capture, a
// load or a save runs, the commands that would start another one or touch
// the file are greyed, so the user sees why they do nothing; over the air
// the window's input is held as well.
#include <QAction>
#include <QMenu>

#include "shell/MVKMain.h"

namespace qm740 {
namespace {

// Commands that start an operation of their own or open, save or close the
// file. Help, About and the error log viewer stay available.
constexpr const char* kGuardedActions[] = {
    "mnuFileOpen",      "mnuFileSave",      "mnuFileSaveAs",    "mnuFileExit",      "mnuFilesList1",
    "mnuFilesList2",    "mnuFilesList3",    "mnuFilesList4",    "mnuFilesList5",    "mnuFilesList6",
    "mnuFilesList7",    "mnuFilesList8",    "mnuFilesList9",    "mnuFilesList10",   "MnuManualData",
    "MnuTestPad",       "Toolbar1Button1",  "Toolbar1Button2",  "Toolbar1Button6",  "Toolbar1Button7",
    "Toolbar1Button9",  "Toolbar1Button10", "Toolbar1Button11",
};

// Whole menus: the link settings, the controller's menu and the EEPROM
// option (which stays enabled without a file; its handler explains).
constexpr const char* kGuardedMenus[] = {"mnuFileConfig", "mnuQM740", "mnuEEPROM"};

// The option menus that also need a loaded file.
constexpr const char* kFileOptionMenus[] = {"mnuRTC", "mnuAP1", "mnuDVR"};

}  // namespace

bool MVKMain::RefuseWhileBusy() {
    if (!busy_) return false;
    platform_.dialogs.Beep();
    return true;
}

void MVKMain::SetBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    // An operation over the air lets window events run while its tones play
    // with the transmitter keyed, and a handler that asked the user anything
    // then (a leave check, Apply's warning, a tab's unapplied changes, the
    // help viewer's failure, About) would keep the play from returning, and
    // the transmitter keyed, until its box closed. So the window takes no
    // input until the operation ends; its own boxes and windows do. Over the
    // cable the window stays as it was.
    inputHold_.Hold(busy && link_.ComPort == 0);
    ShowBusyState();
}

void MVKMain::ShowBusyState() {
    const bool idle = !busy_;
    for (const char* name : kGuardedActions)
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name))) action->setEnabled(idle);
    for (const char* name : kGuardedMenus)
        if (auto* menu = findChild<QMenu*>(QString::fromLatin1(name))) menu->setEnabled(idle);
    for (const char* name : kFileOptionMenus)
        if (auto* menu = findChild<QMenu*>(QString::fromLatin1(name))) menu->setEnabled(idle && optionMenusOn_);
}

}  // namespace qm740
