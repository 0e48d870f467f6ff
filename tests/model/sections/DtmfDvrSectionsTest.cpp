/*
 * Checks LoadDtmfSection and LoadDvrSection, which treat their input in opposite ways: the first
 * reformats, validates, defaults and logs, while the second takes over what it finds and turns
 * missing keys into "0". Both depend on settings already in the configuration, HasRTC for the
 * number of DTMF memories and ISDSelect for the number of recorder rows, so a test sets these on
 * the fixture before it calls the loader. The DTMF tests change single keys of the file from
 * ValidDtmf, and the DVR tests write their own tables.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "model/DatKeys.h"
#include "model/DatSections.h"
#include "support/DatLoadFixture.h"
#include "support/DatText.h"

namespace qm740 {
namespace {

using testing::DatLoadFixture;
using testing::DatText;
using testing::ErrorLogEntry;

// Memories 1 to `memories` stored empty and both parameters valid: a file
// that loads without entries or flags.
DatText ValidDtmf(std::size_t memories = 20) {
    DatText dat;
    // The memories are written out because a missing one, though it ends up with the same text,
    // sets DTMFModified. The default of 20 matches what is read without the clock option.
    for (std::size_t n = 1; n <= memories; ++n) dat.Set("DTMF", DatKeyName("DTMF", n), "NONE STORED");
    // The two parameters get different values so that a mix-up between them shows.
    dat.Set("DTMF", "DTMFDur", "60");
    dat.Set("DTMF", "DTMFDelay", "70");
    return dat;
}

// The flag and the log entry are separate expectations because they can differ: a missing memory
// is defaulted and sets the flag, but leaves no entry.
struct DvrMemoryCase {
    const char* what;
    std::optional<std::string> value;  // nullopt: no key in the file
    std::string stored;
    bool sectionFlag;
    // This is the value after spacing, not as in the file: "12ab" is logged as '1 2 a b'.
    std::optional<std::string> logged;  // line 2's value, when an entry is expected
    friend void PrintTo(const DvrMemoryCase& c, std::ostream* os) { *os << c.what; }
};

class DtmfMemoryLoad : public ::testing::TestWithParam<DvrMemoryCase> {};

TEST_P(DtmfMemoryLoad, SpacesOutDigitsOrDefaultsWithEntry) {
    const DvrMemoryCase& c = GetParam();
    DatText dat = ValidDtmf();
    // Must come before the fixture is built from the text. An empty optional takes the key out,
    // which gives the missing-key case.
    dat.SetOrRemove("DTMF", "DTMF(7)", c.value);
    DatLoadFixture f(dat.Text());

    LoadDtmfSection(*f.load);

    EXPECT_EQ(f.config.DTMF[7], c.stored);
    EXPECT_EQ(f.config.DTMFModified, c.sectionFlag);
    // A correction by the loader marks the section only; the mark of the single memory stays
    // clear.
    EXPECT_FALSE(f.config.DTMFChanged[7]);
    EXPECT_EQ(f.LogText(), c.logged ? ErrorLogEntry("DTMF: Message 7 not valid -- DAT item: DTMF(7)\r\n"
                                                    "Value received is '" + *c.logged + "'\r\n"
                                                    "Value has been defaulted to NONE STORED")
                                    : "");
}

// Blanks in the file do not count: "1  2 *#" is reduced to its characters and written with one
// blank between them, "1 2 * #". Ten characters are the limit and eleven fail. "NONE STORED" is
// recognised only in capitals; in lower case it is taken for digits, spaced out and rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, DtmfMemoryLoad,
    ::testing::Values(
        DvrMemoryCase{"missingIsSilent", std::nullopt, "NONE STORED", true, std::nullopt},
        DvrMemoryCase{"noneStoredKept", "NONE STORED", "NONE STORED", false, std::nullopt},
        DvrMemoryCase{"runTogether", "12AB", "1 2 A B", false, std::nullopt},
        DvrMemoryCase{"unevenBlanks", "1  2 *#", "1 2 * #", false, std::nullopt},
        DvrMemoryCase{"tenDigits", "1234567890", "1 2 3 4 5 6 7 8 9 0", false, std::nullopt},
        DvrMemoryCase{"elevenDigits", "12345678901", "NONE STORED", true, "1 2 3 4 5 6 7 8 9 0 1"},
        DvrMemoryCase{"lowerCaseLetters", "12ab", "NONE STORED", true, "1 2 a b"},
        DvrMemoryCase{"notADtmfCharacter", "1E", "NONE STORED", true, "1 E"},
        DvrMemoryCase{"noneStoredLowerCase", "none stored", "NONE STORED", true, "n o n e s t o r e d"}),
    [](const auto& info) { return std::string(info.param.what); });

// Memory 21 holds a valid value and memory 50 a bad one, yet both stay empty and nothing is
// logged, so reading ends at 20 and later keys are not even checked.
TEST(DtmfMemoryCount, WithoutClockOptionReadsTwentyAndLeavesTheRestEmpty) {
    DatText dat = ValidDtmf();
    dat.Set("DTMF", "DTMF(20)", "99");
    dat.Set("DTMF", "DTMF(21)", "12");
    dat.Set("DTMF", "DTMF(50)", "bad");
    DatLoadFixture f(dat.Text());
    f.config.HasRTC = false;

    LoadDtmfSection(*f.load);

    EXPECT_EQ(f.config.DTMF[20], "9 9");
    EXPECT_EQ(f.config.DTMF[21], "");
    EXPECT_EQ(f.config.DTMF[50], "");
    EXPECT_FALSE(f.config.DTMFModified);
    EXPECT_EQ(f.LogEntries(), 0);
}

// ValidDtmf writes only 20 memories, so 21 to 48 are missing here and take their default silently.
// That is why the full log consists of the single entry for memory 49.
TEST(DtmfMemoryCount, WithClockOptionReadsFifty) {
    DatText dat = ValidDtmf();
    dat.Set("DTMF", "DTMF(50)", "#0");
    dat.Set("DTMF", "DTMF(49)", "x");
    DatLoadFixture f(dat.Text());
    f.config.HasRTC = true;

    LoadDtmfSection(*f.load);

    EXPECT_EQ(f.config.DTMF[21], "NONE STORED");
    EXPECT_EQ(f.config.DTMF[50], "# 0");
    EXPECT_EQ(f.config.DTMF[49], "NONE STORED");
    EXPECT_EQ(f.LogText(), ErrorLogEntry("DTMF: Message 49 not valid -- DAT item: DTMF(49)\r\n"
                                         "Value received is 'x'\r\nValue has been defaulted to NONE STORED"));
}

struct DvrParameterCase {
    const char* what;
    std::string key;
    std::optional<std::string> value;  // nullopt: no key in the file
    std::string stored;
    std::optional<std::string> entry;  // the whole message, when one is expected
    friend void PrintTo(const DvrParameterCase& c, std::ostream* os) { *os << c.what; }
};

class DtmfParameterLoad : public ::testing::TestWithParam<DvrParameterCase> {};

TEST_P(DtmfParameterLoad, OnlyTheParameterReadTakesItsValueOrDefault) {
    const DvrParameterCase& c = GetParam();
    DatText dat = ValidDtmf();
    dat.SetOrRemove("DTMF", c.key, c.value);
    DatLoadFixture f(dat.Text());

    LoadDtmfSection(*f.load);

    // Picks the field the case is about. The other one must still hold its value from ValidDtmf,
    // "70" for the delay or "60" for the duration.
    const bool duration = c.key == "DTMFDur";
    EXPECT_EQ(duration ? f.config.DTMFDur : f.config.DTMFDelay, c.stored);
    EXPECT_EQ(duration ? f.config.DTMFDelay : f.config.DTMFDur, duration ? "70" : "60") << "the other parameter";
    // Here flag and entry go together: a missing parameter becomes "1" with neither, unlike a
    // missing memory, which sets the flag.
    EXPECT_EQ(f.config.DTMFModified, c.entry.has_value());
    EXPECT_FALSE(f.config.DTMFDurChanged);
    EXPECT_FALSE(f.config.DTMFDelayChanged);
    EXPECT_EQ(f.LogText(), c.entry ? ErrorLogEntry(*c.entry) : "");
}

// There are two fallbacks: "1" for a missing key and "100" for a value that fails the check. The
// limits are tested from both sides, with 1 and 255 kept and 0 and 256 replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, DtmfParameterLoad,
    ::testing::Values(
        DvrParameterCase{"durationMissingIsOne", "DTMFDur", std::nullopt, "1", std::nullopt},
        DvrParameterCase{"delayMissingIsOne", "DTMFDelay", std::nullopt, "1", std::nullopt},
        DvrParameterCase{"durationLowest", "DTMFDur", "1", "1", std::nullopt},
        DvrParameterCase{"delayHighest", "DTMFDelay", "255", "255", std::nullopt},
        DvrParameterCase{"durationZero", "DTMFDur", "0", "100",
                      "DTMF: DTMF Parameters: Duration not valid -- DAT item: DTMFDur\r\n"
                      "Value received is '0'\r\nValue has been defaulted to 100"},
        DvrParameterCase{"delayTooHigh", "DTMFDelay", "256", "100",
                      "DTMF: DTMF Parameters: Delay not valid -- DAT item: DTMFDelay\r\n"
                      "Value received is '256'\r\nValue has been defaulted to 100"},
        DvrParameterCase{"delayNotANumber", "DTMFDelay", "fast", "100",
                      "DTMF: DTMF Parameters: Delay not valid -- DAT item: DTMFDelay\r\n"
                      "Value received is 'fast'\r\nValue has been defaulted to 100"}),
    [](const auto& info) { return std::string(info.param.what); });

// The recorder tables are carried through as the download wrote them.
TEST(DvrLoad, ReadsEveryTableUncheckedAndMissingKeysAsZero) {
    // The tables use separate number ranges, 501 to 564, 101 to 120 and 201 to 220, so a value
    // read into the wrong table cannot match.
    DatText dat;
    for (std::size_t row = 1; row <= 64; ++row) dat.Set("DVR", DatKeyName("DVRSeconds", row), std::to_string(row + 500));
    dat.Remove("DVR", "DVRSeconds(17)");
    dat.Set("DVR", "DVRSeconds(18)", "abc");
    for (std::size_t track = 1; track <= 20; ++track) {
        dat.Set("DVR", DatKeyName("DVRTracks", track), std::to_string(track + 100));
        dat.Set("DVR", DatKeyName("DVRRowsUsed", track), std::to_string(track + 200));
    }
    dat.Remove("DVR", "DVRRowsUsed(20)");
    DatLoadFixture f(dat.Text());
    // With "0" only rows 1 to 64 are read, which is the number written above.
    f.config.ISDSelect = "0";

    LoadDvrSection(*f.load);

    for (std::size_t row = 1; row <= 64; ++row) {
        if (row == 17 || row == 18) continue;
        EXPECT_EQ(f.config.DVRSeconds[row], std::to_string(row + 500)) << "row " << row;
    }
    EXPECT_EQ(f.config.DVRSeconds[17], "0");
    EXPECT_EQ(f.config.DVRSeconds[18], "abc");
    // Stops at 19 because DVRRowsUsed(20) was removed; track 20 is checked by itself below.
    for (std::size_t track = 1; track <= 19; ++track) {
        EXPECT_EQ(f.config.DVRTracks[track], std::to_string(track + 100));
        EXPECT_EQ(f.config.DVRRowsUsed[track], std::to_string(track + 200));
    }
    EXPECT_EQ(f.config.DVRTracks[20], "120");
    EXPECT_EQ(f.config.DVRRowsUsed[20], "0");
    EXPECT_EQ(f.LogEntries(), 0);
}

struct RowCountCase {
    const char* what;
    std::string isdSelect;
    std::string row65;  // the value row 65 must hold after the load
    friend void PrintTo(const RowCountCase& c, std::ostream* os) { *os << c.what; }
};

class DvrRowCount : public ::testing::TestWithParam<RowCountCase> {};

// Rows the file's setting does not use must not keep what the previous
// file loaded into them: clearing the model leaves the recorder tables alone.
TEST_P(DvrRowCount, RowsBeyondTheCountAreZeroedNotLeftFromThePreviousFile) {
    const RowCountCase& c = GetParam();
    DatText dat;
    dat.Set("DVR", "DVRSeconds(64)", "64");
    dat.Set("DVR", "DVRSeconds(65)", "65");
    dat.Set("DVR", "DVRSeconds(128)", "128");
    DatLoadFixture f(dat.Text());
    // Fills the rows with a value that is not in the file, so a row the loader skips without
    // clearing would still show "777".
    f.config.DVRSeconds.Fill("777");  // what an earlier load left
    f.config.ISDSelect = c.isdSelect;

    LoadDvrSection(*f.load);

    EXPECT_EQ(f.config.DVRSeconds[64], "64");
    EXPECT_EQ(f.config.DVRSeconds[65], c.row65);
    // Row 128 follows row 65: either both are read or both are zeroed.
    EXPECT_EQ(f.config.DVRSeconds[128], c.row65 == "0" ? "0" : "128");
    EXPECT_EQ(f.config.DVRSeconds[100], "0");  // no key: read as zero, or not read and zeroed
}

// Only the exact text "1" selects 128 rows. An empty setting or "01" counts as the standard 64, so
// the comparison is by text and not by number.
INSTANTIATE_TEST_SUITE_P(Cases, DvrRowCount,
                         ::testing::Values(RowCountCase{"extendedRecorder", "1", "65"},
                                           RowCountCase{"standardRecorder", "0", "0"},
                                           RowCountCase{"blankSetting", "", "0"},
                                           RowCountCase{"paddedSettingIsNotOne", "01", "0"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace qm740
