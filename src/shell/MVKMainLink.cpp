// The operations of the main window that talk to the controller by hand:
// the manual command window, the touch-tone pad, Restart 740, Set Clock and
// Get Version.
// Each builds its own link on the platform's ports and closes it at its end.
#include <QAction>
#include <QMenuBar>

#include "link/ClockSetting.h"
#include "link/ControllerQueries.h"
#include "shell/MVKMain.h"
#include "shell/ManualSendData.h"
#include "shell/TTPad.h"

namespace qm740 {

LinkSeams MVKMain::Seams() {
    return {platform_.serial, platform_.keying, platform_.audio, platform_.waiter, platform_.clock, platform_.dialogs};
}

void MVKMain::BuildLinkMenus() {
    QAction* manual = menuBar()->addAction(QStringLiteral("&Manual Data Send"));
    manual->setObjectName(QStringLiteral("MnuManualData"));
    connect(manual, &QAction::triggered, this, [this] { MnuManualData_Click(); });
    QAction* pad = menuBar()->addAction(QStringLiteral("&DTMF Test Pad"));
    pad->setObjectName(QStringLiteral("MnuTestPad"));
    connect(pad, &QAction::triggered, this, [this] { MnuTestPad_Click(); });
}

void MVKMain::MnuManualData_Click() {
    if (RefuseWhileBusy()) return;
    if (fCheckUnappliedChanges() != 0) return;
    BusyScope busy(*this);
    ManualSendData window(Seams(), link_, config_, SettingsPath(), this);
    window.exec();
}

void MVKMain::MnuTestPad_Click() {
    if (RefuseWhileBusy()) return;
    BusyScope busy(*this);
    TTPad pad(Seams(), link_, config_, this);
    pad.exec();
}

void MVKMain::RestartController() {
    if (RefuseWhileBusy()) return;
    BusyScope busy(*this);
    Restart740(Seams(), link_);
}

void MVKMain::GetFirmwareVersion() {
    if (RefuseWhileBusy()) return;
    BusyScope busy(*this);
    GetVersion(Seams(), link_);
}

void MVKMain::mnuSetClock_Click() {
    if (RefuseWhileBusy()) return;
    BusyScope busy(*this);
    ClockSet(Seams(), link_, config_, config_.DatLoaded, [this] { ZeroWorkingClockCorrection(); });
}

void MVKMain::CloseLinkPorts() {
    if (platform_.serial.IsOpen()) platform_.serial.Close();
    if (platform_.keying.IsOpen()) platform_.keying.Close();
}

}  // namespace qm740
