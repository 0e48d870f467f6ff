#pragma once
#include <string>

namespace qm740 {

// Section flags, pending-edit codes and the state of the open dat file and
// of the controller's options.
struct ProgramState {
    // Set by an editor's Apply (or by the loader when it defaulted a value of
    // the group); nothing clears them.
    bool TimersModified = false, MacrosModified = false, IDModified = false,
         IDExtrasModified = false, MessageMacrosModified = false, AnalogModified = false,
         AlarmsModified = false, CourtesyModified = false, SchedulerModified = false,
         RemoteModified = false, AutopatchModified = false, DTMFModified = false,
         PortSwitchesModified = false;
    // The macros editor's port restrictions have a section flag of their own.
    bool PortToAllowModified = false;

    // One per editor window: kNothingPending, 0 after a list or box choice not
    // yet applied, k after an unvalidated change of text field k.
    static constexpr int kNothingPending = -1;
    int TimersPending = kNothingPending, CourtesyPending = kNothingPending,
        MacrosPending = kNothingPending, AnalogPending = kNothingPending,
        IDPending = kNothingPending, MessageMacrosPending = kNothingPending,
        SchedulerPending = kNothingPending, DTMFPending = kNothingPending,
        AlarmsRemotePending = kNothingPending, SpecialCodesPending = kNothingPending,
        PortSwitchPending = kNothingPending;

    std::string DatFileName;
    bool DatSaved = false;  // true once nothing applied is missing from the dat file
    bool DatLoaded = false;
    bool DownloadMode = false;  // the next load follows a download or an import
    std::string ErrorLogPath;
    bool DatHasErrors = false, DatHasWarnings = false;
    bool OpenUnlockAfterLoad = false;  // the loader found the lock code equal to the terminator

    std::string ProgramVersion;   // "7.652" for version 7.6.52
    std::string ProgramFirmware;  // "76": a file's firmware version must begin with it
    std::string FirmwareVersion;  // "mnn", from the file or the controller
    std::string Converted;        // format level of the file as read

    bool HasRTC = false, HasAP1 = false, HasEEPROM = false;
    bool DVRWriteEnabled = false;  // a complete upload also writes the DVR tables

    friend bool operator==(const ProgramState&, const ProgramState&) = default;
};

}  // namespace qm740
