/*
 * Checks how LoadIdentificationSections turns the [ID] and [IDExtras] sections of a DAT file into
 * Configuration values, a log and two modified flags. IdentificationDatWith builds the text of a
 * valid file and applies a test's few changes; the fixture holds that file, its parsed document,
 * the configuration and the load state. A test then runs the load and compares the results, so
 * what differs from the valid file comes from its own changes. Single-value rules run as a
 * parameter table; moving older voice ID keys, log order and item flags have tests of their own,
 * which also look at the file on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/DatSections.h"
#include "model/Settings.h"
#include "support/DatItems.h"
#include "support/DatLoadFixture.h"
#include "support/DatText.h"

namespace qm740 {
namespace {

using testing::DatLoadFixture;
using testing::DatText;
using testing::ExpectLogEntries;
using testing::Key;
using testing::kVersionHead;

using Changes = std::vector<testing::DatChange>;  // a nullopt value: the key is not in the file

// Indexed directly by port and ID number. The callers here count from 1, so the first word only
// fills slot 0 and keeps the others aligned.
const char* const kNumberWords[] = {"ZERO", "ONE", "TWO", "THREE"};

// A valid [ID] and [IDExtras], every value different, so that a value
// landing in the wrong item shows.
std::string ValidVoiceId(int port, int k) {
    // Port 2 with k 1 gives "THIS IS PORT TWO ONE". The text is already upper case and single
    // spaced, because the load normalizes voice IDs and the tests expect this string back
    // unchanged.
    return std::string("THIS IS PORT ") + kNumberWords[port] + " " + kNumberWords[k];
}
std::string ValidPendingId(int port, int k) {
    // The different opening keeps a pending ID from equal port and ID numbers apart from the voice
    // ID, since both kinds go through the same normalizing and share a log label.
    return std::string("WELCOME PORT ") + kNumberWords[port] + " " + kNumberWords[k];
}
// Runs from 0 (port 1, k 1: 3 + 1 - 4) to 8 (port 3, k 3: 9 + 3 - 4), nine different numbers. All
// stay inside the accepted values, as 11 still passes and 12 is rejected.
std::string ValidExtras(int port, int k) { return std::to_string(port * 3 + k - 4); }

// Returns the full file text with the changes applied on top. A change may replace a valid value,
// add a key the valid file lacks, such as VoiceID2(1), or remove a key by giving nullopt.
std::string IdentificationDatWith(const Changes& changes) {
    DatText dat(kVersionHead);
    for (int n = 1; n <= 3; ++n) {
        for (int k = 1; k <= 3; ++k) dat.Set("ID", Key("InitialID" + std::to_string(k), n), ValidVoiceId(n, k));
        for (int k = 1; k <= 3; ++k) dat.Set("ID", Key("PendingID" + std::to_string(k), n), ValidPendingId(n, k));
        dat.Set("ID", Key("CWID1", n), "Q M " + std::to_string(n));
        dat.Set("ID", Key("CWID2", n), "D E " + std::to_string(n));
        // Speeds 21 to 23 avoid the default of 20, and the tones below avoid their default of 500,
        // so a value that was wrongly defaulted cannot pass for one that was loaded.
        dat.Set("ID", Key("CWSpeed", n), std::to_string(20 + n));
        dat.Set("ID", Key("CWTone1", n), std::to_string(600 + n));
        dat.Set("ID", Key("CWTone2", n), std::to_string(1000 + n));
        // A 0/1 flag cannot differ across three ports, so the two flags are set opposite to each
        // other: ports 1, 2, 3 give 1, 0, 1 here and 0, 1, 0 for ConstantID. Swapping the two
        // items would show on any port.
        dat.Set("ID", Key("SpeechEnable", n), std::to_string(n % 2));
        dat.Set("ID", Key("ConstantID", n), std::to_string((n + 1) % 2));
        for (int k = 1; k <= 3; ++k)
            dat.Set("IDExtras", Key("ID" + std::to_string(k) + "Extras", n), ValidExtras(n, k));
    }
    // The changes must come last, or the loop above would overwrite them with valid values.
    return dat.Apply(changes).Text();
}

// Builds a voice ID of exactly count accepted words with no leading or trailing space, so only the
// word count can decide the result. The table uses it on both sides of the limit: 22 words load,
// 23 are defaulted.
std::string Words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += i == 0 ? "HELLO" : " HELLO";
    return text;
}
// The count is of letters, not string length: 3 gives "K K K", and 15 gives a string of 29 with
// its spaces. The table expects 15 to load and 16 to be replaced by the default CW ID.
std::string CwCharacters(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += i == 0 ? "K" : " K";
    return text;
}

// The expected values come from the same helpers and formulas that built the file, so changing a
// valid value in one place means changing the formulas written out in both.
TEST(DatIdentificationSections, ValidFileLoadsEveryValueAsWrittenAndLogsNothing) {
    DatLoadFixture fixture(IdentificationDatWith({}));
    LoadIdentificationSections(*fixture.load);
    const Configuration& c = fixture.config;
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(c.VoiceID1[n], ValidVoiceId(n, 1));
        EXPECT_EQ(c.VoiceID2[n], ValidVoiceId(n, 2));
        EXPECT_EQ(c.VoiceID3[n], ValidVoiceId(n, 3));
        EXPECT_EQ(c.PendingID1[n], ValidPendingId(n, 1));
        EXPECT_EQ(c.PendingID2[n], ValidPendingId(n, 2));
        EXPECT_EQ(c.PendingID3[n], ValidPendingId(n, 3));
        EXPECT_EQ(c.CWID1[n], "Q M " + std::to_string(n));
        EXPECT_EQ(c.CWID2[n], "D E " + std::to_string(n));
        EXPECT_EQ(c.CWSpeed[n], std::to_string(20 + n));
        EXPECT_EQ(c.CWTone1[n], std::to_string(600 + n));
        EXPECT_EQ(c.CWTone2[n], std::to_string(1000 + n));
        EXPECT_EQ(c.SpeechEnable[n], std::to_string(n % 2));
        EXPECT_EQ(c.ConstantID[n], std::to_string((n + 1) % 2));
        EXPECT_EQ(c.ID1Extras[n], ValidExtras(n, 1));
        EXPECT_EQ(c.ID2Extras[n], ValidExtras(n, 2));
        EXPECT_EQ(c.ID3Extras[n], ValidExtras(n, 3));
    }
    // A load without corrections must leave both flags false; otherwise a sound file would be
    // reported as corrected.
    EXPECT_FALSE(c.IDModified);
    EXPECT_FALSE(c.IDExtrasModified);
    EXPECT_TRUE(fixture.load->writeFailures.empty());
    EXPECT_EQ(fixture.LogEntries(), 0);
}

// Names the one modified flag a table case expects to be set. A rejected [ID] value sets
// IDModified, a rejected [IDExtras] value sets IDExtrasModified.
enum class IdentificationFlag { None, Id, IdExtras };

struct IdentificationFieldCase {
    // Becomes part of the test's name, so it must be unique within the table and hold only
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    Changes changes;
    // Picks the configuration item to compare. It is a plain function pointer, so the table's
    // lambdas cannot capture anything; the port index is written into each one.
    std::string (*item)(const Configuration&);
    std::string expected;
    // In the table, 0 goes with an empty logPart and no flag, and 1 goes with an expected message
    // and one flag: a value that is merely normalized is neither logged nor marked.
    int entries;
    std::string logPart;
    IdentificationFlag flag;
};

// GoogleTest finds this by argument type, so it must stay in the same namespace as the struct. It
// makes a failure show the case name.
void PrintTo(const IdentificationFieldCase& c, std::ostream* os) { *os << c.name; }
std::string IdentificationCaseName(const ::testing::TestParamInfo<IdentificationFieldCase>& info) { return info.param.name; }

class IdentificationField : public ::testing::TestWithParam<IdentificationFieldCase> {};

// Runs one load per table row. The rows cover normalizing ("hello    good  port" becomes "HELLO
// GOOD PORT"), limits on both sides, missing keys, and special values: for CWTone2, "0" and "NONE"
// pass as they are while "150" falls back to 500.
TEST_P(IdentificationField, LoadsCorrectsOrDefaults) {
    const IdentificationFieldCase& param = GetParam();
    DatLoadFixture fixture(IdentificationDatWith(param.changes));
    LoadIdentificationSections(*fixture.load);
    EXPECT_EQ(param.item(fixture.config), param.expected);
    // Both flags are compared in every case, so an Id case also proves that the extras flag stayed
    // false, and a None case that neither was set.
    EXPECT_EQ(fixture.config.IDModified, param.flag == IdentificationFlag::Id);
    EXPECT_EQ(fixture.config.IDExtrasModified, param.flag == IdentificationFlag::IdExtras);
    ExpectLogEntries(fixture, param.entries, param.logPart);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Id, IdentificationField, ::testing::Values(
    IdentificationFieldCase{"VoiceIdUpperCasedAndSingleSpaced", {{"ID", "InitialID1(2)", "hello    good  port"}},
              +[](const Configuration& c) { return c.VoiceID1[2]; }, "HELLO GOOD PORT", 0, "", IdentificationFlag::None},
    IdentificationFieldCase{"VoiceIdWithUnknownWord", {{"ID", "InitialID2(1)", "hello  wordx"}},
              +[](const Configuration& c) { return c.VoiceID2[1]; }, "Q M SEVEN FOURTY", 1,
              "IDs: Port 1: Voice ID 2 not valid -- DAT item: InitialID2(1)\r\n"
              "Value received is 'HELLO WORDX'\r\nValue has been defaulted to Q M SEVEN FOURTY", IdentificationFlag::Id},
    IdentificationFieldCase{"VoiceIdOf22Words", {{"ID", "InitialID3(3)", Words(22)}},
              +[](const Configuration& c) { return c.VoiceID3[3]; }, Words(22), 0, "", IdentificationFlag::None},
    IdentificationFieldCase{"VoiceIdOf23Words", {{"ID", "InitialID3(3)", Words(23)}},
              +[](const Configuration& c) { return c.VoiceID3[3]; }, "Q M SEVEN FOURTY", 1,
              "IDs: Port 3: Voice ID 3 not valid -- DAT item: InitialID3(3)", IdentificationFlag::Id},
    IdentificationFieldCase{"VoiceIdMissing", {{"ID", "InitialID1(1)", std::nullopt}},
              +[](const Configuration& c) { return c.VoiceID1[1]; }, "Q M SEVEN FOURTY", 1,
              "IDs: Port 1: Voice ID 1 not valid -- DAT item: InitialID1(1)\r\nValue received is ''", IdentificationFlag::Id},
    IdentificationFieldCase{"PendingIdUsesTheVoiceIdLabel", {{"ID", "PendingID3(2)", "xyzzy"}},
              +[](const Configuration& c) { return c.PendingID3[2]; }, "Q M SEVEN FOURTY", 1,
              "IDs: Port 2: Voice ID 3 not valid -- DAT item: PendingID3(2)\r\nValue received is 'XYZZY'", IdentificationFlag::Id},
    IdentificationFieldCase{"CwIdKeepsLetterCase", {{"ID", "CWID1(1)", "q  m 7"}},
              +[](const Configuration& c) { return c.CWID1[1]; }, "q m 7", 0, "", IdentificationFlag::None},
    IdentificationFieldCase{"CwIdOf15Characters", {{"ID", "CWID2(2)", CwCharacters(15)}},
              +[](const Configuration& c) { return c.CWID2[2]; }, CwCharacters(15), 0, "", IdentificationFlag::None},
    IdentificationFieldCase{"CwIdOf16Characters", {{"ID", "CWID2(2)", CwCharacters(16)}},
              +[](const Configuration& c) { return c.CWID2[2]; }, "Q M 7 4 0", 1,
              "IDs: Port 2: CW ID 2 not valid -- DAT item: CWID2(2)\r\nValue received is '" + CwCharacters(16) +
              "'\r\nValue has been defaulted to Q M 7 4 0", IdentificationFlag::Id},
    IdentificationFieldCase{"CwSpeedBelowRange", {{"ID", "CWSpeed(2)", "4"}},
              +[](const Configuration& c) { return c.CWSpeed[2]; }, "20", 1,
              "IDs: Port 2: CW Speed not valid -- DAT item: CWSpeed(2)", IdentificationFlag::Id},
    IdentificationFieldCase{"CwSpeedNonePasses", {{"ID", "CWSpeed(1)", "NONE"}},
              +[](const Configuration& c) { return c.CWSpeed[1]; }, "NONE", 0, "", IdentificationFlag::None},
    IdentificationFieldCase{"CwTone1AboveRange", {{"ID", "CWTone1(3)", "3501"}},
              +[](const Configuration& c) { return c.CWTone1[3]; }, "500", 1,
              "IDs: Port 3: CW Tone 1 not valid -- DAT item: CWTone1(3)", IdentificationFlag::Id},
    IdentificationFieldCase{"CwTone2ZeroIsOff", {{"ID", "CWTone2(1)", "0"}},
              +[](const Configuration& c) { return c.CWTone2[1]; }, "0", 0, "", IdentificationFlag::None},
    IdentificationFieldCase{"CwTone2BetweenOffAndRange", {{"ID", "CWTone2(1)", "150"}},
              +[](const Configuration& c) { return c.CWTone2[1]; }, "500", 1,
              "IDs: Port 1: CW Tone 2 not valid -- DAT item: CWTone2(1)\r\nValue received is '150'", IdentificationFlag::Id},
    IdentificationFieldCase{"CwTone2NonePasses", {{"ID", "CWTone2(2)", "NONE"}},
              +[](const Configuration& c) { return c.CWTone2[2]; }, "NONE", 0, "", IdentificationFlag::None},
    IdentificationFieldCase{"SpeechEnableNotAFlag", {{"ID", "SpeechEnable(1)", "2"}},
              +[](const Configuration& c) { return c.SpeechEnable[1]; }, "1", 1,
              "IDs: Port 1: Speech IDs not valid -- DAT item: SpeechEnable(1)\r\nValue received is '2'\r\n"
              "Value has been defaulted to 1", IdentificationFlag::Id},
    IdentificationFieldCase{"ConstantIdMissing", {{"ID", "ConstantID(3)", std::nullopt}},
              +[](const Configuration& c) { return c.ConstantID[3]; }, "0", 1,
              "IDs: Port 3: ConstantID not valid -- DAT item: ConstantID(3)", IdentificationFlag::Id},
    IdentificationFieldCase{"ExtrasEleven", {{"IDExtras", "ID2Extras(3)", "11"}},
              +[](const Configuration& c) { return c.ID2Extras[3]; }, "11", 0, "", IdentificationFlag::None},
    IdentificationFieldCase{"ExtrasTwelveMarksOnlyTheExtras", {{"IDExtras", "ID2Extras(3)", "12"}},
              +[](const Configuration& c) { return c.ID2Extras[3]; }, "0", 1,
              "IDs: Port 3: ID Extras ID2 not valid -- DAT item: ID2Extras(3)\r\nValue received is '12'\r\n"
              "Value has been defaulted to 0", IdentificationFlag::IdExtras}), IdentificationCaseName);
// clang-format on

// --- The older voice ID keys -------------------------------------------------

TEST(DatIdentificationSections, OlderVoiceIdKeyIsMovedToTheCurrentKeyInTheFile) {
    // Removing InitialID2(1) leaves the older key as the only source of this voice ID. Its extra
    // spaces and lower case show that the value is normalized before it is written under the
    // current key.
    DatLoadFixture fixture(IdentificationDatWith({{"ID", "InitialID2(1)", std::nullopt}, {"ID", "VoiceID2(1)", "  hello   port "}}));
    LoadIdentificationSections(*fixture.load);
    EXPECT_EQ(fixture.config.VoiceID2[1], "HELLO PORT");
    // Parses the file again from disk, because the fixture's own document could hold the change
    // without it having been saved.
    const IniDocument after = LoadIniFile(fixture.datPath);
    EXPECT_EQ(after.Get("ID", "InitialID2(1)"), "HELLO PORT");
    EXPECT_EQ(after.Get("ID", "VoiceID2(1)"), std::nullopt);
    // Searches the raw text as well, so a leftover line that the parser might skip is still found.
    // The current key InitialID2(1) does not contain this string and cannot match it.
    EXPECT_EQ(fixture.DatText().find("VoiceID2(1)"), std::string::npos);
    // The document the rest of the load reads sees the same change.
    EXPECT_EQ(fixture.file.Get("ID", "InitialID2(1)"), "HELLO PORT");
    EXPECT_TRUE(fixture.load->writeFailures.empty());
    // Moving a key is not a correction: although the value was rewritten, the flag stays false and
    // nothing is logged.
    EXPECT_FALSE(fixture.config.IDModified);
    EXPECT_EQ(fixture.LogEntries(), 0);
}

// Both keys are present here, since the valid file already has InitialID1(3) as "THIS IS PORT
// THREE ONE". The older key's value must replace it in the configuration and in the file.
TEST(DatIdentificationSections, OlderVoiceIdKeyWinsOverTheCurrentOne) {
    DatLoadFixture fixture(IdentificationDatWith({{"ID", "VoiceID1(3)", "good morning"}}));
    LoadIdentificationSections(*fixture.load);
    EXPECT_EQ(fixture.config.VoiceID1[3], "GOOD MORNING");
    const IniDocument after = LoadIniFile(fixture.datPath);
    EXPECT_EQ(after.Get("ID", "InitialID1(3)"), "GOOD MORNING");
    EXPECT_EQ(after.Get("ID", "VoiceID1(3)"), std::nullopt);
    // Only that key moved.
    EXPECT_EQ(after.Get("ID", "InitialID1(2)"), ValidVoiceId(2, 1));
}

TEST(DatIdentificationSections, OlderKeyInOtherLetterCaseIsNotCarriedOver) {
    DatLoadFixture fixture(IdentificationDatWith({{"ID", "voiceid1(1)", "good morning"}}));
    LoadIdentificationSections(*fixture.load);
    // The value of InitialID1(1), "THIS IS PORT ONE ONE", still loads. Key matching for the move
    // is exact, and the line in other letter case stays in the file untouched.
    EXPECT_EQ(fixture.config.VoiceID1[1], ValidVoiceId(1, 1));
    EXPECT_NE(fixture.DatText().find("voiceid1(1)=good morning"), std::string::npos);
    EXPECT_TRUE(fixture.load->writeFailures.empty());
}

// Only [ID] holds voice IDs: a line of the older name in another section
// must not empty the user's voice ID.
TEST(DatIdentificationSections, OlderKeyOutsideTheIdSectionIsNotCarriedOver) {
    DatLoadFixture fixture(IdentificationDatWith({{"Remote", "VoiceID2(1)", "good morning"}}));
    const std::string before = fixture.DatText();
    LoadIdentificationSections(*fixture.load);
    EXPECT_EQ(fixture.config.VoiceID2[1], ValidVoiceId(1, 2));
    // Comparing the whole text shows that no rewrite changed the file, not even its layout or the
    // stray line in [Remote].
    EXPECT_EQ(fixture.DatText(), before);
    EXPECT_FALSE(fixture.config.IDModified);
    EXPECT_EQ(fixture.LogEntries(), 0);
}

// A present but empty older key counts as a value: it displaces the valid "THIS IS PORT TWO
// THREE", and the empty result then fails the check like any other bad voice ID.
TEST(DatIdentificationSections, EmptyOlderVoiceIdIsCarriedOverAndThenDefaulted) {
    DatLoadFixture fixture(IdentificationDatWith({{"ID", "VoiceID3(2)", ""}}));
    LoadIdentificationSections(*fixture.load);
    EXPECT_EQ(fixture.config.VoiceID3[2], "Q M SEVEN FOURTY");
    EXPECT_TRUE(fixture.config.IDModified);
    const IniDocument after = LoadIniFile(fixture.datPath);
    // The file receives the carried-over empty value, not the default; the default is only in the
    // configuration. An empty string here means the key exists, while nullopt below means it is
    // gone.
    EXPECT_EQ(after.Get("ID", "InitialID3(2)"), "");
    EXPECT_EQ(after.Get("ID", "VoiceID3(2)"), std::nullopt);
    const std::string log = fixture.LogText();
    EXPECT_NE(log.find("IDs: Port 2: Voice ID 3 not valid -- DAT item: InitialID3(2)\r\nValue received is ''\r\n"
                       "Value has been defaulted to Q M SEVEN FOURTY"),
              std::string::npos)
        << log;
}

TEST(DatIdentificationSections, OlderVoiceIdIsLoadedAndKeptWhenTheFileCannotBeRewritten) {
    DatLoadFixture fixture(IdentificationDatWith({{"ID", "VoiceID2(1)", "good morning"}}));
    const std::string before = fixture.DatText();
    namespace fs = std::filesystem;
    // Taking away write permission makes the rewrite fail while the load can still read the file.
    fs::permissions(fixture.datPath, fs::perms::owner_read | fs::perms::group_read);
    LoadIdentificationSections(*fixture.load);
    // Write permission is given back before the checks, so a failing one cannot leave the file
    // read-only.
    fs::permissions(fixture.datPath, fs::perms::owner_read | fs::perms::owner_write);

    // The value the user last saved is the one loaded, not the stale one.
    EXPECT_EQ(fixture.config.VoiceID2[1], "GOOD MORNING");
    // The failure is reported, and the file (older key included) is intact
    // for the next load to try again.
    EXPECT_EQ(fixture.load->writeFailures.size(), 1u);
    EXPECT_EQ(fixture.DatText(), before);
    // A failed rewrite goes to writeFailures only; it neither marks the IDs as modified nor adds a
    // log entry.
    EXPECT_FALSE(fixture.config.IDModified);
    EXPECT_EQ(fixture.LogEntries(), 0);
}

// The bad values are listed out of order on purpose. Port 3's voice ID must be logged before port
// 1's pending ID, as voice IDs of all ports come first; the remaining items then go by port, so
// port 1's extras precede port 2's tone.
TEST(DatIdentificationSections, EntriesComeVoiceIdsFirstThenPendingThenPortByPort) {
    DatLoadFixture fixture(IdentificationDatWith({{"ID", "CWTone1(2)", "1"},
                                    {"IDExtras", "ID3Extras(1)", "x"},
                                    {"ID", "CWSpeed(1)", "1"},
                                    {"ID", "PendingID1(1)", "xyzzy"},
                                    {"ID", "InitialID3(3)", "xyzzy"}}));
    LoadIdentificationSections(*fixture.load);
    const std::string log = fixture.LogText();
    std::vector<std::size_t> at;
    // These keys stand in the expected log order, so their positions must come out ascending.
    for (const char* key : {"InitialID3(3)", "PendingID1(1)", "CWSpeed(1)", "ID3Extras(1)", "CWTone1(2)"}) {
        at.push_back(log.find(std::string("DAT item: ") + key));
        // Must stop the test at a missing entry: npos is the largest position, so a missing last
        // key would otherwise still look sorted.
        ASSERT_NE(at.back(), std::string::npos) << key << "\n" << log;
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << log;
    EXPECT_TRUE(fixture.config.IDModified);
    EXPECT_TRUE(fixture.config.IDExtrasModified);
}

// The per-item Changed flags are separate from IDModified and IDExtrasModified. Three values are
// defaulted here, and still none of their items may be marked as changed.
TEST(DatIdentificationSections, SetsNoItemChangedFlags) {
    DatLoadFixture fixture(IdentificationDatWith({{"ID", "InitialID1(1)", "xyzzy"}, {"ID", "CWSpeed(1)", "x"},
                                    {"IDExtras", "ID1Extras(1)", "x"}}));
    LoadIdentificationSections(*fixture.load);
    EXPECT_FALSE(fixture.config.VoiceID1Changed[1]);
    EXPECT_FALSE(fixture.config.CWSpeedChanged[1]);
    EXPECT_FALSE(fixture.config.ID1ExtrasChanged[1]);
    // Confirms that all three bad values really were rejected, without which the false flags above
    // would prove nothing.
    EXPECT_EQ(fixture.LogEntries(), 3);
}

}  // namespace
}  // namespace qm740
