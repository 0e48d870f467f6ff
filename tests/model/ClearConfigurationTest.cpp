/*
 * Checks which parts of a Configuration ClearConfiguration empties and which it leaves alone, and
 * how a fresh Configuration starts. The main tests fill a model, clear it and compare the result
 * with the two kept lists or with an adjusted copy of the filled state. The walks go through
 * DatKeyGroups, so a key added to that table is expected to be emptied unless it is listed here.
 * Element indexes start at 1, and a group's count depends on options in the model, which therefore
 * have to be set before the walk.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/ClearConfiguration.h"
#include "model/DatKeys.h"

namespace qm740 {
namespace {

// What clearing keeps, by dat key: values, and the changed flags that cover
// a key's value. Everything else that the key table reaches must be emptied.
const std::set<std::string, std::less<>> kKeptValues = {
    "TOTReset", "TOTResetTimer", "KerchunkTimeout",
    "DSTMonthStart", "DSTMonthStop", "DSTWeekStart", "DSTWeekStop", "DSTStartHour", "DSTEndHour",
    "PendingID1", "PendingID2", "PendingID3", "RSSILow", "RSSIHigh",
    "TxKeySelect", "IDStartSelect", "ISDSelect", "DR1Select", "VoiceResponse",
    "DVRSeconds", "DVRTracks", "DVRRowsUsed"};
// Kept apart from the values because the two sets differ. TOTReset, TOTResetTimer and
// KerchunkTimeout keep their value but lose their flag, while DTMFTestPrefix and MacroSubset lose
// their value but keep their flag.
const std::set<std::string, std::less<>> kKeptFlags = {
    "DSTMonthStart", "DSTMonthStop", "DSTWeekStart", "DSTWeekStop", "DSTStartHour", "DSTEndHour",
    "PendingID1", "PendingID2", "PendingID3", "RSSILow", "RSSIHigh",
    "TxKeySelect", "IDStartSelect", "ISDSelect", "DR1Select", "VoiceResponse",
    "DTMFTestPrefix", "PreAccessPrefix", "PreProgramPrefix", "MacroSubset", "MacroSubsetEnable"};

// Every key of every element in use, with every option on so that all of
// them are in use; "1" keeps ISDSelect on while it fills the DVR rows.
Configuration FilledConfiguration() {
    Configuration c;
    // The options come before the loop because Count(c) reads the model; set later, the elements
    // that depend on them would be left unfilled.
    c.HasRTC = true;
    c.ISDSelect = "1";
    for (const DatKeyGroup& group : DatKeyGroups())
        for (std::size_t i = 1; i <= group.Count(c); ++i)
            for (const DatKey& key : group.keys) {
                key.value(c, i) = "1";
                // A key may have no changed flag, in which case its accessor is null and must not
                // be called.
                if (key.changed) key.changed(c, i) = true;
            }

    c.TimersModified = c.MacrosModified = c.IDModified = c.IDExtrasModified = true;
    c.MessageMacrosModified = c.AnalogModified = c.AlarmsModified = c.CourtesyModified = true;
    c.SchedulerModified = c.RemoteModified = c.AutopatchModified = c.DTMFModified = true;
    c.PortSwitchesModified = true;
    // None of the eleven pending codes is given -1, the value that clearing leaves, so a code that
    // was skipped shows up. Zero is used too, since it counts as a pending code and not as nothing
    // pending.
    c.TimersPending = c.CourtesyPending = c.MacrosPending = c.AnalogPending = 3;
    c.IDPending = c.MessageMacrosPending = c.SchedulerPending = c.DTMFPending = 0;
    c.AlarmsRemotePending = c.SpecialCodesPending = c.PortSwitchPending = 2;
    c.DatFileName = "C:\\QM\\site.dat";
    // Both flags are the opposite of what clearing leaves, so the test sees each of them change.
    c.DatSaved = false;
    c.DatLoaded = true;
    c.DownloadMode = true;
    c.ErrorLogPath = "C:\\QM\\error.log";
    c.DatHasErrors = c.DatHasWarnings = true;
    c.OpenUnlockAfterLoad = true;
    c.ProgramVersion = "7.652";
    c.ProgramFirmware = "76";
    c.FirmwareVersion = "765";
    c.Converted = "750";
    c.HasAP1 = c.HasEEPROM = c.DVRWriteEnabled = true;
    c.TXKeyupCount[2] = "257";
    c.TXTotalTime[3] = "12";
    return c;
}

TEST(ClearConfiguration, EmptiesEveryKeyButTheKeptOnes) {
    Configuration c = FilledConfiguration();
    ClearConfiguration(c);

    // Count runs on the cleared model here. ISDSelect is among the kept values, so the DVR rows
    // that need it are still visited.
    for (const DatKeyGroup& group : DatKeyGroups())
        for (std::size_t i = 1; i <= group.Count(c); ++i)
            for (const DatKey& key : group.keys) {
                const std::string where = std::string(key.section) + " " + DatKeyName(key, i);
                const bool valueKept = kKeptValues.contains(key.name);
                // Every value was filled with "1", so "1" means untouched and "" means emptied.
                // The flags all started as true and can be compared directly with membership in
                // the list.
                EXPECT_EQ(key.value(c, i), valueKept ? "1" : "") << where;
                if (key.changed) {
                    EXPECT_EQ(key.changed(c, i), kKeptFlags.contains(key.name)) << where << " flag";
                }
            }
}

TEST(ClearConfiguration, ResetsPendingCodesAndFileStateKeepsTheRest) {
    const Configuration filled = FilledConfiguration();
    Configuration c = filled;
    ClearConfiguration(c);

    // Copies just the ProgramState part of the filled model. Only the members changed below may
    // differ after clearing, so one comparison also catches a member that was reset by mistake.
    ProgramState expected = filled;
    for (int* code : {&expected.TimersPending, &expected.CourtesyPending, &expected.MacrosPending,
                      &expected.AnalogPending, &expected.IDPending, &expected.MessageMacrosPending,
                      &expected.SchedulerPending, &expected.DTMFPending,
                      &expected.AlarmsRemotePending, &expected.SpecialCodesPending,
                      &expected.PortSwitchPending})
        *code = -1;
    // The controller's firmware version is emptied, while ProgramVersion and ProgramFirmware must
    // stay as filled.
    expected.FirmwareVersion = "";
    expected.DatSaved = true;  // even though the edits were never saved
    expected.DatLoaded = false;
    // Section flags, option flags, Converted and the file names stay.
    EXPECT_EQ(static_cast<const ProgramState&>(c), expected);

    // A reload keeps the transmit statistics read from the controller.
    EXPECT_EQ(c.TXKeyupCount[2], "257");
    EXPECT_EQ(c.TXTotalTime[3], "12");
}

// Starts from a fresh model with a few flags set at different indexes, so it shows without the key
// table that a kept value does not protect its flag: TOTReset[1] stays "1" while
// TOTResetChanged[1] becomes false.
TEST(ClearConfiguration, ClearsTheFlagsOfTheTimersWhoseValuesItKeeps) {
    Configuration c;
    c.TOTReset[1] = "1";
    c.TOTResetChanged[1] = c.TOTResetTimerChanged[2] = c.KerchunkTimeoutChanged[3] = true;
    c.AnnounceTimeChanged[3] = true;
    ClearConfiguration(c);
    EXPECT_EQ(c.TOTReset[1], "1");
    EXPECT_FALSE(c.TOTResetChanged[1]);
    EXPECT_FALSE(c.TOTResetTimerChanged[2]);
    EXPECT_FALSE(c.KerchunkTimeoutChanged[3]);
    EXPECT_FALSE(c.AnnounceTimeChanged[3]);
}

// Vref has no flag array of its own but uses index 9 of MeterChanged, the last valid one. Clearing
// that stopped at an earlier meter would leave the flag set.
TEST(ClearConfiguration, MeterFlagNineIsVrefs) {
    Configuration c;
    c.Vref = "500";
    c.MeterChanged[9] = true;
    ClearConfiguration(c);
    EXPECT_EQ(c.Vref, "");
    EXPECT_FALSE(c.MeterChanged[9]);
}

TEST(Configuration, StartsEmptyWithNothingPendingAndNotSaved) {
    Configuration c;
    // Brings the elements that depend on this option into the walk. ISDSelect cannot be switched
    // on the same way, because it is a key itself and its value is expected to be empty.
    c.HasRTC = true;
    for (const DatKeyGroup& group : DatKeyGroups())
        for (std::size_t i = 1; i <= group.Count(c); ++i)
            for (const DatKey& key : group.keys) {
                EXPECT_EQ(key.value(c, i), "") << DatKeyName(key, i);
                if (key.changed) {
                    EXPECT_FALSE(key.changed(c, i)) << DatKeyName(key, i);
                }
            }
    EXPECT_EQ(c.TimersPending, -1);
    EXPECT_EQ(c.PortSwitchPending, -1);
    // A new model counts as not saved, whereas ClearConfiguration sets DatSaved to true.
    EXPECT_FALSE(c.DatSaved);
    EXPECT_FALSE(c.DatLoaded);
}

// HangTime1 takes 1 to 3, so both 0 and 4 throw. The accessor in the key table is checked as well:
// FreqString throws at 41 instead of reaching past its elements.
TEST(Configuration, ArrayAccessOutsideItsRangeThrows) {
    Configuration c;
    EXPECT_THROW(c.HangTime1[0], std::out_of_range);
    EXPECT_THROW(c.HangTime1[4], std::out_of_range);
    EXPECT_THROW(c.MeterChanged[10], std::out_of_range);
    EXPECT_NO_THROW(c.MeterChanged[9]);
    EXPECT_THROW(FindDatKey("FreqString")->value(c, 41), std::out_of_range);
}

}  // namespace
}  // namespace qm740
