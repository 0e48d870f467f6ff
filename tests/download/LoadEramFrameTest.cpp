/*
 * Checks how a capture of main memory, one text line per byte, is decoded into a Configuration,
 * and what is reported when decoding stops early. The tests build a capture, usually of zero
 * bytes, then shorten or damage it and run either DecodeEram, which hands back an EramOutcome, or
 * LoadEram, which also shows the error box through the dialogs passed in. Byte addresses count
 * from 0 and lines from 1, so byte n belongs on line n + 1. The label in an outcome names the
 * group being decoded at the fault, and fields filled before the fault keep their new values.
 */
#include <gtest/gtest.h>

#include "download/LoadEram.h"
#include "download/LoadOptionEram.h"
#include "model/SystemError.h"
#include "support/EramEncoder.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"

namespace qm740 {
namespace {

using testing::CaptureLinesOf;
using testing::ScriptedDialogs;

// Element i of the result stands for byte i, so ZeroCapture(4054) holds bytes 0 to 4053.
std::vector<std::string> ZeroCapture(std::size_t bytes) { return CaptureLinesOf(std::vector<std::uint8_t>(bytes, 0)); }

// The one error box of a failed decode, with its parts.
void ExpectErrorBox(const ScriptedDialogs& dialogs, const std::string& label, const std::string& errorPart) {
    const auto messages = dialogs.Messages();
    // A failed ASSERT leaves only this helper, not the calling test. It keeps messages[0] from
    // being read when the list is empty.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, kSystemErrorTitle);
    EXPECT_EQ(messages[0].icon, MessageIcon::Critical);
    EXPECT_NE(messages[0].text.find("Location = LoadEram: LoadEram: " + label + "\r\n"), std::string::npos)
        << messages[0].text;
    EXPECT_NE(messages[0].text.find("Error in decoding download file"), std::string::npos);
    EXPECT_NE(messages[0].text.find("Error = " + errorPart), std::string::npos) << messages[0].text;
}

TEST(LoadEram, AMainImageDecodesWithoutTheEEPROMButEndsTooSoonWithIt) {
    Configuration config;
    // Set to true first, so that the load without the EEPROM is seen to clear it.
    config.HasEEPROM = true;
    ScriptedDialogs quiet;
    EXPECT_EQ(LoadEram(config, ZeroCapture(4054), false, quiet).result, 0);
    EXPECT_FALSE(config.HasEEPROM);
    EXPECT_TRUE(quiet.Messages().empty());

    ScriptedDialogs dialogs;
    dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok);
    const EramOutcome outcome = LoadEram(config, ZeroCapture(4054), true, dialogs);
    EXPECT_EQ(outcome.result, 8);
    // The first load left this false, so true here shows that the flag is stored even when the
    // decode then fails.
    EXPECT_TRUE(config.HasEEPROM);
    EXPECT_EQ(outcome.label, "DSTEndHour(4052)");
    EXPECT_EQ(outcome.line, 4055u);
    EXPECT_EQ(outcome.errorNumber, 62);
    ExpectErrorBox(dialogs, "DSTEndHour(4052)",
                   "line 4055 \"\": the capture ends before this line: it holds only 4054 lines");

    EXPECT_EQ(LoadEram(config, ZeroCapture(4488), true, quiet).result, 0);
    // Lines after the last field are never read.
    std::vector<std::string> longer = ZeroCapture(4488);
    // This line lands at index 4488. With the EEPROM the decode ends at byte 4487 and without it
    // at byte 4053, so neither run gets this far.
    longer.push_back("not a byte");
    EXPECT_EQ(DecodeEram(config, longer, true).result, 0);
    EXPECT_EQ(DecodeEram(config, longer, false).result, 0);
}

TEST(LoadEram, OnlyAnExactYesMeansTheEEPROM) {
    EXPECT_TRUE(EEPROMFitted("YES"));
    // The reply is neither trimmed nor matched without regard to case, and a part of the word is
    // not enough.
    for (const char* reply : {"yes", "YES ", " YES", "", "NO", "YE"}) EXPECT_FALSE(EEPROMFitted(reply)) << reply;
}

// One shortened capture. Its last byte is lines - 1, so the first missing byte has the address
// lines and would stand on line lines + 1.
struct Cut {
    std::size_t lines;
    bool eeprom;
    std::string label;
};

TEST(LoadEram, ACutCaptureNamesTheGroupAndTheMissingLine) {
    // The range written in a label need not contain the missing byte. With 1984 lines the capture
    // ends at byte 1983 and byte 1984 is missing, yet the group still named is "ID Extras (1974 -
    // 1982)". The labels are compared as whole strings, so the stray quote after "(3700)" is part
    // of what is expected.
    const std::vector<Cut> cuts = {
        {0, false, "PreAccess Prefix (0-3)"},
        {2, false, "PreAccess Prefix (0-3)"},
        {70, false, "DTMF Enable (70, 71, 672)"},
        {328, false, "CW ID (328 - 417)"},
        {1976, false, "ID Extras (1974 - 1982)"},
        {1984, false, "ID Extras (1974 - 1982)"},
        {1990, false, "Macros 1 - 40 (1983 - 2622)"},
        {3702, false, "DTMF Regen Port 2 (3700)'"},
        {3733, false, "Voice ID (3731 - 3752)"},
        {3996, false, "Total TX Uptime (3996)"},
        {4051, false, "DSTStartHour(4050)"},
        {4053, false, "DSTEndHour(4052)"},
        {4098, true, "ExtendedMacros 91 - 105"},
        {4413, true, "Extended Macro 91-105 Code (External)"},
        {4487, true, "Extended Macro 91-105 Code (External)"},
    };
    for (const Cut& cut : cuts) {
        Configuration config;
        const EramOutcome outcome = DecodeEram(config, ZeroCapture(cut.lines), cut.eeprom);
        EXPECT_EQ(outcome.result, 8) << cut.lines;
        EXPECT_EQ(outcome.label, cut.label) << cut.lines;
        EXPECT_EQ(outcome.line, cut.lines + 1) << cut.label;
        EXPECT_EQ(outcome.errorNumber, 62) << cut.label;
    }
}

TEST(LoadEram, ALineMustCarryItsOwnAddress) {
    struct Case {
        std::size_t byte;
        std::string line;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {100, "101,0", false}, {100, "99,0", false}, {100, "x,0", false}, {100, ",0", false},
        {100, "-100,0", false}, {100, "100,0", true}, {100, " 100 ,0", true}, {100, "0100,0", true},
        {100, "0", true},  // no comma: the whole line is the value
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = ZeroCapture(4054);
        lines[c.byte] = c.line;
        Configuration config;
        const EramOutcome outcome = DecodeEram(config, lines, false);
        EXPECT_EQ(outcome.result, c.accepted ? 0 : 8) << c.line;
        if (c.accepted) continue;
        EXPECT_EQ(outcome.label, "Current Port Unlock (76-102)") << c.line;
        EXPECT_EQ(outcome.line, c.byte + 1) << c.line;
        EXPECT_EQ(outcome.lineText, c.line);
        EXPECT_NE(outcome.reason.find("not byte 100"), std::string::npos) << outcome.reason;
    }
}

struct BadValue {
    std::size_t byte;
    std::string value;
    std::string label;
    long errorNumber;
};

TEST(LoadEram, AValueAStrictFieldCannotTakeStopsTheDecodeAndKeepsWhatCameBefore) {
    // The number tells the kinds of fault apart: 5 for a whole number above 255, 6 for one as long
    // as 99999999999, and 13 for text that is not plain digits. The empty value, "-1" and "1.5"
    // belong to the last kind, so a negative number is not reported as out of range.
    const std::vector<BadValue> cases = {
        {0, "256", "PreAccess Prefix (0-3)", 5},
        {0, "abc", "PreAccess Prefix (0-3)", 13},
        {1190, "300", "DTMF Memories (1190 - 1409)", 5},
        {1985, "abc", "Macros 1 - 40 (1983 - 2622)", 13},
        {2000, "", "Macros 1 - 40 (1983 - 2622)", 13},
        {2000, "12x", "Macros 1 - 40 (1983 - 2622)", 13},
        {2000, "99999999999", "Macros 1 - 40 (1983 - 2622)", 6},
        {2625, "-1", "Macro 1-40 Code (2623 - 2822)", 13},
        {3525, "1.5", "Remote Base Prefix (3523 - 3528)", 13},
        {3562, "400", "RB Memories (3560 - 3639)", 5},
        {4010, "256", "Number of KeyUps (4006)", 5},
    };
    for (const BadValue& c : cases) {
        std::vector<std::string> lines = ZeroCapture(4054);
        lines[11] = "11,45";  // decoded before every fault below
        lines[c.byte] = std::to_string(c.byte) + "," + c.value;
        Configuration config;
        ScriptedDialogs dialogs;
        dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok);
        const EramOutcome outcome = LoadEram(config, lines, false, dialogs);
        EXPECT_EQ(outcome.result, 8) << c.value;
        EXPECT_EQ(outcome.label, c.label) << c.value;
        EXPECT_EQ(outcome.line, c.byte + 1) << c.value;
        EXPECT_EQ(outcome.errorNumber, c.errorNumber) << c.value;
        ExpectErrorBox(dialogs, c.label, "line " + std::to_string(c.byte + 1) + " \"" + lines[c.byte] + "\": ");
        // Byte 11 fills HangTime1[1]. It holds 45 when the fault comes later, and is still empty
        // in the cases where byte 0 is at fault.
        EXPECT_EQ(config.HangTime1[1], c.byte > 11 ? "45" : "");
        EXPECT_EQ(config.DSTEndHour, "");  // nothing after the fault
    }
}

// A file without line ends is one line of megabytes: the box that names it
// quotes only its start, so it shows at once and can be closed.
TEST(LoadEram, AnOverlongLineAtFaultIsQuotedShortInTheBox) {
    using Decode = EramOutcome (*)(Configuration&, const std::vector<std::string>&);
    // DecodeEram takes more parameters than the two option decoders. This lambda captures nothing,
    // so it converts to the same plain function pointer and all three fit in one table.
    const Decode mainImage = [](Configuration& c, const std::vector<std::string>& lines) {
        return DecodeEram(c, lines, false);
    };
    const auto image = [](const std::string& first) {
        std::vector<std::string> lines = ZeroCapture(4054);
        lines[0] = first;
        return lines;
    };
    struct Case {
        const char* name;
        Decode decode;
        std::vector<std::string> lines;
    };
    const std::string megabyte(1 << 20, 'x');
    for (const Case& c : {Case{"main image, no comma", mainImage, image(megabyte)},
                          Case{"main image, value", mainImage, image("0," + megabyte)},
                          Case{"autopatch", &DecodeAPEram, {"RA" + megabyte}},
                          Case{"RTC", &DecodeRTCEram, {"T201" + megabyte}}}) {
        Configuration config;
        const EramOutcome outcome = c.decode(config, c.lines);
        ASSERT_EQ(outcome.result, 8) << c.name;
        ASSERT_EQ(outcome.line, 1u) << c.name;
        const std::string text = EramFaultText(outcome);
        EXPECT_LT(text.size(), 300u) << c.name;
        // Searching backwards from position 0 can match only at the very start, so this checks how
        // the text begins. The next check wants the full length as well, for example 1048578
        // characters for "RA" and the 1048576 that follow.
        EXPECT_EQ(text.rfind("line 1 \"" + c.lines[0].substr(0, 20), 0), 0u) << c.name << ": " << text.substr(0, 300);
        EXPECT_NE(text.find(std::to_string(c.lines[0].size()) + " characters"), std::string::npos) << c.name;
    }
}

TEST(LoadEram, ASetPointTooLargeForItsIntegerStopsAtItsGroup) {
    std::vector<std::uint8_t> image(4054, 0);
    // A four-byte single-precision float with its lowest byte first: 0x7149F2CA is stored as CA F2
    // 49 71. The copy below puts it at bytes 290 to 293.
    const std::uint8_t huge[] = {202, 242, 73, 113};  // 1e30
    std::copy(std::begin(huge), std::end(huge), image.begin() + 290);
    Configuration config;
    const EramOutcome outcome = DecodeEram(config, CaptureLinesOf(image), false);
    EXPECT_EQ(outcome.result, 8);
    EXPECT_EQ(outcome.label, "Meter Alarm Setpoint (292-331)");
    EXPECT_EQ(outcome.line, 291u);
    EXPECT_EQ(config.MeterSetPoint[2], "0");
}

TEST(LoadEram, LenientFieldsTakeWhatTheyFind) {
    std::vector<std::string> lines = ZeroCapture(4054);
    lines[32] = "32,";      // nothing after the comma: 0
    lines[33] = "33,1";
    lines[11] = "45";       // no comma: the whole line
    lines[12] = "12, 7 ";   // a byte row keeps the text as it stands
    lines[34] = "34,12abc";
    lines[35] = "35,x";
    lines[3670] = "3670, 1 ";  // trimmed
    Configuration config;
    ASSERT_EQ(DecodeEram(config, lines, false).result, 0);
    // Bytes 32 and 33 form one number, low byte first: 0 + 1 * 256 = 256. The empty value counts
    // as 0 and does not stop the decode.
    EXPECT_EQ(config.DTMFTime[1], "256");
    EXPECT_EQ(config.HangTime1[1], "45");
    EXPECT_EQ(config.HangTime1[2], " 7 ");
    // "12abc" gives its leading digits, 12, and "x" gives 0, so the pair is 12 + 0 * 256 = 12.
    EXPECT_EQ(config.DTMFTime[2], "12");
    EXPECT_EQ(config.DR1Select, "1");
}

TEST(LoadEram, ReadsACaptureFileWithAnyLineEnds) {
    testing::TempFolder folder;
    Configuration original;
    original.HangTime2[3] = "33";
    original.Lock = "*";
    std::string text;
    const auto lines = testing::EncodeEramLines(original, false);
    // The line ends rotate through LF, CR LF and a lone CR. A lone CR is followed by the text of
    // the next line, so it cannot be taken for half of a CR LF.
    for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r\n" : "\r");
    const std::string path = folder.File("download.mem");
    testing::WriteFileBytes(path, text);

    Configuration config;
    ScriptedDialogs dialogs;
    ASSERT_EQ(LoadEram(config, path, false, dialogs).result, 0);
    EXPECT_EQ(config.HangTime2[3], "33");
    EXPECT_EQ(config.Lock, "*");
}

TEST(LoadEram, AMissingCaptureFileFailsAtOpenFile) {
    testing::TempFolder folder;
    Configuration config;
    config.HasEEPROM = true;
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok);
    const EramOutcome outcome = LoadEram(config, folder.File("download.mem"), false, dialogs);
    EXPECT_EQ(outcome.result, 8);
    EXPECT_EQ(outcome.label, "Open File");
    EXPECT_EQ(outcome.errorNumber, 53);
    ExpectErrorBox(dialogs, "Open File", "the capture file ");
    // The load was told there is no EEPROM, yet the flag stays true: the model is left alone until
    // the file has been opened.
    EXPECT_TRUE(config.HasEEPROM);
}

TEST(LoadEram, ReportsProgressAsItGoes) {
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    Configuration config;
    ASSERT_EQ(DecodeEram(config, ZeroCapture(4488), true,
                         [&](std::size_t read, std::size_t total) { calls.emplace_back(read, total); })
                  .result,
              0);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().first, 0u);
    // The last report comes at byte 4413, so the count read does not arrive at the total of 4488
    // even when the decode succeeds. Whoever shows progress must take the end from the return of
    // the call.
    EXPECT_EQ(calls.back().first, 4413u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].second, 4488u);
        if (i > 0) {
            // Strictly greater: the same position is not reported twice.
            EXPECT_GT(calls[i].first, calls[i - 1].first);
        }
    }
}

}  // namespace
}  // namespace qm740
