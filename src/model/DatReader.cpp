#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/ClearConfiguration.h"
#include "model/DatFile.h"
#include "model/DatSections.h"
#include "model/LeadingNumber.h"
#include "model/Settings.h"
#include "model/SystemError.h"
#include "tables/MacroFunctions.h"

namespace qm740 {
namespace {

constexpr std::string_view kVersion = "Version";
constexpr const char* kVersionTitle = "VERSION DIFFERENCE";

// What the firmware check asks when the user lets the program mend the
// [Version] keys of a file made for another firmware.
constexpr std::string_view kMendedFirmwareVersion = "764";
constexpr std::string_view kMendedMVKVersion = "750";

// A failure that ends a load; what() is the error's description.
struct LoadFailure : std::runtime_error {
    LoadFailure(long number, const std::string& what) : std::runtime_error(what), number(number) {}
    long number;
};

std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

std::string WithoutPoints(std::string text) {
    std::erase(text, '.');
    return text;
}

// The format level as digits: the number the text starts with, written
// plainly, without its decimal point (7.38 gives 738, nothing gives 0).
std::string FormatLevel(std::string_view text) {
    const double value = LeadingNumber(text);
    if (value == 0) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string out = WithoutPoints(buffer);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

MessageAnswer Ask(Dialogs& dialogs, std::string text, std::string title, MessageButtons buttons, MessageIcon icon,
                  std::optional<MessageAnswer> defaultButton = std::nullopt) {
    return dialogs.Message({std::move(text), std::move(title), buttons, icon, defaultButton});
}

// The firmware check. False when the user refused a file made for another
// firmware: the load ends there.
bool CheckFirmwareVersion(DatLoad& load, Waiter& waiter) {
    Configuration& config = load.config;
    Dialogs& dialogs = load.dialogs;
    for (;;) {
        if (config.FirmwareVersion.empty()) {
            const MessageAnswer enter = Ask(dialogs,
                                            "This DAT file does not have a Firmware version\r\n\r\n"
                                            "Would you like to enter the version manually now?",
                                            kVersionTitle, MessageButtons::YesNo, MessageIcon::Question);
            if (enter != MessageAnswer::Yes) {
                Ask(dialogs,
                    "Editing a DAT file for one version of the firmware with MVK for a different version can "
                    "create errors in your data\r\n\r\nThis MVK is for Firmware version: " +
                        config.ProgramFirmware + "xx",
                    kVersionTitle, MessageButtons::Ok, MessageIcon::Critical);
                return true;
            }
            const auto typed = dialogs.Input(
                "Enter Firmware Version for this DAT file in format mnn where m is major version and nn is "
                "minor version (e.g., 528)",
                "Enter Firmware Version");
            config.FirmwareVersion = Trimmed(WithoutPoints(typed.value_or("")));
            load.Write(kVersion, "FirmwareVersion", config.FirmwareVersion);
            continue;
        }
        // No window event may run here: the model is half empty and the
        // editors are unloaded.
        waiter.SleepWithoutEvents(100);
        if (config.FirmwareVersion.starts_with(config.ProgramFirmware)) return true;
        const MessageAnswer goOn =
            Ask(dialogs,
                "This version of MVK is for use with Firmware version " + config.ProgramFirmware +
                    "xx\r\nThis DAT file is for Firmware version " + config.FirmwareVersion +
                    "\r\n\r\nThis version of the MVK is NOT consistent with the Firmware version of the DAT file"
                    "\r\nEditing the DAT file with this version of the MVK could create errors in your data"
                    "\r\n\r\nDo you wish to continue editing this DAT file?",
                kVersionTitle, MessageButtons::YesNo, MessageIcon::Critical, MessageAnswer::No);
        if (goOn != MessageAnswer::Yes) return false;
        const MessageAnswer mend =
            Ask(dialogs,
                "Do you wish to have MVK overwrite the Version settings in your loaded dat file (this will "
                "prevent this error from occuring when you open this dat file in the future)?",
                kVersionTitle, MessageButtons::YesNo, MessageIcon::Critical, MessageAnswer::No);
        if (mend != MessageAnswer::Yes) return true;
        config.FirmwareVersion = std::string(kMendedFirmwareVersion);
        load.Write(kVersion, "FirmwareVersion", kMendedFirmwareVersion);
        load.Write(kVersion, "MVKVersion", kMendedMVKVersion);
    }
}

struct OptionQuestion {
    std::string_view key;
    const char* question;
    const char* title;
};

// One option flag from its [Version] key; asks (and writes the answer back)
// when the key holds neither "1" nor "0". Each file speaks for itself: a
// flag left by an earlier load never overrides what this file says.
void DetermineOption(DatLoad& load, const OptionQuestion& option, bool& flag, OptionTick& tick) {
    tick = OptionTick::None;
    const std::string value = load.Read(kVersion, option.key);
    if (value == "1" || value == "0") {
        flag = value == "1";
    } else {
        load.dialogs.Beep();
        flag = Ask(load.dialogs, option.question, option.title, MessageButtons::YesNo, MessageIcon::Question) ==
               MessageAnswer::Yes;
        load.Write(kVersion, option.key, flag ? "1" : "0");
    }
    tick = flag ? OptionTick::Yes : OptionTick::No;
}

// Without a valid DVRWrite key the DVR tables are not sent: a previous
// file's choice must not carry over to a controller that never agreed to it.
void DetermineDvrWrite(DatLoad& load, OptionMenuTicks& ticks) {
    const std::string value = load.Read(kVersion, "DVRWrite");
    load.config.DVRWriteEnabled = value == "1";
    ticks.dvrWrite = value == "1" ? OptionTick::Yes : value == "0" ? OptionTick::No : OptionTick::None;
}

void LoadSections(DatLoad& load) {
    LoadTimerSections(load);
    LoadSchedulerSection(load);
    LoadAnalogRemoteSections(load);
    LoadIdentificationSections(load);
    LoadAccessCodeSection(load);
    LoadAutopatchSections(load);
    LoadMacroSection(load);
    LoadMessageMacroAndCourtesySections(load);
    LoadRssiThresholds(load);
    LoadDtmfSection(load);
    LoadPortSwitchSection(load);
    LoadDvrSection(load);
}

void ShowLoadFailure(Dialogs& dialogs, const Configuration& config, const ErrorInfo& error,
                     const std::string& location) {
    std::string detail = "An error occurred while loading from dat file:\r\n\r\n";
    detail += config.DatFileName;
    detail += "\r\n\r\nTHE DATA FROM THE dat FILE IS INCOMPLETE OR ERRONEOUS.  DO NOT USE IT!!!\r\n";
    // The program goes on without the file (the shell returns to the
    // no-file state), so the box does not announce an ending.
    detail += "The file has not been loaded.  Please check the dat file for errors, and then open it again.\r\n";
    detail += "If the error continues, please notify Velmar and make sure you give them the information above.";
    ShowSystemError(dialogs, error, "Declarations", "FileLoad", location, detail);
}

// Writes into the dat file that the load could not make: the values are in
// the model, but the file does not hold them yet.
void ShowWriteFailures(Dialogs& dialogs, const std::vector<std::string>& failures) {
    std::string text = "Some values could not be written into your dat file:\r\n";
    for (const std::string& failure : failures) text += "\r\n" + failure;
    text += "\r\n\r\nThe values have been loaded. Save the dat file to store them.";
    Ask(dialogs, std::move(text), "DAT File Not Updated", MessageButtons::Ok, MessageIcon::Exclamation);
}

void ShowSummary(DatLoadEnvironment& env, const Configuration& config) {
    const std::string text =
        "There were errors and/or warnings in your dat file and default values have been assigned.\r\n\r\n"
        "RESAVE YOUR DAT FILE IN ORDER TO UPDATE IT WITH THOSE CHANGES AND THEN DO A COMPLETE UPLOAD TO "
        "PROGRAM CONTROLLER WITH THOSE CHANGES\r\n\r\n"
        "The error log is located at \r\n" +
        config.ErrorLogPath +
        "\r\n\r\nDo you want to view the error log now?\r\n"
        "  YES to view error log\r\n"
        "  NO to bypass viewing for now\r\n"
        "  (you can always view it later by clicking File|View Error Log\r\n"
        "   or by opening it with Notepad or some other text editor)";
    if (Ask(env.dialogs, text, "DAT File Errors", MessageButtons::YesNo, MessageIcon::Exclamation) !=
        MessageAnswer::Yes)
        return;
    const LaunchResult shown = env.launcher.OpenFile(config.ErrorLogPath);
    if (shown != LaunchResult::Opened)
        Ask(env.dialogs, LaunchFailureText(shown, "error log", "text files", config.ErrorLogPath), "DAT File Errors",
            MessageButtons::Ok, MessageIcon::Exclamation);
}

// The end of a load that could not run to its end: the model is left
// unloaded, and the shell decides what follows.
DatLoadOutcome Failed(DatLoadEnvironment& env, DatLoad& load, const ErrorInfo& error, const std::string& location) {
    load.log.Close();
    load.FlushWrites();
    ShowLoadFailure(env.dialogs, load.config, error, location);
    if (!load.writeFailures.empty()) ShowWriteFailures(env.dialogs, load.writeFailures);
    load.config.DatHasErrors = false;
    load.config.DatHasWarnings = false;
    load.config.DatLoaded = false;
    // The program goes on without this file: a lock code equal to the
    // terminator found in it must not open the access-code window after the
    // next file's load.
    load.config.OpenUnlockAfterLoad = false;
    return {DatLoadResult::Failed, {}};
}

}  // namespace

bool LoadEepromItems(Configuration& config, DatLoadEnvironment& env) {
    WriteResult unreadable;
    std::optional<IniDocument> read = LoadIniFileForRewrite(config.DatFileName, unreadable);
    if (!read) {
        ShowSystemError(env.dialogs, {unreadable.number, unreadable.error}, "Declarations", "FileLoad",
                        "Determine EEPROM", config.DatFileName);
        return false;
    }
    IniDocument file = std::move(*read);
    if (config.ErrorLogPath.empty()) config.ErrorLogPath = JoinPath(env.paths.ProgramFolder(), "error.log");
    config.DatHasErrors = false;
    config.DatHasWarnings = false;
    DatErrorLog log(config.ErrorLogPath, config.DatHasErrors, config.DatHasWarnings);
    // The entries join those of the load that brought the file in.
    log.Append();
    ListTable macroFunctions;
    LoadMacroFunctionList(macroFunctions);
    DatLoad load{config, file, log, macroFunctions, env.dialogs, {}};
    LoadEepromMacroItems(load);
    log.Close();
    if (config.DatHasErrors || config.DatHasWarnings) ShowSummary(env, config);
    config.DatHasErrors = false;
    config.DatHasWarnings = false;
    return true;
}

DatLoadOutcome LoadDatFile(Configuration& config, DatLoadEnvironment& env) {
    DatLoadOutcome outcome;
    ClearConfiguration(config);
    config.DatHasErrors = false;
    config.DatHasWarnings = false;

    std::string location = "Firmware Version";
    // A file that cannot be read is not loaded as an empty one: that would
    // default every value and write the answers into the file over it.
    WriteResult unreadable;
    std::optional<IniDocument> read = LoadIniFileForRewrite(config.DatFileName, unreadable);
    IniDocument file = read ? std::move(*read) : IniDocument();
    config.ErrorLogPath = JoinPath(env.paths.ProgramFolder(), "error.log");
    DatErrorLog log(config.ErrorLogPath, config.DatHasErrors, config.DatHasWarnings);
    ListTable macroFunctions;
    DatLoad load{config, file, log, macroFunctions, env.dialogs, {}};
    load.deferWrites = true;

    try {
        if (!read) throw LoadFailure(unreadable.number, unreadable.error);
        config.FirmwareVersion = load.Read(kVersion, "FirmwareVersion");
        config.Converted = FormatLevel(load.Read(kVersion, "Converted"));
        if (!CheckFirmwareVersion(load, env.waiter)) {
            load.FlushWrites();
            if (!load.writeFailures.empty()) ShowWriteFailures(env.dialogs, load.writeFailures);
            outcome.result = DatLoadResult::Refused;
            return outcome;
        }

        location = "Open Error File";
        if (!log.Open()) {
            const int number = errno;
            throw LoadFailure(number, "Cannot open " + config.ErrorLogPath + ": " + std::strerror(number));
        }
        log.WriteDatLogHeader(config.DatFileName, config.DownloadMode, env.clock);

        location = "Determine RTC";
        DetermineOption(load, {"HasRTC", "Is this file for a controller with an RTC installed?", "RTC Installed?"},
                        config.HasRTC, outcome.ticks.rtc);
        location = "Determine AP1";
        DetermineOption(load, {"HasAP1", "Is this file for a controller with an AP1 installed?", "AP1 Installed?"},
                        config.HasAP1, outcome.ticks.ap1);
        location = "Determine EEPROM";
        DetermineOption(load,
                        {"HasEEPROM", "Is this file for a controller with External EEPROM installed?",
                         "EEPROM Installed?"},
                        config.HasEEPROM, outcome.ticks.eeprom);
        location = "Determine DVR Write";
        DetermineDvrWrite(load, outcome.ticks);

        LoadMacroFunctionList(macroFunctions);
        location.clear();
        LoadSections(load);

        log.Close();
        if (!log.Good()) throw LoadFailure(0, "Cannot write the error log " + config.ErrorLogPath);
    } catch (const LoadFailure& failure) {
        return Failed(env, load, {failure.number, failure.what()}, location);
    } catch (const std::exception& error) {
        return Failed(env, load, {0, error.what()}, location);
    }

    load.FlushWrites();
    if (!load.writeFailures.empty()) ShowWriteFailures(env.dialogs, load.writeFailures);
    if (config.DatHasErrors || config.DatHasWarnings) ShowSummary(env, config);
    config.DatHasErrors = false;
    config.DatHasWarnings = false;
    config.DatLoaded = true;
    outcome.result = DatLoadResult::Loaded;
    return outcome;
}

}  // namespace qm740
