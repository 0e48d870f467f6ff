// A whole configuration through the memory image and the dat file: what the
// controller would send back after an upload, decoded, saved and loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "download/LoadEram.h"
#include "model/DatFile.h"
#include "model/DatKeys.h"
#include "model/OptionCounts.h"
#include "support/DatFileSupport.h"
#include "support/EramCaveats.h"
#include "support/EramEncoder.h"

namespace qm740 {
namespace {

using testing::DatFileWorld;
using testing::OneOf;

// Why a value may come back changed; empty when it must come back as it
// went in.
std::string AllowedDifference(std::string_view name, std::size_t index, const std::string& before,
                              const std::string& after, const Configuration& original) {
    // What the main image does not hold: the autopatch option memory, the
    // RTC option memory, codes waiting to be sent, settings of this program.
    if (OneOf(name, {"APTimeOut", "RxEnable", "NewPortUnlock", "NewLock", "NewTerminator", "AutoDial",
                     "TollRestrict", "AnswerCode", "RingNumber"}))
        return "not in the main image";
    // The main image covers FreqString, CTCSS, CTCSSMode and RadioMode up to index 10,
    // MessageMacro up to 40 and DTMF up to 20. Higher elements travel in RTC records, which
    // RunRoundTrip never decodes. FreqString(11) may therefore differ, while FreqString(10) still
    // goes on to the caveats below.
    if ((OneOf(name, {"FreqString", "CTCSS", "CTCSSMode", "RadioMode"}) && index > 10) ||
        (name == "MessageMacro" && index > 40) || (name == "DTMF" && index > 20))
        return "in the RTC option memory";
    // Everything else is left to the caveats that belong to the encoder. An empty answer from
    // there makes the difference count as a failure.
    return testing::EncoderCaveat(name, index, before, after, original);
}

// Three stages of one configuration: what was encoded, what LoadEram made of the lines, and what
// LoadDatFile read back from the file saved from `decoded`. They are kept together because
// UnexpectedDifferences compares the original with both later stages.
struct RoundTrip {
    Configuration original;
    Configuration decoded;
    Configuration reloaded;
};

// Fills `trip` through a reference because the ASSERT macros need a function that returns void. A
// failed ASSERT leaves only this function, so the caller's own checks still run on whatever `trip`
// holds by then.
void RunRoundTrip(DatFileWorld& world, bool optionsOn, RoundTrip& trip) {
    const std::string path = world.Path(optionsOn ? "options.dat" : "plain.dat");
    trip.original = testing::FullConfiguration(path, optionsOn);
    for (std::size_t port = 1; port <= kPortCount; ++port) {
        // Each port gets its own numbers, so ports mixed up in decoding would show: port 1 has
        // 1007 and 4000000001, port 2 has 2007 and 4000000002.
        trip.original.TXTotalTime[port] = std::to_string(1000 * port + 7);
        // Above 2147483647, the largest signed 32-bit number, so the count survives only if it is
        // put together and printed as an unsigned or wider value.
        trip.original.TXKeyupCount[port] = std::to_string(4000000000u + port);
    }
    // Values the image holds in another form, or not at all.
    Configuration& o = trip.original;
    // Comes back as "FOURTY TWO", the decoder's spelling, which the test with options checks.
    o.VoiceID1[1] = "FORTY TWO";
    o.VoiceID2[3] = "ONE TWO THREE";
    o.PendingID2[1] = "FIVE";
    o.CWID1[2] = "A B 1";
    // The D does not survive: the code comes back as "12".
    o.MacroCode[2] = "1D2";
    // Both numbers are above 255, so neither fits in one plain byte of the image.
    o.Macro[3] = "265 999";
    // Entries 5 and 6 form a pair. With Monthly 0 the 3 in Week(5) is not kept and comes back as
    // 1; with Monthly 1 the 2 in Week(6) comes back unchanged.
    o.Monthly[5] = "0";
    o.Week[5] = "3";
    o.Monthly[6] = "1";
    o.Week[6] = "2";
    o.DOW[6] = "4";
    // Must follow the last change to the original. A value set later would be missing from the
    // lines and be reported as a difference.
    const std::vector<std::string> lines = testing::EncodeEramLines(trip.original, optionsOn);

    testing::SetProgramVersion(trip.decoded);
    // The encoder and the decoder must get the same flag, since it decides the length of the
    // image: 4488 lines with the EEPROM part, 4054 without it.
    ASSERT_EQ(LoadEram(trip.decoded, lines, optionsOn, world.dialogs).result, 0);
    // The download asks the controller for its firmware version.
    trip.decoded.FirmwareVersion = trip.original.FirmwareVersion;
    trip.decoded.DatFileName = path;
    trip.decoded.DownloadMode = true;
    ASSERT_TRUE(SaveDatFile(trip.decoded, world.dialogs));

    // The reload starts from a configuration of its own, so a value missing from the dat file
    // cannot be hidden by one left over from decoding.
    testing::SetProgramVersion(trip.reloaded);
    trip.reloaded.DatFileName = path;
    trip.reloaded.DownloadMode = true;
    ASSERT_EQ(LoadDatFile(trip.reloaded, world.env).result, DatLoadResult::Loaded);
}

// Returns the differences as text, so that an empty string means success and a failing EXPECT_EQ
// prints the keys concerned. The original goes along to AllowedDifference because the encoder's
// caveats are judged against the whole configuration, not just the two values.
std::string UnexpectedDifferences(RoundTrip& trip) {
    std::string out = testing::UnexpectedDatDifferences(
        trip.original, trip.reloaded,
        [&](std::string_view name, std::size_t i, const std::string& before, const std::string& after) {
            return AllowedDifference(name, i, before, after, trip.original);
        });
    // The counters are compared right after decoding, with no allowance, so this check does not
    // depend on whether the dat file keeps them.
    for (std::size_t port = 1; port <= kPortCount; ++port) {
        if (trip.decoded.TXTotalTime[port] != trip.original.TXTotalTime[port])
            out += "TXTotalTime(" + std::to_string(port) + ")\n";
        if (trip.decoded.TXKeyupCount[port] != trip.original.TXKeyupCount[port])
            out += "TXKeyupCount(" + std::to_string(port) + ")\n";
    }
    return out;
}

// The checks after the comparison pin the exact text in which altered values return, whatever the
// caveats let through.
TEST(EramRoundTrip, AFullConfigurationWithEveryOptionComesBack) {
    DatFileWorld world;
    RoundTrip trip;
    RunRoundTrip(world, true, trip);
    EXPECT_TRUE(trip.reloaded.HasEEPROM);
    EXPECT_EQ(UnexpectedDifferences(trip), "");
    // The forms the image changes did come through it.
    EXPECT_EQ(trip.reloaded.VoiceID1[1], "FOURTY TWO");
    EXPECT_EQ(trip.reloaded.MacroCode[2], "12");
    EXPECT_EQ(trip.reloaded.Week[5], "1");
    EXPECT_EQ(trip.reloaded.Week[6], "2");
    EXPECT_EQ(trip.reloaded.HangTime3[1], "0");
    EXPECT_EQ(trip.reloaded.DSTStartHour, "2");
}

// The original is built without options too, so no EEPROM values are there to be lost. HasEEPROM
// must still be false after the trip through the file.
TEST(EramRoundTrip, AFullConfigurationWithoutOptionsComesBack) {
    DatFileWorld world;
    RoundTrip trip;
    RunRoundTrip(world, false, trip);
    EXPECT_FALSE(trip.reloaded.HasEEPROM);
    EXPECT_EQ(UnexpectedDifferences(trip), "");
}

// Every byte 255, as a controller with an erased memory sends it.
TEST(EramErasedImage, DecodesToTheErasedValues) {
    for (const bool eeprom : {false, true}) {
        Configuration config;
        // The EEPROM part adds 434 bytes to the 4054 of the main image.
        const std::vector<std::uint8_t> erased(eeprom ? 4488 : 4054, 255);
        // An erased image is no decoding failure: the result is 0 and the values below stand in
        // for the missing data.
        ASSERT_EQ(DecodeEram(config, testing::CaptureLinesOf(erased), eeprom).result, 0);
        // Text fields keep the raw bytes, one \xFF for each character: three here, five in
        // DTMFTestPrefix.
        EXPECT_EQ(config.PreAccessPrefix, "\xFF\xFF\xFF");
        EXPECT_EQ(config.DTMFTestPrefix, "\xFF\xFF\xFF\xFF\xFF");
        EXPECT_EQ(config.SayHour, "0");
        EXPECT_EQ(config.HangTime1[1], "255");
        EXPECT_EQ(config.PLEncodePolarity[3], "");
        EXPECT_EQ(config.SpeechIDOverride[2], "0");
        // Two bytes of 255 give 255 * 256 + 255 = 65535. The tones carry a leading space that
        // DTMFTime does not, and the comparison is exact.
        EXPECT_EQ(config.CWTone1[1], " 65535");
        EXPECT_EQ(config.CWTone2[1], " 65535");
        EXPECT_EQ(config.DTMFTime[1], "65535");
        for (std::size_t m = 1; m <= kMeterCount; ++m) {
            EXPECT_EQ(config.Meter[m], "");
            EXPECT_EQ(config.RealLow[m], "0");
            EXPECT_EQ(config.MeterHigh[m], "0");
            EXPECT_EQ(config.MeterNum[m], "0");
            EXPECT_EQ(config.MeterAlarmType[m], "0");
            EXPECT_EQ(config.MeterSetPoint[m], "0");
            EXPECT_EQ(config.MeterMacro[m], "0");
        }
        EXPECT_EQ(config.RcvMacroActive[1], "90");
        EXPECT_EQ(config.RcvMacroInactive[3], "90");
        EXPECT_EQ(config.CWID1[1], "");
        EXPECT_EQ(config.VoiceID3[3], "");
        EXPECT_EQ(config.DOW[1], "255");
        EXPECT_EQ(config.Monthly[1], "0");
        EXPECT_EQ(config.Hours[40], "0");
        EXPECT_EQ(config.Minutes[40], "0");
        EXPECT_EQ(config.MacroToRun[40], "0");
        EXPECT_EQ(config.DTMFDur, "");
        EXPECT_EQ(config.DTMF[1], "NONE STORED");
        EXPECT_EQ(config.MessageMacro[40], "ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO ZERO");
        EXPECT_EQ(config.ID2Extras[3], "");
        // Macro numbers can exceed one byte: 1020 is 4 * 255, and the 765 that ends ShortMacro(50)
        // is 3 * 255.
        EXPECT_EQ(config.Macro[1], "1020 1020 1020 1020");
        EXPECT_EQ(config.ShortMacro[50], "1020 765");
        EXPECT_EQ(config.MacroCode[1], "CCCCCCCC");
        EXPECT_EQ(config.RemoteBasePrefix, "\xFF\xFF\xFF\xFF\xFF");
        EXPECT_EQ(config.ClockCorrection, "A1");
        EXPECT_EQ(config.FreqString[10], "NONE STORED");
        EXPECT_EQ(config.ISDSelect, "1");
        EXPECT_EQ(config.TXTotalTime[1], "0");
        EXPECT_EQ(config.TXKeyupCount[3], "0");
        EXPECT_EQ(config.DSTMonthStart, "\xFF\xFF");
        EXPECT_EQ(config.DSTWeekStart, "\xFF");
        // The one expectation that depends on the EEPROM part: without it the last extended macro
        // stays empty.
        EXPECT_EQ(config.ExtendedMacro[15], eeprom ? "1020 1020 1020 1020 1020 255" : "");
    }
}

// The erased values through the dat file: the reload replaces each bad one
// by its default and logs it once; nothing of the erased bytes breaks the
// file.
TEST(EramErasedImage, SavedAndReloadedEveryBadValueIsLoggedOnce) {
    for (const bool eeprom : {false, true}) {
        // A new world for each pass, so that neither the scripted boxes nor the error log of the
        // first image reach the second.
        DatFileWorld world;
        Configuration decoded;
        testing::SetProgramVersion(decoded);
        const std::vector<std::uint8_t> erased(eeprom ? 4488 : 4054, 255);
        ASSERT_EQ(DecodeEram(decoded, testing::CaptureLinesOf(erased), eeprom).result, 0);
        decoded.FirmwareVersion = "764";
        decoded.DatFileName = world.Path("erased.dat");
        decoded.DownloadMode = true;
        ASSERT_TRUE(SaveDatFile(decoded, world.dialogs));
        // The erased bytes are written as they are, and the line still ends in CR LF.
        EXPECT_NE(testing::ReadFileBytes(decoded.DatFileName).find("PreAccessPrefix=\xFF\xFF\xFF\r\n"),
                  std::string::npos);

        // An erased controller has no valid access codes.
        for (int port = 1; port <= 3; ++port) world.dialogs.ExpectMessage("INVALID UNLOCK CODE", MessageAnswer::Ok);
        world.dialogs.ExpectMessage("INVALID LOCK CODE", MessageAnswer::Ok);
        world.dialogs.ExpectMessage("INVALID TERMINATOR CODE", MessageAnswer::Ok);
        world.dialogs.ExpectMessage("DAT File Errors", MessageAnswer::No);
        Configuration reloaded;
        testing::SetProgramVersion(reloaded);
        reloaded.DatFileName = decoded.DatFileName;
        reloaded.DownloadMode = true;
        ASSERT_EQ(LoadDatFile(reloaded, world.env).result, DatLoadResult::Loaded);
        const std::string log = testing::ReadFileBytes(world.ErrorLogPath());
        // Each entry names its key: "-- DAT item: Key(n)", or the last word
        // of its first line.
        std::map<std::string, int> entriesOfKey;
        const std::string rule(42, '*');
        // Searching on from at + 1 finds each entry once only while the rule is exactly 42
        // asterisks. With 43 the same rule would match twice and its key would count 2.
        for (std::size_t at = log.find(rule); at != std::string::npos; at = log.find(rule, at + 1)) {
            const std::size_t from = log.find_first_not_of("*\r\n", at);
            const std::size_t lineEnd = log.find('\r', from);
            std::string line = log.substr(from, lineEnd - from);
            const std::size_t item = line.find("DAT item: ");
            // "DAT item: " has 10 characters, so the key starts at item + 10. Otherwise it starts
            // after the last space; in a line with no space, npos + 1 wraps to 0 and the whole
            // line is the key.
            const std::size_t keyStart = item != std::string::npos ? item + 10 : line.rfind(' ') + 1;
            ++entriesOfKey[line.substr(keyStart)];
        }
        for (const auto& [key, count] : entriesOfKey) EXPECT_EQ(count, 1) << key;
        // The loop above only shows that no key is repeated. These keys must also be present,
        // which would catch an entry that was never logged.
        for (const char* key : {"PreAccessPrefix", "DTMFTestPrefix", "RemoteBasePrefix", "DSTMonthStart", "DSTWeekStart",
                                "ID1Extras(1)", "ID3Extras(3)", "Lock", "Terminator", "CurrentPortUnlock(1)",
                                "DTMFRegenPrefix(1)", "RSSILow(1)", "Macro(1)", "PLEncodePolarity(1)"})
            EXPECT_EQ(entriesOfKey.count(key), 1u) << key;
        // A lower bound, so that a log with few entries, or one split wrongly, cannot pass.
        EXPECT_GT(entriesOfKey.size(), 700u);
        EXPECT_EQ(reloaded.PreAccessPrefix, "0");
        EXPECT_EQ(reloaded.ID1Extras[1], "0");
        EXPECT_TRUE(reloaded.DatLoaded);
    }
}

}  // namespace
}  // namespace qm740
