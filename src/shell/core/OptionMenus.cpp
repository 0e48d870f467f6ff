/*
 * Supplies what the option menus need around a change of a controller option: the flag now in the
 * model, the question to ask, the write of the dat key and two message boxes. The functions share
 * no changing state and show nothing themselves; questions go back to the caller as
 * MessageBoxRequest values. Only WriteOptionKey touches the disk, and the model's flags are read
 * here but not set, so they follow the file only once it is reloaded.
 */
#include "shell/core/OptionMenus.h"

#include <cerrno>
#include <filesystem>

namespace qm740 {
namespace {

// The pieces are joined with no separator between the two sentences, so secondSentence has to
// bring its own leading spaces.
struct Confirmation {
    const char* firstSentence;
    const char* secondSentence;
    const char* cancelLine;
};

struct OptionTexts {
    const char* title;
    Confirmation toYes;
    Confirmation toNo;
};

// The texts are static, so the returned reference stays valid after the call. DVRWrite has no
// texts of its own and would fall to the EEPROM ones; OptionConfirmation returns before calling
// this for it. A new option that asks for confirmation needs its own case here.
const OptionTexts& Texts(ControllerOption option) {
    static const OptionTexts rtc{
        "Change RTC Status",
        {"You are changing this file from RTC-NO (the controller does NOT have an RTC) to RTC-YES (the controller "
         "HAS an RTC).",
         "  This will provide access to message macros 41-70, remote base memories 11-40, and DTMF 21-50",
         "CANCEL to cancel the change and leave the file as RTC-NO"},
        {"You are changing this file from RTC-YES (the controller HAS an RTC) to RTC-NO (the controller does NOT "
         "have an RTC).",
         "  This will block access to message macros 41-70, remote base memories 11-40, and DTMF 21-50",
         "CANCEL to cancel the change and leave the file as RTC-YES"}};
    static const OptionTexts ap1{
        "Change AP1 Status",
        {"You are changing this file from NO (the controller DOES NOT have an AP1) to YES (the controller DOES have "
         "an AP1).",
         "  This will allow access to all Autopatch sections", "CANCEL to cancel the change and leave the file as NO"},
        {"You are changing this file from YES (the controller HAS an AP1) to NO (the controller does NOT have an "
         "AP1).",
         "  This will block access to all Autopatch sections",
         "CANCEL to cancel the change and leave the file as YES"}};
    static const OptionTexts eeprom{
        "Change External EEPROM Status",
        {"You are changing this file from EEPROM-NO (the controller does NOT have External EEPROM installed) to "
         "EEPROM-YES (the controller HAS have external EEPROM).",
         "  This will provide access to Macros 91 - 105",
         "CANCEL to cancel the change and leave the file as EEROM-NO"},
        {"You are changing this file from EEPROM-YES (the controller HAS External EEPROM installed) to EEPROM-NO "
         "(the controller does NOT have external EEPROM).",
         "  This will block access to Macros 91 - 105",
         "CANCEL to cancel the change and leave the file as EEROM-YES"}};
    switch (option) {
        case ControllerOption::RTC: return rtc;
        case ControllerOption::AP1: return ap1;
        default: return eeprom;
    }
}

}  // namespace

bool OptionFlag(const Configuration& config, ControllerOption option) {
    switch (option) {
        case ControllerOption::RTC: return config.HasRTC;
        case ControllerOption::AP1: return config.HasAP1;
        case ControllerOption::EEPROM: return config.HasEEPROM;
        case ControllerOption::DVRWrite: return config.DVRWriteEnabled;
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return false;
}

// The views point at string literals, so they never dangle. The DVRWrite key differs from the name
// of its field, DVRWriteEnabled.
std::string_view OptionDatKey(ControllerOption option) {
    switch (option) {
        case ControllerOption::RTC: return "HasRTC";
        case ControllerOption::AP1: return "HasAP1";
        case ControllerOption::EEPROM: return "HasEEPROM";
        case ControllerOption::DVRWrite: return "DVRWrite";
    }
    return {};
}

// An empty result means there is nothing to ask, not that the change is refused. With HasRTC
// false, a choice of true gives the RTC toYes text, and a choice of false gives nullopt.
std::optional<MessageBoxRequest> OptionConfirmation(const Configuration& config, ControllerOption option,
                                                    bool choice) {
    if (option == ControllerOption::DVRWrite || OptionFlag(config, option) == choice) return std::nullopt;
    const OptionTexts& texts = Texts(option);
    const Confirmation& c = choice ? texts.toYes : texts.toNo;
    // The first piece is made a std::string because two const char pointers cannot be added; the
    // rest is then appended to it.
    std::string text = std::string(c.firstSentence) + c.secondSentence +
                       "\r\n\r\nPlease confirm this change\r\n\r\nOK to confirm that you want to make the change\r\n" +
                       c.cancelLine;
    return MessageBoxRequest{std::move(text), texts.title, MessageButtons::OkCancel, MessageIcon::Question,
                             MessageAnswer::Cancel};
}

WriteResult WriteOptionKey(const std::string& datPath, ControllerOption option, bool choice) {
    // A file removed since it was opened would come back holding this one
    // key, and the reload that follows would replace the configuration in
    // memory, by then the only copy, with that near-empty file.
    std::error_code ec;
    // With the error code passed, a failing lookup does not throw but counts as not there, so a
    // path that cannot be examined is also left unwritten and reported with ENOENT.
    if (!std::filesystem::exists(std::filesystem::path(datPath), ec))
        return WriteResult::Failed(datPath + " is no longer there. Save the file first.", ENOENT);
    return WriteSetting("Version", OptionDatKey(option), std::string_view(choice ? "1" : "0"), datPath);
}

MessageBoxRequest OptionNeedsDatFileBox() {
    return {"The controller options are kept in the .DAT file.\r\n\r\nPlease open a .DAT file first.",
            "No DAT File Open", MessageButtons::Ok, MessageIcon::Exclamation, std::nullopt};
}

MessageBoxRequest SaveBeforeReloadBox() {
    return {"You have not saved your current .DAT file changes.\r\n"
            "Changing this option reloads the .DAT file, and all changes will be lost unless you save the file.\r\n"
            "\r\nDo you want to save the current .DAT file before the change?",
            "UNSAVED CHANGES IN YOUR DAT FILE", MessageButtons::YesNoCancel, MessageIcon::Exclamation, std::nullopt};
}

}  // namespace qm740
