/*
 * Checks the decoders for the autopatch and RTC option captures, which write tagged text records
 * over a Configuration already filled from the main image. A line is picked by the tag it starts
 * with, its entry number is read, and the rest becomes the value; lines with other tags are
 * skipped. The decoders go through the lines in one pass per kind of record, so the order of the
 * passes decides which fault is met first and what has been stored by then. The Decode functions
 * only return an outcome, while the Load functions also read files and show the error box.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "download/LoadOptionEram.h"
#include "model/SystemError.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"

namespace qm740 {
namespace {

using Lines = std::vector<std::string>;
using testing::ScriptedDialogs;
using testing::TempFolder;

// A model as the main image decode leaves it: every option-filled entry
// already holds something, so a stray write shows.
Configuration Decoded() {
    Configuration config;
    // Entries are numbered from 1, so the loops start there and include the last index.
    for (std::size_t n = 1; n <= kAutoDialCount; ++n) config.AutoDial[n] = "main";
    for (std::size_t n = 1; n <= kTollRestrictCount; ++n) config.TollRestrict[n] = "main";
    config.AnswerCode = "main";
    config.RingNumber = "main";
    for (std::size_t n = 1; n <= kRemoteMemoryMax; ++n) config.FreqString[n] = "main";
    for (std::size_t n = 1; n <= kMessageMacroMax; ++n) config.MessageMacro[n] = "main";
    for (std::size_t n = 1; n <= kDTMFMemoryMax; ++n) config.DTMF[n] = "main";
    return config;
}

// The expected position and kind of a fault. The line counts from 1 over the whole capture, with
// empty and skipped lines included.
struct Fault {
    std::size_t line;
    long number;
};

void ExpectFault(const EramOutcome& outcome, const Lines& lines, const Fault& fault) {
    EXPECT_EQ(outcome.result, 8);
    // The option decoders leave the label empty, unlike the main image decode; the line alone
    // tells where it stopped.
    EXPECT_EQ(outcome.label, "");
    EXPECT_EQ(outcome.line, fault.line);
    ASSERT_GE(outcome.line, 1u);
    ASSERT_LE(outcome.line, lines.size());
    EXPECT_EQ(outcome.lineText, lines[outcome.line - 1]);
    EXPECT_EQ(outcome.errorNumber, fault.number);
    EXPECT_FALSE(outcome.reason.empty());
}

// ---- Autopatch option ----

TEST(LoadAPEram, RecordsFillTheirEntriesAndOtherLinesAreSkipped) {
    // An RA or RT tag is followed by exactly three digits, and the value starts right after them:
    // "RA001123" puts "123" in entry 1. A record with nothing left clears its entry, and the blank
    // in "RR4 " is kept. Tags are matched in upper case and only at the start of the line, so
    // "ra002x" and "XRA003" are passed over.
    const Lines lines = {"RA001123", "", "RT100*9", "RA200", "RS", "RR4 ", "RI77", "ra002x", "Complete", "XRA003"};
    Configuration config = Decoded();
    Configuration expected = Decoded();
    expected.AutoDial[1] = "123";
    expected.TollRestrict[100] = "*9";
    expected.AutoDial[200] = "";
    expected.AnswerCode = "";
    expected.RingNumber = "4 ";
    EXPECT_EQ(DecodeAPEram(config, lines).result, 0);
    // Comparing the whole model also shows that the skipped lines wrote nothing into the entries
    // that hold "main".
    EXPECT_TRUE(config == expected);
    // No changed flag: the values reach the controller's dat file only.
    EXPECT_FALSE(config.AutoDialChanged[1]);
    EXPECT_FALSE(config.AnswerCodeChanged);
}

TEST(LoadAPEram, ALaterRecordWins) {
    Configuration config = Decoded();
    EXPECT_EQ(DecodeAPEram(config, {"RA007a", "RS1", "RA007b", "RS2", "RR3", "RR5"}).result, 0);
    EXPECT_EQ(config.AutoDial[7], "b");
    EXPECT_EQ(config.AnswerCode, "2");
    EXPECT_EQ(config.RingNumber, "5");
}

TEST(LoadAPEram, AFileWithoutRecordsChangesNothing) {
    for (const Lines& lines : {Lines{}, Lines{"Complete"}, Lines{"", "", "T101"}}) {
        Configuration config = Decoded();
        EXPECT_EQ(DecodeAPEram(config, lines).result, 0);
        EXPECT_TRUE(config == Decoded());
    }
}

// One capture that must fail, with the first entry of both tables as it should stand afterwards:
// "main" means that the decoder did not get to it.
struct APFailure {
    Lines lines;
    Fault fault;
    std::string keptAutoDial1;      // after the fault
    std::string keptTollRestrict1;  // after the fault
};

TEST(LoadAPEram, ABadEntryNumberStopsAtItsLineKeepingWhatCameBefore) {
    const std::vector<APFailure> failures = {
        {{"RA001x", "RA000y"}, {2, 9}, "x", "main"},
        {{"RT001t", "RA001x", "RT101"}, {3, 9}, "x", "t"},
        // The autodial pass runs first: the toll entry before the fault is
        // not reached.
        {{"RT001t", "RA201"}, {2, 9}, "main", "main"},
        {{"RA001x", "RA"}, {2, 13}, "x", "main"},
        {{"RA1"}, {1, 13}, "main", "main"},
        {{"RA01x"}, {1, 13}, "main", "main"},
        {{"RA 12x"}, {1, 13}, "main", "main"},
        {{"RA999"}, {1, 9}, "main", "main"},
        {{"RA256x"}, {1, 9}, "main", "main"},
    };
    for (const APFailure& failure : failures) {
        // The faulty record is the last line in each of these cases, so it serves as the name of
        // the case.
        SCOPED_TRACE(failure.lines.back());
        Configuration config = Decoded();
        ExpectFault(DecodeAPEram(config, failure.lines), failure.lines, failure.fault);
        EXPECT_EQ(config.AutoDial[1], failure.keptAutoDial1);
        EXPECT_EQ(config.TollRestrict[1], failure.keptTollRestrict1);
    }
}

// A whole capture as the controller sends it: each record arrives with its
// own CR LF, so an empty line follows each one.
Lines FullAPCapture() {
    Lines lines;
    auto add = [&lines](std::string record) {
        lines.push_back(std::move(record));
        lines.emplace_back();
    };
    // Pads to the three digits the decoder insists on: 7 becomes "007". The number must not exceed
    // 999, or the unsigned subtraction would wrap round.
    auto entry = [](int n) {
        const std::string digits = std::to_string(n);
        return std::string(3 - digits.size(), '0') + digits;
    };
    for (int n = 1; n <= 200; ++n) add("RA" + entry(n) + "D" + std::to_string(n));
    for (int n = 1; n <= 100; ++n) add("RT" + entry(n) + "T" + std::to_string(n));
    add("RS1234");
    add("RR6");
    add("RI0");
    lines.push_back("Complete");
    return lines;
}

TEST(LoadAPEram, ACaptureOfAnyLengthIsReadToItsEnd) {
    const Lines lines = FullAPCapture();
    // 200 + 100 + 3 records make 303, each with its empty line, and "Complete" is the last: 303 *
    // 2 + 1 = 607.
    ASSERT_EQ(lines.size(), 607u);
    Configuration config = Decoded();
    EXPECT_EQ(DecodeAPEram(config, lines).result, 0);
    for (std::size_t n = 1; n <= kAutoDialCount; ++n) EXPECT_EQ(config.AutoDial[n], "D" + std::to_string(n));
    for (std::size_t n = 1; n <= kTollRestrictCount; ++n) EXPECT_EQ(config.TollRestrict[n], "T" + std::to_string(n));
    EXPECT_EQ(config.AnswerCode, "1234");
    EXPECT_EQ(config.RingNumber, "6");

    // A fault far down names its own line, not one counted modulo 256.
    Lines broken = lines;
    broken[599] = "RT000";
    ExpectFault(DecodeAPEram(config, broken), broken, {600, 9});
}

TEST(LoadAPEram, AFailureShowsTheErrorBoxNamingTheLine) {
    Configuration config = Decoded();
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok);
    const Lines lines = {"RA001x", "RA000y"};
    EXPECT_EQ(LoadAPEram(config, lines, dialogs).result, 8);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    const std::string text = dialogs.Messages()[0].text;
    EXPECT_NE(text.find("Error Number = 9\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Error = line 2 \"RA000y\": "), std::string::npos) << text;
    // The line break follows the routine's name directly, because the outcome carries no label to
    // add there.
    EXPECT_NE(text.find("Location = LoadEram: LoadAPEram\r\n\r\nError in Autopatch download"), std::string::npos)
        << text;

    ScriptedDialogs quiet;
    EXPECT_EQ(LoadAPEram(config, Lines{"RA001x"}, quiet).result, 0);
    EXPECT_TRUE(quiet.Messages().empty());
}

TEST(LoadAPEram, ReadsACaptureFileWithAnyLineEnds) {
    TempFolder folder;
    const std::string path = folder.File("apdownload.mem");
    // Binary mode keeps the mixed line ends exactly as written. The stream is a temporary, so the
    // file is flushed and closed at the end of this statement, before it is loaded.
    std::ofstream(path, std::ios::binary) << "RA001a\r\n\r\nRA002b\nRA003c\rRS9\r\nComplete\r\n";
    Configuration config = Decoded();
    ScriptedDialogs quiet;
    EXPECT_EQ(LoadAPEram(config, path, quiet).result, 0);
    EXPECT_EQ(config.AutoDial[1], "a");
    EXPECT_EQ(config.AutoDial[2], "b");
    EXPECT_EQ(config.AutoDial[3], "c");
    EXPECT_EQ(config.AnswerCode, "9");

    ScriptedDialogs dialogs;
    dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok, "Error in Autopatch download");
    const EramOutcome missing = LoadAPEram(config, folder.File("none.mem"), dialogs);
    EXPECT_EQ(missing.result, 8);
    EXPECT_EQ(missing.errorNumber, 53);
    // Shows that the scripted box did appear; without this, a load that failed in silence would
    // still pass the checks above.
    EXPECT_TRUE(dialogs.AllAnswered());
}

// ---- RTC option ----

TEST(LoadRTCEram, RemoteBaseRecordsFillMemories11To40) {
    Configuration config = Decoded();
    // Two digits after T1 give the record number, and the memory is that number plus 10. The text
    // after them is cut by position: seven characters of frequency, two of CTCSS, one of CTCSS
    // mode and one of radio mode. "146520208214" thus splits into 1465202, 08, 2 and 1, and the
    // final 4 is left over. A short record leaves the missing parts empty.
    const Lines lines = {"T101146520208214", "T1301465200", "T115", "T116147", "Complete"};
    EXPECT_EQ(DecodeRTCEram(config, lines).result, 0);
    EXPECT_TRUE(config.RemoteModified);
    EXPECT_EQ(config.FreqString[11], "1465202");
    EXPECT_EQ(config.CTCSS[11], "08");
    EXPECT_EQ(config.CTCSSMode[11], "2");
    EXPECT_EQ(config.RadioMode[11], "1");  // what follows position 11 is ignored
    EXPECT_EQ(config.FreqString[40], "1465200");
    EXPECT_EQ(config.CTCSS[40], "");
    EXPECT_EQ(config.FreqString[25], "");
    EXPECT_EQ(config.FreqString[26], "147");
    EXPECT_EQ(config.FreqString[10], "main");
    EXPECT_FALSE(config.RemoteMemoryChanged[11]);
}

TEST(LoadRTCEram, MessageRecordsSpeakTheirCodes) {
    Configuration config = Decoded();
    // Record nn fills macro nn + 40. The rest is split at the asterisks: the last field is a
    // count, and that many codes are taken from field 1 on. "T201*1*12*2" asks for two codes, 1
    // and 12, and each word is stored with a blank after it. Leading zeros in a code do not
    // matter, so 07 gives SEVEN.
    const Lines lines = {"T201*1*12*2", "T202*07*999*30*3", "T203*5*0", "T230x*1*1", "T204*5*2"};
    EXPECT_EQ(DecodeRTCEram(config, lines).result, 0);
    EXPECT_EQ(config.MessageMacro[41], "ONE TWELVE ");
    // A code without a word leaves its place as an extra blank.
    EXPECT_EQ(config.MessageMacro[42], "SEVEN  A ");
    // A count of 0 leaves the macro as it was.
    EXPECT_EQ(config.MessageMacro[43], "main");
    // Field 0 is not used.
    EXPECT_EQ(config.MessageMacro[70], "ONE ");
    EXPECT_EQ(config.MessageMacro[40], "main");
    // A count that reaches the last field reads the count itself as a code.
    EXPECT_EQ(config.MessageMacro[44], "FIVE TWO ");
    EXPECT_FALSE(config.MessageMacroChanged[41]);
}

struct DtmfCase {
    std::string line;
    std::size_t memory;
    std::string text;
};

TEST(LoadRTCEram, DtmfRecordsSpaceOutTheirDigitsWithOrWithoutTheTrailer) {
    // Record nn fills memory nn + 20, and two characters at the end that repeat nn are dropped. In
    // "T3123412" the record is 12 and "3412" ends in 12, which leaves "34". In "T33012" the record
    // is 30, so the final 12 is data and stays.
    const std::vector<DtmfCase> cases = {
        {"T30156", 21, "5 6 "},
        {"T3123412", 32, "3 4 "},  // its own record number again at the end
        {"T31234", 32, "3 4 "},
        {"T3121", 32, "1 "},
        {"T312", 32, ""},
        {"T312*#AD0", 32, "* # A D 0 "},
        {"T3301230", 50, "1 2 "},
        {"T33012", 50, "1 2 "},
    };
    for (const DtmfCase& c : cases) {
        Configuration config = Decoded();
        EXPECT_EQ(DecodeRTCEram(config, {c.line}).result, 0) << c.line;
        EXPECT_EQ(config.DTMF[c.memory], c.text) << c.line;
        // Puts the one written memory back to its old value; the copy must then equal the starting
        // model, so nothing else was touched.
        Configuration others = config;
        others.DTMF[c.memory] = "main";
        EXPECT_TRUE(others == Decoded()) << c.line;
    }
}

TEST(LoadRTCEram, ATaggedLineWithoutARecordNumberIsSkipped) {
    Configuration config = Decoded();
    // Without two digits right after the tag, a line does not count as a record here. This differs
    // from the autopatch decoder, where "RA" with no number is a fault. It also lets "T3Complete"
    // pass, where the closing word follows a bare tag.
    EXPECT_EQ(DecodeRTCEram(config, {"T3C", "T3Complete", "T1", "T2x1*1*1", "T3 1", "Complete", ""}).result, 0);
    EXPECT_TRUE(config == Decoded());
}

TEST(LoadRTCEram, ALaterRecordWins) {
    Configuration config = Decoded();
    // The kinds are mixed on purpose: the last record of a kind wins wherever records of the other
    // kinds stand between them.
    EXPECT_EQ(DecodeRTCEram(config, {"T3011", "T1011111111", "T3012", "T1012222222", "T201*1*1", "T201*2*1"}).result,
              0);
    EXPECT_EQ(config.DTMF[21], "2 ");
    EXPECT_EQ(config.FreqString[11], "2222222");
    EXPECT_EQ(config.MessageMacro[41], "TWO ");
}

struct RTCFailure {
    Lines lines;
    Fault fault;
};

TEST(LoadRTCEram, ABadRecordStopsAtItsLineAndChangesNothingItself) {
    // Record numbers run from 01 to 30, and one outside that gives 9. So does a count larger than
    // the number of fields after field 0: "T202*1*12*4" has three such fields but asks for four
    // codes. A missing count, or one that is not a number, gives 13.
    const std::vector<RTCFailure> failures = {
        {{"T1311465200"}, {1, 9}},
        {{"T231*1*1"}, {1, 9}},
        {{"T3311"}, {1, 9}},
        // Record 00 would overwrite the last entry of the main image.
        {{"T1001465200"}, {1, 9}},
        {{"T200*1*1"}, {1, 9}},
        {{"T3005"}, {1, 9}},
        {{"T201*1*3"}, {1, 9}},  // three codes asked for, two given
        {{"T201*1*1", "T202*1*12*4"}, {2, 9}},
        {{"T201"}, {1, 13}},
        {{"T201*1*x"}, {1, 13}},
        {{"T3015", "T131"}, {2, 9}},
    };
    for (const RTCFailure& failure : failures) {
        SCOPED_TRACE(failure.lines.back());
        Configuration config = Decoded();
        ExpectFault(DecodeRTCEram(config, failure.lines), failure.lines, failure.fault);
        // Record 00 would land on remote memory 10, macro 40 or DTMF memory 20, the entries just
        // below the range the option fills.
        EXPECT_EQ(config.FreqString[10], "main");
        EXPECT_EQ(config.MessageMacro[40], "main");
        // Codes 1 and 12 of the faulty record 02 are good, yet nothing of them is stored: a record
        // is written whole or not at all.
        EXPECT_EQ(config.MessageMacro[42], "main");
        EXPECT_EQ(config.DTMF[20], "main");
        // The remote base pass runs first: no DTMF record before a fault in
        // it is reached.
        EXPECT_EQ(config.DTMF[21], "main");
    }
    Configuration config = Decoded();
    DecodeRTCEram(config, {"T201*1*1", "T202*1*12*4"});
    EXPECT_EQ(config.MessageMacro[41], "ONE ");  // records before the fault stay
}

TEST(LoadRTCEram, AFailureShowsTheErrorBoxNamingTheLine) {
    TempFolder folder;
    const std::string path = folder.File("rtcdownload.mem");
    std::ofstream(path, std::ios::binary) << "T10114652020821\r\n\r\nT131\r\nComplete\r\n";
    Configuration config = Decoded();
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok);
    EXPECT_EQ(LoadRTCEram(config, path, dialogs).result, 8);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    const std::string text = dialogs.Messages()[0].text;
    EXPECT_NE(text.find("Error = line 3 \"T131\": "), std::string::npos) << text;
    EXPECT_NE(text.find("Location = LoadEram: LoadRTCEram\r\n\r\nError in RTC download"), std::string::npos) << text;
    EXPECT_EQ(config.FreqString[11], "1465202");

    ScriptedDialogs missing;
    missing.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok, "Error in RTC download");
    EXPECT_EQ(LoadRTCEram(config, folder.File("none.mem"), missing).result, 8);
    EXPECT_TRUE(missing.AllAnswered());
}

}  // namespace
}  // namespace qm740
