#include "shell/core/StartUp.h"

#include <array>

#include "tables/AccessModes.h"
#include "tables/CwCharacters.h"
#include "tables/DtmfDigits.h"
#include "tables/IdModes.h"
#include "tables/MacroFunctions.h"
#include "tables/MeterTables.h"
#include "tables/PortChoices.h"
#include "tables/RadioTables.h"
#include "tables/SchedulerTables.h"
#include "tables/SpeechVocabulary.h"
#include "tables/TimerTables.h"

namespace qm740 {
namespace {

struct TableBuilder {
    std::string_view name;
    void (*build)();
};

// The name is taken from the builder itself, so the list of names always
// tells the order in which the builders really run.
#define QM740_TABLE_BUILDER(builder) TableBuilder{#builder, builder}

// Later tables never read earlier ones, but the order is kept fixed so that a
// fault in one builder always shows at the same step.
constexpr std::array<TableBuilder, 19> kTableBuilders{{
    QM740_TABLE_BUILDER(InitCourtesyTonePositions),
    QM740_TABLE_BUILDER(InitRadioTypes),
    QM740_TABLE_BUILDER(InitSchedulerHours),
    QM740_TABLE_BUILDER(InitDaysOfWeek),
    QM740_TABLE_BUILDER(InitMonthsEvery),
    QM740_TABLE_BUILDER(InitMonthsDisabled),
    QM740_TABLE_BUILDER(InitWeeksOfMonth),
    QM740_TABLE_BUILDER(InitClockHours),
    QM740_TABLE_BUILDER(InitSetpointWeeks),
    QM740_TABLE_BUILDER(InitMacroFunctions),
    QM740_TABLE_BUILDER(InitPortChoices),
    QM740_TABLE_BUILDER(InitMeterUnits),
    QM740_TABLE_BUILDER(InitMeterAlarmTypes),
    QM740_TABLE_BUILDER(InitSpeechVocabulary),
    QM740_TABLE_BUILDER(InitCwCharacters),
    QM740_TABLE_BUILDER(InitIdModes),
    QM740_TABLE_BUILDER(InitDtmfDigits),
    QM740_TABLE_BUILDER(InitAccessModes),
    QM740_TABLE_BUILDER(InitTimerPortChoices),
}};

#undef QM740_TABLE_BUILDER

}  // namespace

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
