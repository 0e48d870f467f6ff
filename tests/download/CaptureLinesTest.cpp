#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "download/CaptureLines.h"
#include "support/FakePlatform.h"

namespace qm740 {
namespace {

using Lines = std::vector<std::string>;

struct LineCase {
    std::string text;
    Lines lines;
};

TEST(CaptureLines, EveryLineEndEndsALineAndBytesStayAsTheyAre) {
    const std::vector<LineCase> cases = {
        {"", {}},
        {"0,1", {"0,1"}},
        {"0,1\r\n1,2\r\n", {"0,1", "1,2"}},
        {"0,1\n1,2\n", {"0,1", "1,2"}},
        {"0,1\r1,2\r", {"0,1", "1,2"}},
        {"0,1\r\n1,2\n2,3\r3,4", {"0,1", "1,2", "2,3", "3,4"}},
        // An empty line between two ends is a line of its own.
        {"0,1\n\n2,3\r\r\n", {"0,1", "", "2,3", ""}},
        {"\r\n", {""}},
        // Blanks, tabs and bytes above 127 are part of the line.
        {" 0 , 1\t\r\n1,\xFF\xFE\r\n", {" 0 , 1\t", "1,\xFF\xFE"}},
        {std::string("0,\0x", 4) + "\n", {std::string("0,\0x", 4)}},
    };
    for (const LineCase& c : cases) EXPECT_EQ(SplitCaptureLines(c.text), c.lines) << c.text;
}

TEST(CaptureLines, TheEndMarkerClosesTheDataAndItsAbsenceMarksACut) {
    struct Case {
        Lines lines;
        std::size_t data;
        bool finished;
    };
    const std::vector<Case> cases = {
        {{}, 0, false},
        {{"0,1", "1,2"}, 2, false},
        {{"0,1", "1,2", "Complete"}, 2, true},
        {{"0,1", " Complete ", ""}, 1, true},
        {{"0,1", "1,2", "", ""}, 2, false},
        {{"Complete"}, 0, true},
        // Only the whole line is the marker.
        {{"RA001Complete", "0,1"}, 2, false},
        {{"0,1", "Complete", "T101"}, 1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CaptureDataLineCount(c.lines), c.data) << ::testing::PrintToString(c.lines);
        EXPECT_EQ(CaptureFinished(c.lines), c.finished) << ::testing::PrintToString(c.lines);
    }
}

TEST(CaptureLines, ReadsAFileAndReportsAMissingOne) {
    testing::TempFolder folder;
    const std::string path = folder.File("download.mem");
    testing::WriteFileBytes(path, "0,48\r\n1,49\n2,0");
    EXPECT_EQ(ReadCaptureLines(path), (Lines{"0,48", "1,49", "2,0"}));
    EXPECT_EQ(ReadCaptureLines(folder.File("missing.mem")), std::nullopt);
    EXPECT_EQ(ReadCaptureLines(folder.ProgramFolder()), std::nullopt);
}

// A file chosen for an import may be anything: only a plain file of a
// capture's size is read, never a pipe (its open would block), a device
// (it would never end) or a file too large to hold.
TEST(CaptureLines, OnlyAPlainFileOfACapturesSizeIsRead) {
    testing::TempFolder folder;
    const std::string large = folder.File("disk.img");
    std::ofstream(large).put('0');
    std::filesystem::resize_file(large, kCaptureFileMaxBytes + 1);
    const std::string pipe = folder.File("pipe.mem");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {large, pipe, std::string("/dev/zero")})
        EXPECT_EQ(ReadCaptureLines(path), std::nullopt) << path;

    std::filesystem::resize_file(large, kCaptureFileMaxBytes);
    const auto lines = ReadCaptureLines(large);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 1u);
    EXPECT_EQ(lines->front().size(), kCaptureFileMaxBytes);
}

}  // namespace
}  // namespace qm740
