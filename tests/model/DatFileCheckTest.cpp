/*
 * Tests WhyNotADatFile, which returns an empty optional for a file that may go on to the load and
 * a reason for one that cannot be a dat file. A table of small contents covers the header rules,
 * with each case written to a temporary file first. The last test ties the list of known sections
 * to those found in the sample file.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/DatFileCheck.h"
#include "model/DatKeys.h"
#include "model/IniDocument.h"
#include "support/FakePlatform.h"
#include "support/TestData.h"

namespace qm740 {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. An empty why means the file is accepted.
struct CheckCase {
    const char* name;
    // A std::string and not a C string, since the binary case contains zero bytes.
    std::string bytes;
    std::optional<NotADatFile> why;
};
// GoogleTest finds this through the argument's namespace and prints the case name in place of the
// raw bytes, so it has to stay in the same namespace as CheckCase.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class DatFileCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DatFileCheckTest, TellsADatFileFromOneThatCannotBe) {
    TempFolder folder;
    const std::string path = folder.File("file.dat");
    WriteFileBytes(path, GetParam().bytes);
    EXPECT_EQ(WhyNotADatFile(path), GetParam().why);
}

constexpr auto kNoSection = NotADatFile::NoDatSection;

// One known header is enough, but it must begin its line, be closed and match the whole name:
// "Timer" and "VersionS" both fail. The binary case has a valid [Version] header, yet its zero
// bytes decide the result. Its length of 13 is 11 characters of header line plus two zeros;
// without it the string would end at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Files, DatFileCheckTest,
    ::testing::Values(
        // Nothing in it: a fresh configuration.
        CheckCase{"Empty", "", std::nullopt},
        CheckCase{"BlankLines", "\r\n  \r\n\t\n", std::nullopt},
        // Headers as the INI layer reads them: any case, blanks around and inside.
        CheckCase{"Version", "[Version]\r\nFirmwareVersion=764\r\n", std::nullopt},
        CheckCase{"OneSectionLowerCase", "[timers]\r\nHangTime1(1)=5\r\n", std::nullopt},
        CheckCase{"HeaderWithBlanks", " \t[ DVR ]  \r\n", std::nullopt},
        CheckCase{"LastSectionOfTheTable", "[Unlock]\r\n", std::nullopt},
        CheckCase{"KnownAfterUnknown", "Notes on the site\r\n[Mine]\r\nA=1\r\n[Courtesy]\r\n", std::nullopt},
        CheckCase{"ByteOrderMark", "\xEF\xBB\xBF[Version]\r\n", std::nullopt},
        CheckCase{"LoneCrLineEnds", "Some notes\r[Scheduler]\rDOW(1)=1\r", std::nullopt},
        // Text, but no dat section in it.
        CheckCase{"Prose", "Dear operator,\r\nthe repeater on the hill needs a new fan.\r\n", kNoSection},
        CheckCase{"KeysWithoutSection", "HangTime1(1)=5\r\nFanTime=10\r\n", kNoSection},
        CheckCase{"OtherProgramsSections", "[Main]\r\nLastQMFile(1)=a.dat\r\n[Ports]\r\nCOM1=/dev/ttyS0\r\n",
                  kNoSection},
        CheckCase{"NameNotQuiteASection", "[Timer]\r\n[VersionS]\r\n", kNoSection},
        CheckCase{"UnclosedHeader", "[Timers\r\nHangTime1(1)=5\r\n", kNoSection},
        CheckCase{"HeaderInsideALine", "see [Timers] below\r\n", kNoSection},
        CheckCase{"CommentOnly", "; [Timers]\r\n", kNoSection},
        // Not text at all.
        CheckCase{"Binary", std::string("[Version]\r\n\0\0", 13), NotADatFile::NotText}),
    [](const auto& info) { return std::string(info.param.name); });

// An absent file gives the same result as an acceptable one, so an empty optional does not prove
// that the file exists.
TEST(DatFileCheck, MissingFileIsLeftToTheLoad) {
    TempFolder folder;
    EXPECT_EQ(WhyNotADatFile(folder.File("missing.dat")), std::nullopt);
}

// The list is every section the writer writes, no more: those of the
// sample, which the writer wrote. Each of them alone makes a dat file.
TEST(DatFileCheck, EverySectionTheWriterWritesMakesADatFile) {
    std::vector<std::string> written;
    ForEachIniLine(ReadFileBytes(TestDataPath("../../examples/sample.dat")), [&written](std::string_view line) {
        // For "[Unlock]" the bracket is found at 7, so six characters from position 1 give
        // "Unlock". The names are copied into strings because the file's bytes are gone once this
        // statement ends.
        if (line.starts_with('[')) written.emplace_back(line.substr(1, line.find(']') - 1));
    });
    const auto names = DatSectionNames();
    // Comparing vectors checks the order as well as the names, so the list has to follow the order
    // of sections in the sample.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), written);

    TempFolder folder;
    const std::string path = folder.File("one.dat");
    for (const std::string& name : written) {
        // The note ahead of the header shows that the search continues past text that belongs to
        // no section.
        WriteFileBytes(path, "A note\r\n[" + name + "]\r\n");
        EXPECT_EQ(WhyNotADatFile(path), std::nullopt) << name;
    }
}

}  // namespace
}  // namespace qm740
