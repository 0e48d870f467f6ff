// The configure menu (serial port, keying port and line, delays) and the
// controller option menus.
#include <algorithm>

#include <QAction>
#include <QMenu>

#include "model/Settings.h"
#include "shell/MVKMain.h"
#include "shell/core/FileBoxes.h"
#include "shell/core/LinkMenuRules.h"
#include "shell/core/ProgramSettings.h"

namespace qm740 {

void MVKMain::WriteLinkSetting(std::string_view key, const std::string& value) {
    // The setting is in force for this run either way; say so when it will
    // not be there at the next start.
    if (const WriteResult written = WriteSetting(kMainSection, key, std::string_view(value), SettingsPath()); !written)
        platform_.dialogs.Message(SettingsNotWrittenBox(written.error));
}

void MVKMain::SetChecked(const char* name, bool on) {
    if (auto* action = findChild<QAction*>(QString::fromLatin1(name))) action->setChecked(on);
}

void MVKMain::CheckComPort() {
    const int port = link_.ComPort != 0 ? link_.ComPort : link_.DTMFComPort;
    SerialPort& serial = platform_.serial;
    if (!serial.IsOpen() && !serial.Open(port)) {
        platform_.dialogs.Message(ComPortMissingBox(port));
        return;
    }
    serial.Close();
}

void MVKMain::mnuCom_Click(int index) {
    if (RefuseWhileBusy()) return;
    link_.ComPort = index;
    link_.DTMFComPort = 0;
    CheckComPort();
    WriteLinkSetting(kComPortKey, std::to_string(index));
    WriteLinkSetting(kDTMFComPortKey, "0");
    fClearSerialPortChecks();
    comItems_[static_cast<std::size_t>(index)]->setChecked(true);
    SetChecked("mnuUseDTMFDTR", false);
    SetChecked("mnuUseDTMFRTS", false);
    fClearDTMFPortChecks();
}

void MVKMain::mnuDTMFCom_Click(int index) {
    if (RefuseWhileBusy()) return;
    link_.DTMFComPort = index;
    link_.ComPort = 0;
    CheckComPort();
    WriteLinkSetting(kDTMFComPortKey, std::to_string(index));
    WriteLinkSetting(kComPortKey, "0");
    fClearDTMFPortChecks();
    dtmfComItems_[static_cast<std::size_t>(index)]->setChecked(true);
    fClearSerialPortChecks();
}

void MVKMain::mnuUseDTMFDTR_Click() { UseDtmfKeyingLine(1); }

void MVKMain::mnuUseDTMFRTS_Click() { UseDtmfKeyingLine(2); }

// Choosing the keying line also chooses DTMF mode.
void MVKMain::UseDtmfKeyingLine(int whichSend) {
    if (RefuseWhileBusy()) return;
    link_.WhichSend = whichSend;
    link_.ComPort = 0;
    WriteLinkSetting(kWhichSendKey, std::to_string(whichSend));
    WriteLinkSetting(kComPortKey, "0");
    fClearSerialPortChecks();
    SetChecked("mnuUseDTMFDTR", whichSend == 1);
    SetChecked("mnuUseDTMFRTS", whichSend != 1);
}

void MVKMain::mnuSerialDelay_Click() {
    if (RefuseWhileBusy()) return;
    std::string text = std::to_string(link_.SerialDelay);
    for (;;) {
        const DelayEntry entry =
            ReadDelayAnswer(platform_.dialogs.Input(kSerialDelayPrompt, kSerialDelayTitle, text), kSerialDelayMaximum);
        switch (entry.answer) {
            case DelayAnswer::Cancelled: return;
            case DelayAnswer::OutOfRange: platform_.dialogs.Message(DelayOutOfRangeBox(kSerialDelayTitle)); return;
            case DelayAnswer::TooLarge:
                platform_.dialogs.Message(SerialDelayTooLargeBox());
                text = entry.text;
                continue;
            case DelayAnswer::Accepted:
                link_.SerialDelay = entry.value;
                WriteLinkSetting(kSerialDelayKey, entry.text);
                return;
        }
    }
}

void MVKMain::AskDtmfDelay(std::string_view key, long& setting) {
    if (RefuseWhileBusy()) return;
    // Setting a DTMF delay means working in DTMF mode, until a serial port is
    // chosen again; mvk.ini keeps the chosen port meanwhile.
    link_.ComPort = 0;
    // The box offers the delay in force as a plain number (mvk.ini may hold
    // "250ms", in force as 250), so OK on what it offers always succeeds. A
    // negative delay waits nothing: 0 is what is in force then.
    const std::string current = std::to_string(std::max(0L, setting));
    const DelayEntry entry = ReadWholeDelayAnswer(platform_.dialogs.Input(kDTMFDelayPrompt, kDTMFDelayTitle, current));
    switch (entry.answer) {
        case DelayAnswer::Cancelled: return;
        case DelayAnswer::OutOfRange:
        case DelayAnswer::TooLarge: platform_.dialogs.Message(DelayOutOfRangeBox(kDTMFDelayTitle)); return;
        case DelayAnswer::Accepted:
            setting = entry.value;
            WriteLinkSetting(key, entry.text);
            return;
    }
}

void MVKMain::mnuDTMFDelay_Click() { AskDtmfDelay(kDTMFDelayKey, link_.DTMFToneDelay); }

void MVKMain::mnuConfigureTXDelay_Click() { AskDtmfDelay(kTxTempKey, link_.TxTemp); }

void MVKMain::SetOptionMenusEnabled(bool on) {
    optionMenusOn_ = on;
    ShowBusyState();
}

void MVKMain::SetOptionTicks(const OptionMenuTicks& ticks) {
    optionTicks_ = ticks;
    auto tick = [this](const char* yes, const char* no, OptionTick t) {
        SetChecked(yes, t == OptionTick::Yes);
        SetChecked(no, t == OptionTick::No);
    };
    tick("mnuRTCyes", "mnuRTCno", ticks.rtc);
    tick("mnuAP1Yes", "mnuAP1No", ticks.ap1);
    tick("mnuEEPROMYes", "mnuEEPROMNo", ticks.eeprom);
    tick("mnuDVRWrite", "mnuDVRNoWrite", ticks.dvrWrite);
}

void MVKMain::ChangeOption(ControllerOption option, bool choice) {
    // Clicking a menu item toggles its tick; put the ticks back to what the
    // file says unless the change goes through.
    const OptionMenuTicks before = optionTicks_;
    SetOptionTicks(before);
    if (RefuseWhileBusy()) return;
    if (!config_.DatLoaded || config_.DatFileName.empty()) {
        platform_.dialogs.Message(OptionNeedsDatFileBox());
        return;
    }
    if (fCheckUnappliedChanges() != 0) return;
    if (auto confirmation = OptionConfirmation(config_, option, choice))
        if (platform_.dialogs.Message(*confirmation) != MessageAnswer::Ok) return;
    // The reload reads the file again: changes applied but not saved would be lost.
    if (!config_.DatSaved) {
        switch (platform_.dialogs.Message(SaveBeforeReloadBox())) {
            case MessageAnswer::Yes:
                if (!mnuFileSave_Click()) return;
                break;
            case MessageAnswer::No: break;
            default: return;
        }
    }
    BusyScope busy(*this);
    if (const WriteResult written = WriteOptionKey(config_.DatFileName, option, choice); !written) {
        platform_.dialogs.Message(WriteFailedBox("Option Not Changed", written.error));
        return;
    }
    fUnloadForms();
    LoadAndShow();
}

}  // namespace qm740
