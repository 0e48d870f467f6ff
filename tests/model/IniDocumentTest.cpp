/*
 * Pins down how settings text in INI form is parsed, read, changed and written back. The
 * table-driven tests put exact bytes into a file, call ReadSetting or WriteSetting, and compare
 * the value or the whole file byte for byte, so line ends and untouched lines count too. Other
 * tests work on an IniDocument in memory through Parse, Set, Remove, Get and Serialize, and the
 * rest cover failed reads and writes, the check for text and the small file helpers. Tests share
 * no state: where one needs a file, it puts it into a TempFolder of its own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "model/IniDocument.h"
#include "model/Settings.h"
#include "support/FakePlatform.h"

namespace qm740 {
namespace {

using testing::ReadFileBytes;
using testing::TempFolder;
using testing::WriteFileBytes;

// One row of the read table. An empty expected value can mean a missing key, a missing section or
// a value that reads as empty, since ReadSetting returns the same for all three.
struct ReadCase {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    std::string expected;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ReadCase. Without it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, ReadsAsTheProfileFilesDo) {
    const ReadCase& c = GetParam();
    TempFolder folder;
    const auto path = folder.File("a.ini");
    WriteFileBytes(path, c.file);
    EXPECT_EQ(ReadSetting(c.section, c.key, path), c.expected);
}

// The rows fix the order in which a value is cleaned: outer blanks go first, then one matching
// pair of quotes, then comes the comparison with Default, then a last trim. So a quoted Default
// reads as empty, while a quoted Default with blanks inside the quotes differs at the comparison
// and comes out as Default. A lookup stays in the first section of a name: with B=1 in the first
// [T] and A=2 in a second one, asking for A gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, IniRead,
    ::testing::Values(
        ReadCase{"plain", "[Timers]\r\nFanTime=30\r\n", "Timers", "FanTime", "30"},
        ReadCase{"section and key any case", "[TIMERS]\r\nfantime=30\r\n", "timers", "FANTIME", "30"},
        ReadCase{"first key wins", "[T]\r\nA=1\r\nA=2\r\n", "T", "A", "1"},
        ReadCase{"first section wins", "[T]\r\nB=1\r\n[U]\r\n[T]\r\nA=2\r\n", "T", "A", ""},
        ReadCase{"trimmed", "[T]\r\n  A  =   x y   \r\n", "T", "A", "x y"},
        ReadCase{"double quotes removed, then trimmed", "[T]\r\nA=\" x \"\r\n", "T", "A", "x"},
        ReadCase{"quoted Default is empty", "[T]\r\nA=\"Default\"\r\n", "T", "A", ""},
        ReadCase{"Default is compared before the last trim", "[T]\r\nA=\" Default \"\r\n", "T", "A",
                 "Default"},
        ReadCase{"single quotes removed", "[T]\r\nA='x'\r\n", "T", "A", "x"},
        ReadCase{"one pair only", "[T]\r\nA=\"\"x\"\"\r\n", "T", "A", "\"x\""},
        ReadCase{"unmatched quote kept", "[T]\r\nA=\"x\r\n", "T", "A", "\"x"},
        ReadCase{"Default reads empty", "[T]\r\nA=Default\r\n", "T", "A", ""},
        ReadCase{"default in lower case kept", "[T]\r\nA=default\r\n", "T", "A", "default"},
        ReadCase{"LF line ends", "[T]\nA=1\nB=2\n", "T", "B", "2"},
        ReadCase{"lone CR line ends", "[T]\rA=1\rB=2\r", "T", "B", "2"},
        ReadCase{"CR CR LF line ends", "[T]\r\r\nA=1\r\r\n", "T", "A", "1"},
        ReadCase{"lone CR after the section header", "[T]\rA=1\r\n", "T", "A", "1"},
        ReadCase{"no final line end", "[T]\r\nA=1", "T", "A", "1"},
        ReadCase{"missing key", "[T]\r\nA=1\r\n", "T", "B", ""},
        ReadCase{"missing section", "[T]\r\nA=1\r\n", "U", "A", ""},
        ReadCase{"key before any section ignored", "A=1\r\n[T]\r\n", "T", "A", ""},
        ReadCase{"blanks around the section name", "  [ T ]  \r\nA=1\r\n", "T", "A", "1"},
        ReadCase{"indexed key", "[Macros]\r\nMacro(12)=1 2 3\r\n", "Macros", "Macro(12)", "1 2 3"},
        ReadCase{"equals sign inside the value", "[T]\r\nA=b=c\r\n", "T", "A", "b=c"},
        ReadCase{"odd lines ignored", "[T]\r\n; note\r\nrubbish\r\nA=1\r\n", "T", "A", "1"},
        ReadCase{"300 characters read whole", "[T]\r\nA=" + std::string(300, 'x') + "\r\n", "T", "A",
                 std::string(300, 'x')}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest accepts just letters, digits and underscores in these names and rejects
        // duplicates, so two rows must not differ in punctuation alone: "one pair only" becomes
        // one_pair_only. The cast matters because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// For the reader a file that does not exist is no error; it gives the same empty string as a
// missing key.
TEST(IniRead, MissingFileReadsEmpty) {
    TempFolder folder;
    EXPECT_EQ(ReadSetting("T", "A", folder.File("nothing.ini")), "");
}

// The second write goes round WriteSetting, so a copy of the file kept in memory would be stale.
// The value grows from one character to two, which changes the file size; the next test takes that
// hint away.
TEST(IniRead, SeesAChangeMadeBehindItsBack) {
    TempFolder folder;
    const auto path = folder.File("a.ini");
    WriteFileBytes(path, "[T]\r\nA=1\r\n");
    EXPECT_EQ(ReadSetting("T", "A", path), "1");
    WriteFileBytes(path, "[T]\r\nA=22\r\n");
    EXPECT_EQ(ReadSetting("T", "A", path), "22");
}

// A cache that trusts size and modification time would still answer 1 here, so the reader has to
// notice the change by some other means.
TEST(IniRead, SeesASameSizeChangeThatKeptTheModificationTime) {
    TempFolder folder;
    const auto path = folder.File("a.ini");
    WriteFileBytes(path, "[T]\r\nA=1\r\n");
    // Taken before the first read, so the time put back later is the very one that a cache could
    // have stored beside the value 1.
    const auto modified = std::filesystem::last_write_time(path);
    EXPECT_EQ(ReadSetting("T", "A", path), "1");
    // An editor (or a coarse clock) that leaves size and time as they were.
    WriteFileBytes(path, "[T]\r\nA=2\r\n");
    std::filesystem::last_write_time(path, modified);
    EXPECT_EQ(ReadSetting("T", "A", path), "2");
}

// One row of the write table. The marker <missing> in before means that no file exists, while an
// empty string means an existing file of no bytes. A value of nullopt asks for the key to be
// deleted, but an empty string keeps the key with nothing after the equals sign.
struct WriteCase {
    const char* name;
    std::string before;
    std::string section;
    std::string key;
    std::optional<std::string> value;
    std::string after;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, WritesAsTheProfileFilesDo) {
    const WriteCase& c = GetParam();
    TempFolder folder;
    const auto path = folder.File("a.ini");
    if (c.before != "<missing>") WriteFileBytes(path, c.before);
    // The view points into the row's own string, which outlives the call. A nullopt in the row
    // stays nullopt and so still means delete.
    std::optional<std::string_view> value;
    if (c.value) value = *c.value;
    ASSERT_TRUE(WriteSetting(c.section, c.key, value, path).ok);
    EXPECT_EQ(ReadFileBytes(path), c.after);
}

// A replaced key takes the caller's spelling, so writing a over A=1 gives a=9, while a section
// found in another case keeps its header. A new key goes after the last line of its section that
// is not blank: C=3 lands before the empty line that sets off [U]. The LF row shows that a rewrite
// turns all line ends into CR LF, not just that of the changed line.
INSTANTIATE_TEST_SUITE_P(
    Table, IniWrite,
    ::testing::Values(
        WriteCase{"new file", "<missing>", "T", "A", "1", "[T]\r\nA=1\r\n"},
        WriteCase{"replace in place", "[T]\r\nA=1\r\nB=2\r\n", "T", "a", "9", "[T]\r\na=9\r\nB=2\r\n"},
        WriteCase{"replace first of two", "[T]\r\nA=1\r\nA=2\r\n", "T", "A", "9", "[T]\r\nA=9\r\nA=2\r\n"},
        WriteCase{"append to a section that is not the last", "[T]\r\nA=1\r\n\r\n[U]\r\nB=2\r\n", "t", "C", "3",
                  "[T]\r\nA=1\r\nC=3\r\n\r\n[U]\r\nB=2\r\n"},
        WriteCase{"new section at the end", "[T]\r\nA=1\r\n", "U", "B", "2", "[T]\r\nA=1\r\n[U]\r\nB=2\r\n"},
        WriteCase{"delete with a null value", "[T]\r\nA=1\r\nB=2\r\n", "T", "A", std::nullopt, "[T]\r\nB=2\r\n"},
        WriteCase{"delete a missing key", "[T]\r\nA=1\r\n", "T", "Z", std::nullopt, "[T]\r\nA=1\r\n"},
        WriteCase{"empty value", "[T]\r\nA=1\r\n", "T", "A", "", "[T]\r\nA=\r\n"},
        WriteCase{"comments and odd lines kept", "; head\r\n[T]\r\n; note\r\nrubbish\r\nA=1\r\n", "T", "A", "2",
                  "; head\r\n[T]\r\n; note\r\nrubbish\r\nA=2\r\n"},
        WriteCase{"LF file comes back CR LF", "[T]\nA=1\n[U]\nB=2\n", "U", "B", "3", "[T]\r\nA=1\r\n[U]\r\nB=3\r\n"},
        WriteCase{"long value whole", "", "T", "A", std::string(400, 'w'), "[T]\r\nA=" + std::string(400, 'w') + "\r\n"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// A line break would end the value early and turn the rest into a line of its own: the first bad
// value would plant a second key B=2. A lone LF or CR is refused as well, because the reader ends
// lines at both.
TEST(IniWrite, RefusesALineBreakInAValue) {
    TempFolder folder;
    const auto path = folder.File("a.ini");
    WriteFileBytes(path, "[T]\r\nA=1\r\n");
    for (const char* bad : {"x\r\nB=2", "x\nB=2", "x\rB"}) {
        const auto result = WriteSetting("T", "A", std::string_view(bad), path);
        EXPECT_FALSE(result.ok) << bad;
        EXPECT_FALSE(result.error.empty());
    }
    // Checked after all three attempts, so it fails if one of them was reported as refused but
    // still touched the file.
    EXPECT_EQ(ReadFileBytes(path), "[T]\r\nA=1\r\n");
}

// The folder stays writable, so a writer that swaps in a new file by renaming would get past the
// file's own permissions. The refusal therefore has to be deliberate, and its message has to name
// the cause.
TEST(IniWrite, ReportsAReadOnlyFileAndLeavesIt) {
    TempFolder folder;
    const auto path = folder.File("a.ini");
    WriteFileBytes(path, "[T]\r\nA=1\r\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const auto result = WriteSetting("T", "A", std::string_view("2"), path);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("read-only"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(path), "[T]\r\nA=1\r\n");
}

// A write has to load the old content first in order to keep the other lines. If an unreadable
// file were taken for an empty one, the result would hold A=9 alone and B=2 would be lost.
TEST(IniWrite, RefusesAFileItCannotRead) {
    TempFolder folder;
    const auto path = folder.File("a.ini");
    WriteFileBytes(path, "[T]\r\nA=1\r\nB=2\r\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_write);
    // Root can read a file whatever its mode, so for such a user the situation cannot be set up.
    if (::access(path.c_str(), R_OK) == 0) GTEST_SKIP() << "this user reads any file";
    EXPECT_FALSE(WriteSetting("T", "A", std::string_view("9"), path).ok);
    // Read permission has to come back before the test itself can compare the bytes.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ReadFileBytes(path), "[T]\r\nA=1\r\nB=2\r\n");
}

// A writer that renamed a new file over the given path would replace the link with a plain file
// and leave real.ini as it was. The change has to land in the target, with the link still a link.
TEST(IniWrite, WritesThroughASymbolicLinkAndKeepsIt) {
    TempFolder folder;
    const auto real = folder.File("real.ini");
    const auto link = folder.File("link.ini");
    WriteFileBytes(real, "[T]\r\nA=1\r\n");
    // The relative target is resolved against the folder that holds the link, not against the
    // working directory of the test.
    std::filesystem::create_symlink("real.ini", link);
    ASSERT_TRUE(WriteSetting("T", "B", std::string_view("2"), link).ok);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(real), "[T]\r\nA=1\r\nB=2\r\n");
    EXPECT_EQ(ReadSetting("T", "B", link), "2");
}

// A missing file is created, as the first row of the write table shows, but missing folders are
// not: the write fails and leaves nothing at the path.
TEST(IniWrite, ReportsAMissingFolder) {
    TempFolder folder;
    const auto path = folder.File("no/such/folder/a.ini");
    EXPECT_FALSE(WriteSetting("T", "A", std::string_view("1"), path).ok);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The first write creates the file and the second rewrites one that exists, so both ways are
// covered. A leftover from either would be counted as a second entry beside a.ini.
TEST(IniWrite, LeavesNoTemporaryFileBehind) {
    TempFolder folder;
    const auto path = folder.File("a.ini");
    ASSERT_TRUE(WriteSetting("T", "A", std::string_view("1"), path).ok);
    ASSERT_TRUE(WriteSetting("T", "B", std::string_view("2"), path).ok);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// The input mixes LF and CR LF with stray lines, a header without its closing bracket, a line
// without a key and a last line without an end. The first pass may even out the line ends and add
// the last one, but the blanks in x = 1 stay, and [A] and [a] are not merged. From then on parsing
// and writing change nothing, so repeated saves do not drift.
TEST(IniDocument, SerializeIsStableAfterOneRoundTrip) {
    const std::string odd = "junk\n[A]\nx = 1 \n[a]\ny=2\r\n\n[B\n=q\n[B]\nk=v";
    const std::string once = IniDocument::Parse(odd).Serialize();
    EXPECT_EQ(IniDocument::Parse(once).Serialize(), once);
    EXPECT_EQ(once, "junk\r\n[A]\r\nx = 1 \r\n[a]\r\ny=2\r\n\r\n[B\r\n=q\r\n[B]\r\nk=v\r\n");
}

// VoiceID1(1) is eleven characters long, so the comparison takes in the index and its closing
// bracket. Case counts and so does the first column: voiceid1(1) and a line with a leading blank
// both fail, although ReadSetting would accept either spelling of a key.
TEST(FileHelpers, FileHasLineStartingComparesTheFirstElevenCharacters) {
    TempFolder folder;
    const auto path = folder.File("a.dat");
    WriteFileBytes(path, "[ID]\r\nVoiceID1(1)=HELLO\r\n");
    EXPECT_TRUE(FileHasLineStarting(path, "VoiceID1(1)"));
    EXPECT_FALSE(FileHasLineStarting(path, "VoiceID1(2)"));
    WriteFileBytes(path, "[ID]\r\nvoiceid1(1)=HELLO\r\n VoiceID1(1)=X\r\n");
    EXPECT_FALSE(FileHasLineStarting(path, "VoiceID1(1)"));
    EXPECT_FALSE(FileHasLineStarting(folder.File("missing.dat"), "VoiceID1(1)"));
}

// A read that fails part way (an I/O error; /proc/self/mem fails its first
// read for every user) is no empty file: a caller that rewrites the whole
// file would otherwise put an almost empty one in its place.
TEST(IniRead, ReadErrorIsNoEmptyFile) {
    TempFolder folder;
    const auto path = folder.File("a.ini");
    std::filesystem::create_symlink("/proc/self/mem", path);
    WriteResult failure;
    // A failed load gives a false result and fills in failure, from which the caller can pass on
    // both the message and the error number.
    EXPECT_FALSE(LoadIniFileForRewrite(path, failure));
    EXPECT_NE(failure.error.find("Cannot read"), std::string::npos);
    EXPECT_NE(failure.number, 0);  // the system's reason goes with it
}

// A line that holds just a space counts as blank, so D=4 goes straight after B=2 and before it.
// The empty line between A=1 and B=2 lies inside the section and stays where it is.
TEST(IniDocument, KeysGoBeforeTheBlankLinesThatEndASection) {
    IniDocument doc = IniDocument::Parse("[T]\r\nA=1\r\n\r\nB=2\r\n \r\n\r\n[U]\r\nC=3\r\n\r\n");
    doc.Set("T", "D", "4");
    doc.Set("U", "E", "5");
    EXPECT_EQ(doc.Serialize(), "[T]\r\nA=1\r\n\r\nB=2\r\nD=4\r\n \r\n\r\n[U]\r\nC=3\r\nE=5\r\n\r\n");
    // A removed last key leaves the blank line before it at the section's end.
    doc.Remove("T", "D");
    doc.Remove("T", "B");
    // With D and B gone, A=1 is the last line of [T] that is not blank, so F=6 follows it. Three
    // blank lines come after: the one that stood before B=2 and the two that already ended the
    // section.
    doc.Set("T", "F", "6");
    EXPECT_EQ(doc.Serialize(), "[T]\r\nA=1\r\nF=6\r\n\r\n \r\n\r\n[U]\r\nC=3\r\nE=5\r\n\r\n");
    EXPECT_EQ(doc.Get("T", "F"), "6");
    EXPECT_EQ(doc.Get("T", "A"), "1");
}

// Adding keys to a section that ends in a great many blank lines takes time
// in proportion to the keys added, not to keys times blank lines (which ran
// for minutes on a 50 MB file of blank lines).
TEST(IniDocument, AddingToASectionEndingInManyBlankLinesStaysFast) {
    // Stepping over 1,000,000 blank lines for each of 4,000 keys would come to four billion steps,
    // which the limit of two seconds is meant to catch.
    constexpr int kBlankLines = 1000000, kKeys = 4000;
    std::string text = "[T]\r\nA=1\r\n";
    for (int i = 0; i < kBlankLines; ++i) text += "\r\n";
    IniDocument doc = IniDocument::Parse(text);
    // The clock starts after Parse, so the limit applies to the calls of Set alone.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kKeys; ++i) doc.Set("T", "K" + std::to_string(i), "v");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(2));
    const std::string out = doc.Serialize();
    // The last key added must stand right before the blank lines. K3999=v with its line end takes
    // 9 characters and the blank lines take 2 each, which gives the distance from the end of the
    // text.
    EXPECT_EQ(out.find("K3999=v\r\n\r\n\r\n"), out.size() - 2 * kBlankLines - 9);
    EXPECT_EQ(doc.Get("T", "K0"), "v");
}

// The older voice ID keys are looked for line by line; the lines must be
// the reader's, also in a file with bare CR line ends.
TEST(FileHelpers, FileHasLineStartingSplitsLinesAsTheReaderDoes) {
    TempFolder folder;
    const auto path = folder.File("a.dat");
    // Split at LF alone, this text would be one single line starting with [ID], and neither key
    // would be found.
    WriteFileBytes(path, "[ID]\rVoiceID1(1)=HELLO\rVoiceID1(2)=X\r\n");
    EXPECT_TRUE(FileHasLineStarting(path, "VoiceID1(1)"));
    EXPECT_TRUE(FileHasLineStarting(path, "VoiceID1(2)"));
    EXPECT_EQ(ReadSetting("ID", "VoiceID1(1)", path), "HELLO");
}

// A UTF-8 byte-order mark is no part of the first line: a section header
// right after it is a header, and the mark goes back where it was.
TEST(IniDocument, ByteOrderMarkIsSkippedAndKept) {
    const std::string bom = "\xEF\xBB\xBF";
    IniDocument doc = IniDocument::Parse(bom + "[Version]\r\nA=1\r\n");
    EXPECT_EQ(doc.Get("Version", "A"), "1");
    doc.Set("Version", "B", "2");
    EXPECT_EQ(doc.Serialize(), bom + "[Version]\r\nA=1\r\nB=2\r\n");
    // Only a mark at the very start counts; a file without one gets none.
    EXPECT_EQ(IniDocument::Parse("[T]\r\nA=1\r\n").Serialize(), "[T]\r\nA=1\r\n");
    // Away from the start the three bytes are ordinary text, so as a value they must come through
    // the trimming unchanged.
    EXPECT_EQ(IniDocument::Parse("[T]\r\nA=" + bom + "\r\n").Get("T", "A"), bom);

    TempFolder folder;
    const auto path = folder.File("a.dat");
    // Here the mark stands before a key line instead of a header. FileHasLineStarting compares
    // from the first column, so it has to skip the mark as well or it would miss this line.
    WriteFileBytes(path, bom + "VoiceID1(1)=HELLO\r\n[ID]\r\nX=1\r\n");
    EXPECT_TRUE(FileHasLineStarting(path, "VoiceID1(1)"));
    ASSERT_TRUE(WriteSetting("id", "Y", std::string_view("2"), path));
    EXPECT_EQ(ReadFileBytes(path), bom + "VoiceID1(1)=HELLO\r\n[ID]\r\nX=1\r\nY=2\r\n");
}

// What counts as text: anything but NUL and the control characters no text
// file holds.
TEST(IniText, RefusesNulAndStrayControlCharacters) {
    struct Case {
        std::string bytes;
        bool text;
    };
    // Where a row holds a NUL before its end, the length is given, because a plain literal would
    // be cut there. In the first such row, 9 covers [T], its CR LF, A=1 and the NUL.
    const Case cases[] = {
        {"", true},
        {"[T]\r\nA=1\r\n", true},
        {"[T]\tA\v\f\nA=1\r\n\x1A", true},             // tab, line ends, form feed, Ctrl+Z at the end
        {"\xEF\xBB\xBF[T]\r\nA=\xC3\xA9\xE9\x7F\r\n", true},  // UTF-8, ANSI letters, DEL
        {std::string("[T]\r\nA=1\0\r\n", 9), false},
        {std::string(100000, 'x') + '\0', false},           // far into the file
        {"[T]\r\nA=\x01\r\n", false},
        {"[T]\r\nA=\x1B[0m\r\n", false},
        {std::string("\xFF\xFE[\0T\0]\0", 8), false},      // UTF-16
    };
    for (const Case& c : cases) EXPECT_EQ(IsIniText(c.bytes), c.text) << c.bytes;
    // The same at every place in and across the blocks the check reads at once.
    for (std::size_t at = 0; at < 24; ++at) {
        // NUL and 1F are the two ends of the range of control characters below the space.
        for (const char c : {'\0', '\x01', '\x1F'}) {
            std::string bytes(24, 'x');
            bytes[at] = c;
            EXPECT_FALSE(IsIniText(bytes)) << at << " " << int(c);
            // Cut right after the bad byte, the text has lengths from 1 to 24 and ends with that
            // byte, so a remainder too short for a whole block is checked too.
            EXPECT_FALSE(IsIniText(std::string_view(bytes).substr(0, at + 1))) << at << " " << int(c);
        }
        // E9 has its top bit set and is negative where char is signed, so a plain comparison with
        // the space would wrongly refuse it. LF lies in the control range but is allowed, at
        // whatever place it stands.
        std::string line(24, '\xE9');
        line[at] = '\n';
        EXPECT_TRUE(IsIniText(line)) << at;
    }
}

TEST(IniText, AFileThatIsNotTextIsNeitherReadNorRewritten) {
    TempFolder folder;
    const auto path = folder.File("a.dat");
    // The length 12 counts ten bytes of text and the two NULs after them.
    const std::string binary = std::string("[T]\r\nA=1\r\n\0\0", 12);
    WriteFileBytes(path, binary);
    EXPECT_TRUE(HoldsNonText(path));
    // A=1 is there to be found, but the file as a whole is not text, so the reader gives nothing
    // from it.
    EXPECT_EQ(ReadSetting("T", "A", path), "");
    const WriteResult written = WriteSetting("T", "B", std::string_view("2"), path);
    EXPECT_FALSE(written);
    EXPECT_NE(written.error.find("is not a text file"), std::string::npos) << written.error;
    EXPECT_TRUE(ReadFileBytes(path) == binary);
    // An empty file and a missing one hold nothing that is not text, so neither counts as binary
    // and both stay open to a first write.
    WriteFileBytes(path, "");
    EXPECT_FALSE(HoldsNonText(path));
    EXPECT_FALSE(HoldsNonText(folder.File("missing.dat")));
}

// The name is what follows the last separator of either kind. On POSIX std::filesystem::path does
// not split at a backslash and would return the whole Windows path. A path that ends in a
// separator has an empty name.
TEST(FileHelpers, FileNameOfPathSplitsAtBothSeparators) {
    EXPECT_EQ(FileNameOfPath("C:\\Repeater\\site.dat"), "site.dat");
    EXPECT_EQ(FileNameOfPath("/home/op/site.dat"), "site.dat");
    EXPECT_EQ(FileNameOfPath("C:\\mixed/dir\\a.dat"), "a.dat");
    EXPECT_EQ(FileNameOfPath("site.dat"), "site.dat");
    EXPECT_EQ(FileNameOfPath("C:\\folder\\"), "");
}

}  // namespace
}  // namespace qm740
