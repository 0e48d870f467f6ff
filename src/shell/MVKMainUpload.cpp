// The upload: its checks, the opening of the cable connection and the
// upload window.
#include "link/DtmfLink.h"
#include "link/SerialLink.h"
#include "link/UploadStart.h"
#include "link/ui/Update.h"
#include "model/DatFile.h"
#include "shell/MVKMain.h"
#include "shell/core/FileBoxes.h"
#include "shell/core/OptionMenus.h"

namespace qm740 {

void MVKMain::mnuQM740Upload_Click() {
    if (RefuseWhileBusy()) return;
    BusyScope busy(*this);
    Dialogs& dialogs = platform_.dialogs;
    if (!UploadFileLoaded(config_, dialogs)) return;
    if (fCheckUnappliedChanges() != 0) return;
    if (!AcceptFirmwareVersion(config_, dialogs)) return;

    const LinkSeams seams = Seams();
    LinkState state;
    if (link_.ComPort == 0) {
        // Over the air nothing is exchanged before the window opens.
        DtmfLink dtmf(seams.keying, seams.audio, seams.waiter, seams.dialogs, link_, config_);
        Update window(config_, state, dialogs, seams.waiter, nullptr, &dtmf, SettingsPath(), this);
        window.exec();
        return;
    }
    SerialLink serial(seams.cable, seams.waiter, seams.clock, seams.dialogs, link_);
    // A controller with its own clock refuses the correction with "$": the
    // scheduler's working correction follows, as the other cable operations do.
    serial.onRtcDetected = [this] { ZeroWorkingClockCorrection(); };
    if (OpenCableConnection(serial, seams.clock, config_, state, [this] { AddEepromOption(); }) !=
        CableConnection::Ready)
        return;
    Update window(config_, state, dialogs, seams.waiter, &serial, nullptr, SettingsPath(), this);
    window.exec();
    // The window closes the port on every path; the link would otherwise
    // close it as it goes.
}

void MVKMain::AddEepromOption() {
    const bool alreadyOn = config_.HasEEPROM;
    config_.HasEEPROM = true;
    OptionMenuTicks ticks = optionTicks_;
    ticks.eeprom = OptionTick::Yes;
    SetOptionTicks(ticks);
    if (const WriteResult written = WriteOptionKey(config_.DatFileName, ControllerOption::EEPROM, true); !written)
        platform_.dialogs.Message(WriteFailedBox("EEPROM Installed?", written.error));
    // A model that had the option on holds these items, maybe edited.
    if (!alreadyOn) {
        DatLoadEnvironment env{platform_.dialogs, platform_.clock, platform_.waiter, platform_.launcher,
                               platform_.paths};
        LoadEepromItems(config_, env);
    }
    // The editors' lists grow to macro 105. No edit is pending (the upload
    // checked), so nothing is lost with them.
    UnloadEditorWindows();
    BringEditorForward(frontTab_, false);
}

}  // namespace qm740
