// The editor windows the tab strip hosts, and what they need of the main window.
#include "editors/logic/ui/AlarmsRemote.h"
#include "editors/ports/ui/MessageMacros.h"
#include "editors/logic/ui/Analog.h"
#include "editors/logic/ui/DTMF.h"
#include "editors/logic/ui/Macros.h"
#include "editors/logic/ui/Scheduler.h"
#include "editors/logic/ui/ControlCodes.h"
#include "editors/ports/ui/Courtesy.h"
#include "editors/ports/ui/ID.h"
#include "editors/ports/ui/PortSwitches.h"
#include "editors/ports/ui/Timers.h"
#include "link/ui/frmUnlock.h"
#include "shell/MVKMain.h"

namespace qm740 {

namespace {

// Registers one factory per editor tab; EnsureEditor calls it when a tab's editor is first needed
// and again after an unload. Each call builds a fresh EditorHost, through which the editor reaches
// the configuration, the dialogs and the link. The tab numbers index editorFactories_, editors_
// and the strip alike. kUnloadOrder repeats them as bare numbers (its leading 4, 5, 8 are Analog,
// ID and Alarms_Remote), so a renumbered tab must change there too.
constexpr int kTimersTab = 0;
constexpr int kCourtesyTab = 1;
constexpr int kMessageMacrosTab = 6;
constexpr int kMacrosTab = 2;
constexpr int kSchedulerTab = 3;
constexpr int kIdTab = 5;
constexpr int kAlarmsRemoteTab = 8;
constexpr int kAnalogTab = 4;
constexpr int kDTMFTab = 7;
constexpr int kSpecialCodesTab = 9;
constexpr int kPortSwitchesTab = 10;

}  // namespace

void MVKMain::ShowAccessCodeWindow() {
    frmUnlock window(config_, Seams(), link_, this);
    window.exec();
}

void MVKMain::InstallEditorFactories() {
    // Takes no busy guard: ShowLoadedState calls this while OpenPath still holds its BusyScope,
    // and a check here would refuse the window.
    showUnlockWindow = [this] { ShowAccessCodeWindow(); };
    auto host = [this] {
        auto withLink = [this](const EditorHost::LinkOperation& operation) {
            // False tells the editor the operation was refused and did not run; true says only
            // that it ran, not that it succeeded.
            if (RefuseWhileBusy()) return false;
            BusyScope busy(*this);
            operation(Seams(), link_);
            return true;
        };
        // The special codes window's button: the access-code window, under
        // the busy guard like any operation that may talk to the controller.
        auto showUnlock = [this] {
            if (RefuseWhileBusy()) return;
            BusyScope busy(*this);
            ShowAccessCodeWindow();
        };
        return EditorHost{config_, platform_.dialogs, [this] { MarkFrontTab(); }, withLink, showUnlock};
    };
    editorFactories_[kTimersTab] = [host] { return new Timers(host()); };
    editorFactories_[kCourtesyTab] = [host] { return new Courtesy(host()); };
    editorFactories_[kMessageMacrosTab] = [host] { return new MessageMacros(host()); };
    editorFactories_[kMacrosTab] = [host] { return new Macros(host()); };
    editorFactories_[kSchedulerTab] = [host] { return new Scheduler(host()); };
    editorFactories_[kIdTab] = [host] { return new ID(host()); };
    editorFactories_[kAlarmsRemoteTab] = [host] { return new Alarms_Remote(host()); };
    editorFactories_[kAnalogTab] = [host] { return new Analog(host()); };
    editorFactories_[kDTMFTab] = [host] { return new DTMF(host()); };
    editorFactories_[kSpecialCodesTab] = [host] { return new SpecialCodes(host()); };
    editorFactories_[kPortSwitchesTab] = [this, host] {
        auto* portSwitches = new PortSwitches(host());
        // An open timers window shows the unit chosen here at once.
        connect(portSwitches, &PortSwitches::TxTimeUnitChosen, this, [this](bool hours) {
            // Reads editors_ instead of calling EnsureEditor, so a timers window not yet built
            // stays unbuilt: the cast of null gives null and the call is skipped.
            if (auto* timers = qobject_cast<Timers*>(editors_[kTimersTab])) timers->SetTxTimeUnit(hours);
        });
        return portSwitches;
    };
}

void MVKMain::ZeroWorkingClockCorrection() {
    // EnsureEditor builds the scheduler if its tab was not opened yet, without bringing it
    // forward, so the correction is zeroed either way.
    if (auto* scheduler = qobject_cast<Scheduler*>(EnsureEditor(kSchedulerTab))) scheduler->ZeroClockCorrection();
}

}  // namespace qm740
