/*
 * Compares the error log byte by byte with the expected text and checks the warning and error
 * flags that logging sets in the caller's variables. Each log is opened first, then gets its
 * header and entries, and is closed before the file is read back. The last test covers the text
 * and style of the system error box, using scripted dialogs in place of real ones.
 */
#include <gtest/gtest.h>

#include "model/DatErrorLog.h"
#include "model/SystemError.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "support/VirtualClock.h"

namespace qm740 {
namespace {

using testing::ReadFileBytes;

// Severity 0 puts a "WARNING ONLY" line above the text and sets hasWarnings; severity 1 writes the
// text alone and sets hasErrors. The time parts are padded with zeros, so 9:05 on 8 December
// becomes "20261208 0905".
TEST(DatErrorLog, WritesTheExactBytesOfHeaderWarningAndError) {
    testing::TempFolder folder;
    testing::VirtualClock clock;
    clock.now = {2026, 12, 8, 9, 5, 0, 2};
    bool hasErrors = false, hasWarnings = false;
    DatErrorLog log(folder.File("error.log"), hasErrors, hasWarnings);
    ASSERT_TRUE(log.Open());
    log.WriteDatLogHeader("C:\\sites\\hill.dat", false, clock);
    log.LogDatError("Remote: padded\r\nValue has been padded to 146.520", 0);
    // Checked between the two entries, while the log is still open: a flag is set by the logging
    // call itself, and a warning must not count as an error.
    EXPECT_TRUE(hasWarnings);
    EXPECT_FALSE(hasErrors);
    log.LogDatError("Timers: Port 2: Hang Timer 1 not valid -- DAT item: HangTime1(2)\r\nValue received was 'x'", 1);
    log.Close();
    EXPECT_TRUE(hasErrors);
    const std::string stars(42, '*');
    EXPECT_EQ(ReadFileBytes(folder.File("error.log")),
              "RESULTS OF dat EDIT/VALIDATION\r\n"
              "Load of file: C:\\sites\\hill.dat\r\n"
              "Initiated at: 20261208 0905\r\n"
              "\r\n" + stars + "\r\nWARNING ONLY\r\nRemote: padded\r\nValue has been padded to 146.520\r\n"
              "\r\n" + stars + "\r\nTimers: Port 2: Hang Timer 1 not valid -- DAT item: HangTime1(2)\r\n"
              "Value received was 'x'\r\n");
}

// Passing true to the header selects the download wording in its second line. An entry of severity
// 2 is still written, without the warning line, and leaves both flags as they were.
TEST(DatErrorLog, DownloadHeaderAndSeverityTwoSetsNeitherFlag) {
    testing::TempFolder folder;
    testing::VirtualClock clock;
    clock.now = {2027, 1, 2, 23, 59, 0, 6};
    bool hasErrors = false, hasWarnings = false;
    DatErrorLog log(folder.File("error.log"), hasErrors, hasWarnings);
    ASSERT_TRUE(log.Open());
    log.WriteDatLogHeader("/x/Dwnld_20270102_2359.dat", true, clock);
    log.LogDatError("note", 2);
    log.Close();
    EXPECT_FALSE(hasErrors);
    EXPECT_FALSE(hasWarnings);
    EXPECT_EQ(ReadFileBytes(folder.File("error.log")),
              "RESULTS OF dat EDIT/VALIDATION\r\nDownload from controller into file: /x/Dwnld_20270102_2359.dat\r\n"
              "Initiated at: 20270102 2359\r\n\r\n" + std::string(42, '*') + "\r\nnote\r\n");
}

TEST(DatErrorLog, OpeningTruncatesTheOldLogAndAMissingFolderFails) {
    testing::TempFolder folder;
    testing::WriteFileBytes(folder.File("error.log"), "old contents\r\n");
    bool e = false, w = false;
    DatErrorLog log(folder.File("error.log"), e, w);
    ASSERT_TRUE(log.Open());
    log.Close();
    // Nothing was written after opening, so the empty file shows that Open alone discards the old
    // contents.
    EXPECT_EQ(ReadFileBytes(folder.File("error.log")), "");
    DatErrorLog nowhere(folder.File("no/folder/error.log"), e, w);
    // Open reports failure through its result and does not create the folders on the way.
    EXPECT_FALSE(nowhere.Open());
}

TEST(SystemError, BoxTextAndStyle) {
    testing::ScriptedDialogs dialogs;
    dialogs.ExpectMessage(kSystemErrorTitle, MessageAnswer::Ok);
    ShowSystemError(dialogs, {13, "Permission denied"}, "Declarations", "WriteSetting", "", "C:\\a\\b.dat");
    const auto boxes = dialogs.Messages();
    // An ASSERT, because boxes[0] below would be out of range if no box had been shown.
    ASSERT_EQ(boxes.size(), 1u);
    const auto& box = boxes[0];
    EXPECT_EQ(box.text,
              "Error Number = 13\r\nError = Permission denied\r\nLocation = Declarations: WriteSetting\r\n\r\n"
              "C:\\a\\b.dat\r\n\r\nPlease save this information for support assistance");
    EXPECT_EQ(box.icon, MessageIcon::Critical);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    // With a step given, the location gets a third part, "Declarations: FileLoad: Determine RTC".
    // The empty step in the call above drops that part together with its colon.
    EXPECT_EQ(SystemErrorText({0, "x"}, "Declarations", "FileLoad", "Determine RTC", "d"),
              "Error Number = 0\r\nError = x\r\nLocation = Declarations: FileLoad: Determine RTC\r\n\r\nd\r\n\r\n"
              "Please save this information for support assistance");
}

}  // namespace
}  // namespace qm740
