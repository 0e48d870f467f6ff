#include "shell/core/StartUp.h"

#include <array>

#include "editors/logic/DtmfDigits.h"
#include "editors/logic/MacroFunctions.h"
#include "editors/logic/MeterTables.h"
#include "editors/logic/PortChoices.h"
#include "editors/logic/RadioTables.h"
#include "editors/logic/SchedulerTables.h"
#include "editors/ports/AccessModes.h"
#include "editors/ports/CwCharacters.h"
#include "editors/ports/IdModes.h"
#include "editors/ports/SpeechVocabulary.h"
#include "editors/ports/TimerTables.h"

namespace qm740 {
namespace {

struct TableBuilder {
    std::string_view name;
    void (*build)();
};

// Later tables never read earlier ones, but the order is kept fixed so that a
// fault in one builder always shows at the same step.
constexpr std::array<TableBuilder, 19> kTableBuilders{{
    {"InitCourtesyTonePositions", InitCourtesyTonePositions},
    {"InitRadioTypes", InitRadioTypes},
    {"InitSchedulerHours", InitSchedulerHours},
    {"InitDaysOfWeek", InitDaysOfWeek},
    {"InitMonthsEvery", InitMonthsEvery},
    {"InitMonthsDisabled", InitMonthsDisabled},
    {"InitWeeksOfMonth", InitWeeksOfMonth},
    {"InitClockHours", InitClockHours},
    {"InitSetpointWeeks", InitSetpointWeeks},
    {"InitMacroFunctions", InitMacroFunctions},
    {"InitPortChoices", InitPortChoices},
    {"InitMeterUnits", InitMeterUnits},
    {"InitMeterAlarmTypes", InitMeterAlarmTypes},
    {"InitSpeechVocabulary", InitSpeechVocabulary},
    {"InitCwCharacters", InitCwCharacters},
    {"InitIdModes", InitIdModes},
    {"InitDtmfDigits", InitDtmfDigits},
    {"InitAccessModes", InitAccessModes},
    {"InitTimerPortChoices", InitTimerPortChoices},
}};

}  // namespace

VersionNumbers BuildVersion() { return {QM740_VERSION_MAJOR, QM740_VERSION_MINOR, QM740_VERSION_PATCH}; }

std::string ProgramVersionText(const VersionNumbers& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + std::to_string(v.revision);
}

std::string ProgramFirmwareText(const VersionNumbers& v) { return std::to_string(v.major) + std::to_string(v.minor); }

std::string VersionLabel(const VersionNumbers& v) {
    return "Version " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision);
}

std::string HelpFileName(const VersionNumbers& v) {
    return "MVK_Programmer" + std::to_string(v.major) + "_" + std::to_string(v.minor) + std::to_string(v.revision) +
           ".chm";
}

std::vector<std::string_view> StartUpTableOrder() {
    std::vector<std::string_view> names;
    for (const TableBuilder& builder : kTableBuilders) names.push_back(builder.name);
    return names;
}

void StartUp(Configuration& config) {
    const VersionNumbers version = BuildVersion();
    config.ProgramVersion = ProgramVersionText(version);
    config.ProgramFirmware = ProgramFirmwareText(version);
    for (const TableBuilder& builder : kTableBuilders) builder.build();
}

}  // namespace qm740
