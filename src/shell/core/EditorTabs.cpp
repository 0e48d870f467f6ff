/*
 * Holds the table of editor tabs and decides from it whether the front tab's editor still has an
 * open edit. UnappliedChangesBox picks a row by the tab index, reads that editor's pending code
 * from the configuration through the row's member pointer, and words the box with the row's
 * changesWord. The order of the rows must therefore match the order of the tabs on screen.
 */
#include "shell/core/EditorTabs.h"

#include <string>

namespace qm740 {

const std::array<EditorTab, kEditorTabCount>& EditorTabs() {
    // The row count must equal kEditorTabCount: with fewer rows the rest would be filled with null
    // member pointers, which UnappliedChangesBox would then read through.
    static const std::array<EditorTab, kEditorTabCount> tabs{{
        {"Timers ", "Set Timer Values", "Timers", &ProgramState::TimersPending, "Timer"},
        {"Courtesy Tones", "Program Courtesy Tones", "Courtesy", &ProgramState::CourtesyPending, "Courtesy Tone"},
        {"Macros", "Program Command Macros", "Macros", &ProgramState::MacrosPending, "Macro"},
        {"Scheduler/Clock", "Program Scheduler and Set Various Clock Parameters", "Scheduler",
         &ProgramState::SchedulerPending, "Scheduler"},
        {"Analog", "Program Analog to Digital Meters", "Analog", &ProgramState::AnalogPending, "Analog"},
        {"IDs", "Program IDs", "ID", &ProgramState::IDPending, "ID"},
        {"Messages", "Program Message Macros and Record DVR Tracks", "MessageMacros",
         &ProgramState::MessageMacrosPending, "Messages"},
        {"DTMF", "Program DTMF (TouchTone) Memories", "DTMF", &ProgramState::DTMFPending, "DTMF"},
        {"Logic Alarms/Remote Base", "Program Logic Inputs and Remote Base Parameters", "Alarms_Remote",
         &ProgramState::AlarmsRemotePending, "Alarm/Remote Base"},
        {"Special Codes/Autopatch", "Program Various Parameters and Autopatch", "SpecialCodes",
         &ProgramState::SpecialCodesPending, "Special Codes/Autopatch"},
        {"Port Switches", "Program Various Port Specific Parameters", "PortSwitches",
         &ProgramState::PortSwitchPending, "Port Switch"},
    }};
    return tabs;
}

std::optional<MessageBoxRequest> UnappliedChangesBox(const Configuration& config, int frontTab) {
    // Also covers the -1 that Qt gives when no tab is current, and makes the cast to an unsigned
    // index below valid.
    if (frontTab < 0 || frontTab >= kEditorTabCount) return std::nullopt;
    const EditorTab& tab = EditorTabs()[static_cast<std::size_t>(frontTab)];
    // Any code other than kNothingPending counts as an open edit. With tab 0 in front and
    // TimersPending set, the title becomes "Unapplied Timer Changes".
    if (config.*tab.pendingCode == ProgramState::kNothingPending) return std::nullopt;
    const std::string word(tab.changesWord);
    return MessageBoxRequest{"You have unapplied " + word +
                                 " changes, you must either apply them or cancel them before you can leave the form",
                             "Unapplied " + word + " Changes", MessageButtons::Ok, MessageIcon::Exclamation,
                             std::nullopt};
}

}  // namespace qm740
