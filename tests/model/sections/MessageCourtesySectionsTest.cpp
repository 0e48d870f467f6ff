/*
 * Loads DAT texts through LoadMessageMacroAndCourtesySections and checks three results: the stored
 * config values, the modified flags and the exact log text. A test starts from a text in which
 * nothing is wrong, changes a few keys, and only then builds the DatLoadFixture, because the
 * fixture is given the finished text. Config options that steer the load, such as HasRTC, are set
 * between building the fixture and calling the loader. Two parameterised suites vary one key at a
 * time, while the plain tests cover how many macros are read, where each key lands and the order
 * of entries.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "model/DatKeys.h"
#include "model/DatSections.h"
#include "support/DatItems.h"
#include "support/DatLoadFixture.h"
#include "support/DatText.h"

namespace qm740 {
namespace {

using testing::DatLoadFixture;
using testing::DatText;
using testing::ErrorLogEntry;
using testing::Item;

// The order matters to the mapping test, which derives a value from each name's position. Tones
// come in pairs per segment: P1Tone1 and P1Tone2 belong to segment 1, P1Tone7 and P1Tone8 to
// segment 4.
constexpr std::array<const char*, 16> kCourtesyNames = {
    "P1Delay1", "P1Delay2", "P1Delay3", "P1Delay4", "P1Dur1",  "P1Dur2",  "P1Dur3",  "P1Dur4",
    "P1Tone1",  "P1Tone2",  "P1Tone3",  "P1Tone4",  "P1Tone5", "P1Tone6", "P1Tone7", "P1Tone8"};

// A file every key of which loads without an entry: message macros 1 to
// `messages` and all ten courtesy tones.
DatText ValidFile(std::size_t messages = 40) {
    DatText dat;
    // Keys count from 1, as do the indexes used on the config arrays. The default of 40 covers
    // what is read without the clock option; pass 70 to fill the upper macros too.
    for (std::size_t n = 1; n <= messages; ++n)
        dat.Set("MessageMacros", DatKeyName("MessageMacro", n), "NONE STORED");
    // Ten tones with 16 keys each make 160 entries. "100" is within both the delay limit of 1000
    // and the tone limit of 3500, so one value serves all names.
    for (std::size_t n = 1; n <= 10; ++n)
        for (const char* name : kCourtesyNames) dat.Set("Courtesy", DatKeyName(name, n), "100");
    return dat;
}

struct MessageCase {
    const char* what;
    std::optional<std::string> value;  // nullopt: no key in the file
    std::string stored;
    // An empty string and nullopt differ here: "" expects an entry that reports an empty value, as
    // for a missing key, while nullopt expects no entry at all.
    std::optional<std::string> logged;  // line 2's value, when an entry is expected
    // GoogleTest finds this friend by argument lookup and prints the case name in failures instead
    // of the raw bytes of the struct.
    friend void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.what; }
};

class MessageMacroLoad : public ::testing::TestWithParam<MessageCase> {};

// Only macro 5 differs from the valid file, so the flag and the log can be traced to that one key.
TEST_P(MessageMacroLoad, StoresNormalisedTextOrDefaultsWithEntry) {
    const MessageCase& c = GetParam();
    DatText dat = ValidFile();
    dat.SetOrRemove("MessageMacros", "MessageMacro(5)", c.value);
    DatLoadFixture f(dat.Text());

    LoadMessageMacroAndCourtesySections(*f.load);

    EXPECT_EQ(f.config.MessageMacro[5], c.stored);
    // In these cases the section flag goes up exactly when an entry is written. Tidying the text,
    // as from "good  morning   net" to "GOOD MORNING NET", does not raise it.
    EXPECT_EQ(f.config.MessageMacrosModified, c.logged.has_value());
    // The flag of the single macro stays down even when its text was defaulted; the load reports
    // that through the section flag alone.
    EXPECT_FALSE(f.config.MessageMacroChanged[5]);
    EXPECT_FALSE(f.config.CourtesyModified);
    // The log shows the text after normalising, not as typed: "hello  wrold" is reported as 'HELLO
    // WROLD'.
    const std::string expectedLog =
        c.logged ? ErrorLogEntry("Message: Number 5 not valid -- DAT item: MessageMacro(5)\r\n"
                                 "Value received is '" + *c.logged + "'\r\n"
                                 "Value has been defaulted to NONE STORED")
                 : "";
    // Comparing the whole log also catches an extra entry from some other key.
    EXPECT_EQ(f.LogText(), expectedLog);
}

// The cases sit on both sides of each limit: nine words are kept and ten refused, DVR19 is kept
// and DVR20 refused. One unknown word discards the whole message. The lambda turns the case name
// into the test name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageMacroLoad,
    ::testing::Values(
        MessageCase{"missing", std::nullopt, "NONE STORED", ""},
        MessageCase{"lowerCaseDoubleBlanks", "good  morning   net", "GOOD MORNING NET", std::nullopt},
        MessageCase{"noneStoredAnyCase", "none  stored", "NONE STORED", std::nullopt},
        MessageCase{"nineWords", "one two three four five six seven eight nine",
                    "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE", std::nullopt},
        MessageCase{"tenWords", "one two three four five six seven eight nine  ten", "NONE STORED",
                    "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT NINE TEN"},
        MessageCase{"lastRecorderTrack", "DVR19", "DVR19", std::nullopt},
        MessageCase{"recorderTrackTwenty", "hello dvr20", "NONE STORED", "HELLO DVR20"},
        MessageCase{"unknownWord", "hello  wrold", "NONE STORED", "HELLO WROLD"}),
    [](const auto& info) { return std::string(info.param.what); });

// Macro 41 holds text that would be refused if it were read, and 70 holds text that would be
// accepted. Both staying empty with no entry shows that reading stops at 40.
TEST(MessageMacroLoadCount, WithoutClockOptionReadsFortyAndLeavesTheRestEmpty) {
    DatText dat = ValidFile();
    dat.Set("MessageMacros", "MessageMacro(41)", "not a word");
    dat.Set("MessageMacros", "MessageMacro(70)", "HELLO");
    DatLoadFixture f(dat.Text());
    // Must be set before the load, which chooses the number of macros by it.
    f.config.HasRTC = false;

    LoadMessageMacroAndCourtesySections(*f.load);

    EXPECT_EQ(f.config.MessageMacro[40], "NONE STORED");
    EXPECT_EQ(f.config.MessageMacro[41], "");
    EXPECT_EQ(f.config.MessageMacro[70], "");
    EXPECT_FALSE(f.config.MessageMacrosModified);
    EXPECT_EQ(f.LogEntries(), 0);
}

// The file has macros 1 to 40 and 42, so 41 and 43 to 70 are missing. Unlike a missing macro 5,
// which gets an entry, these are filled with the default and no entry.
TEST(MessageMacroLoadCount, WithClockOptionFillsMissingUpperMacrosSilently) {
    DatText dat = ValidFile();
    dat.Set("MessageMacros", "MessageMacro(42)", "hello");
    DatLoadFixture f(dat.Text());
    f.config.HasRTC = true;

    LoadMessageMacroAndCourtesySections(*f.load);

    EXPECT_EQ(f.config.MessageMacro[41], "NONE STORED");
    EXPECT_EQ(f.config.MessageMacro[42], "HELLO");
    EXPECT_EQ(f.config.MessageMacro[70], "NONE STORED");
    // The one place here where the flag is raised with an empty log: filling in missing upper
    // macros counts as a change.
    EXPECT_TRUE(f.config.MessageMacrosModified);
    EXPECT_EQ(f.LogEntries(), 0);
}

TEST(MessageMacroLoadCount, WithClockOptionAnUpperMacroThatIsThereIsStillChecked) {
    // All 70 macros are present, so the bad macro 63 is the only source of an entry.
    DatText dat = ValidFile(70);
    dat.Set("MessageMacros", "MessageMacro(63)", "hello xyzzy");
    DatLoadFixture f(dat.Text());
    f.config.HasRTC = true;

    LoadMessageMacroAndCourtesySections(*f.load);

    EXPECT_EQ(f.config.MessageMacro[63], "NONE STORED");
    EXPECT_EQ(f.LogText(), ErrorLogEntry("Message: Number 63 not valid -- DAT item: MessageMacro(63)\r\n"
                                         "Value received is 'HELLO XYZZY'\r\n"
                                         "Value has been defaulted to NONE STORED"));
}

struct CourtesyCase {
    const char* what;
    // Must have the form Name(n), because the test takes the name and the index from it.
    std::string key;
    std::optional<std::string> value;  // nullopt: no key in the file
    std::string stored;
    std::optional<std::string> entry;  // the whole message, when one is expected
    friend void PrintTo(const CourtesyCase& c, std::ostream* os) { *os << c.what; }
};

class CourtesyLoad : public ::testing::TestWithParam<CourtesyCase> {};

// Checks that a bad courtesy key raises only the courtesy flag and leaves the macro flag alone.
TEST_P(CourtesyLoad, StoresPlainNumberOrDefaultsWithEntry) {
    const CourtesyCase& c = GetParam();
    DatText dat = ValidFile();
    dat.SetOrRemove("Courtesy", c.key, c.value);
    DatLoadFixture f(dat.Text());

    LoadMessageMacroAndCourtesySections(*f.load);

    // Splits the key at the bracket: "P1Tone4(10)" gives the name "P1Tone4", and std::stoul reads
    // "10)" up to the bracket as 10. A key without a bracket would make std::stoul throw.
    const auto open = c.key.find('(');
    const std::string name = c.key.substr(0, open);
    const std::size_t index = std::stoul(c.key.substr(open + 1));
    EXPECT_EQ(Item(f.config, name, index), c.stored);
    EXPECT_EQ(f.config.CourtesyModified, c.entry.has_value());
    EXPECT_FALSE(f.config.MessageMacrosModified);
    EXPECT_EQ(f.LogText(), c.entry ? ErrorLogEntry(*c.entry) : "");
}

// Delays are accepted up to 1000 and tones up to 3500; one more gives the default, 250 for delays
// and durations and 0 for tones. The entry puts the default in quotes for P1Tone5 and P1Tone8 but
// not for P1Tone1 and P1Tone4, and the expected texts keep that difference.
INSTANTIATE_TEST_SUITE_P(
    Cases, CourtesyLoad,
    ::testing::Values(
        CourtesyCase{"leadingZeroDropped", "P1Delay1(1)", "0250", "250", std::nullopt},
        CourtesyCase{"noneBecomesZero", "P1Dur3(7)", "NONE", "0", std::nullopt},
        CourtesyCase{"delayAtLimit", "P1Delay4(2)", "1000", "1000", std::nullopt},
        CourtesyCase{"delayOverLimit", "P1Delay2(3)", "1001", "250",
                     "Courtesy Tones: Port 1: Courtesy Tone 3: Segment 2: Delay to This Segment not valid -- DAT "
                     "item: P1Delay2(3)\r\nValue received is '1001'\r\nValue has been defaulted to 250"},
        CourtesyCase{"negative", "P1Dur4(2)", "-5", "250",
                     "Courtesy Tones: Port 1: Courtesy Tone 2: Segment 4: Duration not valid -- DAT item: "
                     "P1Dur4(2)\r\nValue received is '-5'\r\nValue has been defaulted to 250"},
        CourtesyCase{"fraction", "P1Dur1(1)", "2.5", "250",
                     "Courtesy Tones: Port 1: Courtesy Tone 1: Segment 1: Duration not valid -- DAT item: "
                     "P1Dur1(1)\r\nValue received is '2.5'\r\nValue has been defaulted to 250"},
        CourtesyCase{"missing", "P1Delay3(9)", std::nullopt, "250",
                     "Courtesy Tones: Port 1: Courtesy Tone 9: Segment 3: Delay to This Segment not valid -- DAT "
                     "item: P1Delay3(9)\r\nValue received is ''\r\nValue has been defaulted to 250"},
        CourtesyCase{"toneAtLimit", "P1Tone7(4)", "3500", "3500", std::nullopt},
        CourtesyCase{"segmentTwoToneUnquoted", "P1Tone4(10)", "3501", "0",
                     "Courtesy Tones: Port 1: Courtesy Tone 10: Segment 2: Tone 2 not valid -- DAT item: "
                     "P1Tone4(10)\r\nValue received is '3501'\r\nValue has been defaulted to 0"},
        CourtesyCase{"segmentOneToneUnquoted", "P1Tone1(6)", "x", "0",
                     "Courtesy Tones: Port 1: Courtesy Tone 6: Segment 1: Tone 1 not valid -- DAT item: "
                     "P1Tone1(6)\r\nValue received is 'x'\r\nValue has been defaulted to 0"},
        CourtesyCase{"segmentThreeToneQuoted", "P1Tone5(1)", "3501", "0",
                     "Courtesy Tones: Port 1: Courtesy Tone 1: Segment 3: Tone 1 not valid -- DAT item: "
                     "P1Tone5(1)\r\nValue received is '3501'\r\nValue has been defaulted to '0'"},
        CourtesyCase{"segmentFourToneQuoted", "P1Tone8(10)", "", "0",
                     "Courtesy Tones: Port 1: Courtesy Tone 10: Segment 4: Tone 2 not valid -- DAT item: "
                     "P1Tone8(10)\r\nValue received is ''\r\nValue has been defaulted to '0'"}),
    [](const auto& info) { return std::string(info.param.what); });

// Every key must land in its own model value: a file whose 160 values all
// differ shows a key read into the wrong array or tone.
TEST(CourtesyLoadMapping, EveryKeyLandsInItsOwnValue) {
    DatText dat = ValidFile();
    // The step of 20 exceeds the 16 names, so no two values meet: tone 1 uses 20 to 35, tone 2
    // uses 40 to 55, and the last value is 10 * 20 + 15 = 215, still within the limits.
    for (std::size_t n = 1; n <= 10; ++n)
        for (std::size_t k = 0; k < kCourtesyNames.size(); ++k)
            dat.Set("Courtesy", DatKeyName(kCourtesyNames[k], n), std::to_string(n * 20 + k));
    DatLoadFixture f(dat.Text());

    LoadMessageMacroAndCourtesySections(*f.load);

    for (std::size_t n = 1; n <= 10; ++n)
        for (std::size_t k = 0; k < kCourtesyNames.size(); ++k)
            EXPECT_EQ(Item(f.config, kCourtesyNames[k], n), std::to_string(n * 20 + k))
                << kCourtesyNames[k] << "(" << n << ")";
    EXPECT_EQ(f.LogEntries(), 0);
}

// The log follows the loader's order, not the order of the Set calls: macros first, then tone by
// tone. P1Tone8(1) therefore comes before P1Delay1(2), although it is set after it.
TEST(CourtesyLoadMapping, EntriesFollowTheReadingOrderAndTheLoadGoesOn) {
    DatText dat = ValidFile();
    dat.Remove("MessageMacros", "MessageMacro(40)");
    dat.Set("Courtesy", "P1Delay1(2)", "bad");
    dat.Set("Courtesy", "P1Tone8(1)", "bad");
    dat.Set("Courtesy", "P1Tone1(2)", "0040");
    DatLoadFixture f(dat.Text());

    LoadMessageMacroAndCourtesySections(*f.load);

    // A good key of the same tone is still tidied from "0040" to "40" although other keys were
    // bad.
    EXPECT_EQ(f.config.P1Tone1[2], "40");
    EXPECT_EQ(f.LogText(),
              ErrorLogEntry("Message: Number 40 not valid -- DAT item: MessageMacro(40)\r\n"
                            "Value received is ''\r\nValue has been defaulted to NONE STORED") +
                  ErrorLogEntry("Courtesy Tones: Port 1: Courtesy Tone 1: Segment 4: Tone 2 not valid -- DAT item: "
                                "P1Tone8(1)\r\nValue received is 'bad'\r\nValue has been defaulted to '0'") +
                  ErrorLogEntry("Courtesy Tones: Port 1: Courtesy Tone 2: Segment 1: Delay to This Segment not "
                                "valid -- DAT item: P1Delay1(2)\r\nValue received is 'bad'\r\n"
                                "Value has been defaulted to 250"));
}

}  // namespace
}  // namespace qm740
