// The import of Linux-made captures, from the file dialogs to the new dat
// file, on scripted boxes and a temporary program folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "download/DownloadRoad.h"
#include "model/DatFile.h"
#include "support/DatFileSupport.h"
#include "support/EramEncoder.h"
#include "support/FakePlatform.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedDialogs.h"
#include "support/SimSerialPort.h"
#include "support/VirtualClock.h"

namespace qm740 {
namespace {

using testing::ReadFileBytes;
using testing::ScriptedDialogs;
using testing::TempFolder;
using testing::WriteFileBytes;

// A few option records of each kind, as the Linux tool writes them.
const std::vector<std::string> kRTCRecords = {"T101146520021", "T201*123*45*2", "T30156", "Complete"};
// A record holds its kind, then an index where there are several, then the value: RA0015551234
// becomes AutoDial(1)=5551234 and RT002911 becomes TollRestrict(2)=911. RS has no index.
const std::vector<std::string> kAPRecords = {"RA0015551234", "RT002911", "RS123", "RR3", "RI0", "Complete"};

// Puts `end` after every line, the last one included. An empty string in `lines` becomes a blank
// line, which the cut captures below make use of.
std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// Runs the import on scripted boxes. The captures lie in a folder apart from the program folder,
// so an empty program folder proves that no dat file was written.
class ImportRoadTest : public ::testing::Test {
protected:
    TempFolder folder;   // the program folder
    TempFolder sources;  // where the user keeps the Linux captures
    ScriptedDialogs dialogs;
    testing::VirtualClock clock;
    testing::SimSerialPort cable{clock};
    NoDownloadProgress progress;
    // Built from the members above, so it must stay below them: members are initialised in the
    // order of their declaration. The one virtual clock fills two of the seams.
    DownloadRoadSeams seams{dialogs, clock, clock, folder, cable, progress};
    Configuration current;

    void SetUp() override { testing::SetProgramVersion(current); }
    // Makes each queued box an assertion of its own: a test fails if the road ends without showing
    // a box it was told to expect.
    void TearDown() override { EXPECT_TRUE(dialogs.AllAnswered()) << dialogs.Pending() << " box(es) never shown"; }

    // Writes the three captures of `config` with the line end `end`.
    struct Captures {
        // The paths of the files, not their contents.
        std::string main, rtc, ap;
    };
    // Only the main capture depends on `config`; the option captures hold the fixed records above.
    // `tag` starts the file names, so that several sets can lie in `sources` side by side.
    Captures WriteCaptures(const Configuration& config, bool eeprom, const std::string& end, const std::string& tag) {
        Captures c{sources.File(tag + "main.mem"), sources.File(tag + "rtc.mem"), sources.File(tag + "ap.mem")};
        std::vector<std::string> main = testing::EncodeEramLines(config, eeprom);
        // The encoder gives the byte lines alone, so the end marker is added here. The option
        // record lists already carry theirs.
        main.push_back("Complete");
        WriteFileBytes(c.main, Joined(main, end));
        WriteFileBytes(c.rtc, Joined(kRTCRecords, end));
        WriteFileBytes(c.ap, Joined(kAPRecords, end));
        return c;
    }

    // The boxes of an import that answers Yes to both options and gets
    // every file.
    void ExpectFullImport(const Captures& c) {
        // Follows the order of the road: the main capture first, then each option's question, with
        // its file dialog only after a Yes, and the closing box last.
        dialogs.ExpectOpenFile(c.main)
            .ExpectMessage("Download from RTC", MessageAnswer::Yes, "Do you have the RTC")
            .ExpectOpenFile(c.rtc)
            .ExpectMessage("Download from AP1", MessageAnswer::Yes, "Do you have the AP1")
            .ExpectOpenFile(c.ap)
            .ExpectMessage("Download from QM740", MessageAnswer::Ok, "Your data has been downloaded");
    }
};

// The same content goes through the import once for each kind of line end, and the dat files must
// match byte for byte.
TEST_F(ImportRoadTest, CrLfLfAndCrCapturesGiveTheSameDatFile) {
    const Configuration config = testing::FullConfiguration(sources.File("site.dat"));
    std::vector<std::string> datFiles;
    for (const char* end : {"\r\n", "\n", "\r"}) {
        // The count of files made so far serves as the tag, giving 0, 1 and 2.
        const Captures c = WriteCaptures(config, true, end, std::to_string(datFiles.size()));
        ExpectFullImport(c);
        const DownloadRoadResult result = ImportLinuxDownload(current, seams);
        ASSERT_TRUE(result.written);
        datFiles.push_back(result.datFileName);
    }
    // One minute, three files: none overwrites another.
    EXPECT_EQ(datFiles[0], folder.File("Dwnld_20261208_0905.dat"));
    // Numbering starts at _2, because the first file of a minute carries no suffix.
    EXPECT_EQ(datFiles[1], folder.File("Dwnld_20261208_0905_2.dat"));
    EXPECT_EQ(datFiles[2], folder.File("Dwnld_20261208_0905_3.dat"));
    const std::string first = ReadFileBytes(datFiles[0]);
    EXPECT_NE(first.find("HasRTC=1"), std::string::npos);
    EXPECT_NE(first.find("AutoDial(1)=5551234"), std::string::npos);
    // Comes from the RTC record T30156: its entry 01 follows the 20 that the main image holds, and
    // its digits 56 are written with a space between them.
    EXPECT_NE(first.find("DTMF(21)=5 6"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(datFiles[1]), first);
    EXPECT_EQ(ReadFileBytes(datFiles[2]), first);
    // The box names the file the data went to.
    EXPECT_NE(dialogs.Messages().back().text.find(datFiles[2]), std::string::npos);
    // The configuration in the program is not touched by the road.
    Configuration untouched;
    // `current` had its program version set in SetUp, so the configuration it is compared with
    // needs the same before the two can be equal.
    testing::SetProgramVersion(untouched);
    EXPECT_TRUE(current == untouched);
}

TEST_F(ImportRoadTest, AnEepromCaptureImportedFirstKeepsMacros91To105) {
    Configuration config = testing::FullConfiguration(sources.File("site.dat"));
    // The first and the last of the 15 slots get values of their own, so a shift or a lost last
    // slot would show. 300 does not fit in one byte.
    config.ExtendedMacro[1] = "12 5 300";
    config.ExtendedMacro[15] = "300 12";
    const Captures c = WriteCaptures(config, true, "\n", "eeprom");
    // After a No the road asks for no file, so no file dialog is queued between the questions.
    dialogs.ExpectOpenFile(c.main)
        .ExpectMessage("Download from RTC", MessageAnswer::No)
        .ExpectMessage("Download from AP1", MessageAnswer::No)
        .ExpectMessage("Download from QM740", MessageAnswer::Ok);
    // The road is not told whether there is an EEPROM. `current` is the same here as in the next
    // test, so the difference in HasEEPROM can come only from the capture.
    const DownloadRoadResult result = ImportLinuxDownload(current, seams);
    ASSERT_TRUE(result.written);

    // Before any cable connection of the run: the capture itself carries
    // the EEPROM's bytes.
    const std::string dat = ReadFileBytes(result.datFileName);
    EXPECT_NE(dat.find("HasEEPROM=1"), std::string::npos);
    EXPECT_NE(dat.find("HasRTC=0"), std::string::npos);
    EXPECT_NE(dat.find("HasAP1=0"), std::string::npos);
    // Macros 91-105 are the extended macros 1-15.
    for (std::size_t m = 1; m <= 15; ++m) {
        // The CR LF at the end makes the match cover the whole value; without it "300 12" would
        // also match a longer macro that starts the same way.
        const std::string key = "ExtendedMacro(" + std::to_string(m) + ")=" + config.ExtendedMacro[m] + "\r\n";
        EXPECT_NE(dat.find(key), std::string::npos) << key;
    }
}

// The counterpart of the test above: a capture that ends with the main image is complete in itself
// and must be accepted, not taken for one cut short.
TEST_F(ImportRoadTest, ACaptureWithoutTheEepromBytesDecodesWithoutIt) {
    const Configuration config = testing::FullConfiguration(sources.File("site.dat"), false);
    const Captures c = WriteCaptures(config, false, "\r\n", "plain");
    dialogs.ExpectOpenFile(c.main)
        .ExpectMessage("Download from RTC", MessageAnswer::No)
        .ExpectMessage("Download from AP1", MessageAnswer::No)
        .ExpectMessage("Download from QM740", MessageAnswer::Ok);
    const DownloadRoadResult result = ImportLinuxDownload(current, seams);
    ASSERT_TRUE(result.written);
    EXPECT_NE(ReadFileBytes(result.datFileName).find("HasEEPROM=0"), std::string::npos);
}

// A capture longer than the main image but short of the EEPROM's last byte
// was cut: it is refused with the decoder's box naming its line count, and no
// dat file is written, with or without its end marker and whatever its line
// ends.
TEST_F(ImportRoadTest, AnEepromCaptureCutShortIsRefusedAndWritesNoDatFile) {
    const Configuration config = testing::FullConfiguration(sources.File("site.dat"));
    const std::vector<std::string> whole = testing::EncodeEramLines(config, true);
    // The cases below count from this length; if it changed, 4487 would no longer be one line
    // short.
    ASSERT_EQ(whole.size(), 4488u);
    struct Case {
        std::size_t lines;
        std::vector<std::string> tail;  // after the bytes
        const char* end;
    };
    // 4055 is one line past the main image and 4487 one short of the EEPROM's end, so both edges
    // are covered. The tails must not count as bytes: 4487 lines and "Complete" make 4488 lines in
    // the file, yet the box has to say 4487.
    const Case cases[] = {{4055, {"Complete"}, "\r\n"}, {4055, {}, "\n"},       {4200, {"Complete", ""}, "\n"},
                          {4412, {}, "\r"},           {4487, {"Complete"}, "\r\n"}, {4487, {"", ""}, "\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, " + std::to_string(c.tail.size()) + " after them");
        std::vector<std::string> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.lines));
        cut.insert(cut.end(), c.tail.begin(), c.tail.end());
        const std::string path = sources.File("cut" + std::to_string(c.lines) + ".mem");
        WriteFileBytes(path, Joined(cut, c.end));
        // The decoder's own box comes first and names the count, then the road's box reports that
        // the import failed.
        dialogs.ExpectOpenFile(path)
            .ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok,
                           "it holds only " + std::to_string(c.lines) + " lines")
            .ExpectMessage("ERAM Decode Error", MessageAnswer::Ok, "An error occurred while decoding the download");
        EXPECT_FALSE(ImportLinuxDownload(current, seams).written);
        // Checked in each round as well as in TearDown, so that a box never shown is reported with
        // the trace of its case.
        EXPECT_TRUE(dialogs.AllAnswered());
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    }
}

TEST_F(ImportRoadTest, NoMainCaptureChosenBeepsAndDoesNothingElse) {
    // No value stands for a dialog closed without a choice.
    dialogs.ExpectOpenFile(std::nullopt);
    EXPECT_FALSE(ImportLinuxDownload(current, seams).written);
    // Two entries, the file dialog and the beep, show that the questions about the options were
    // never asked.
    ASSERT_EQ(dialogs.Transcript().size(), 2u);
    EXPECT_EQ(dialogs.Transcript()[0].title, kLinuxMainTitle);
    EXPECT_EQ(dialogs.Transcript()[1].kind, "beep");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

// Covers two ways of lacking a file, each with its own text: no file chosen for the RTC, and for
// the autopatch a path where nothing was written.
TEST_F(ImportRoadTest, OptionFilesNotChosenOrUnreadableAreNamedAndTheRoadGoesOn) {
    const Configuration config = testing::FullConfiguration(sources.File("site.dat"));
    const Captures c = WriteCaptures(config, true, "\n", "x");
    dialogs.ExpectOpenFile(c.main)
        .ExpectMessage("Download from RTC", MessageAnswer::Yes)
        .ExpectOpenFile(std::nullopt)
        .ExpectMessage("Download error", MessageAnswer::Ok,
                       "The Linux RTC mem file was not selected\r\n\r\nThe program will proceed without the RTC "
                       "Option data")
        .ExpectMessage("Download from AP1", MessageAnswer::Yes)
        .ExpectOpenFile(sources.File("missing.mem"))
        .ExpectMessage("Download error", MessageAnswer::Ok,
                       "The Linux AP mem file was not found\r\n\r\nThe program will proceed without the AP Option "
                       "data")
        .ExpectMessage("Download from QM740", MessageAnswer::Ok);
    const DownloadRoadResult result = ImportLinuxDownload(current, seams);
    ASSERT_TRUE(result.written);
    // The user's Yes stands.
    const std::string dat = ReadFileBytes(result.datFileName);
    // The flags follow the answers to the questions, not the files: both stay 1 although no option
    // record was read.
    EXPECT_NE(dat.find("HasRTC=1"), std::string::npos);
    EXPECT_NE(dat.find("HasAP1=1"), std::string::npos);
}

// An option capture without its "Complete" line was cut: the box the
// download shows for a capture that did not finish, then the road goes on;
// the records before the cut are kept.
TEST_F(ImportRoadTest, AnOptionCaptureCutShortIsReportedAndItsRecordsKept) {
    const Configuration config = testing::FullConfiguration(sources.File("site.dat"));
    const Captures c = WriteCaptures(config, true, "\n", "cut");
    // Replaces the complete capture with its first two records and no end marker.
    WriteFileBytes(c.rtc, Joined({kRTCRecords[0], kRTCRecords[1]}, "\n"));
    // This one breaks off inside a record: RS123 has become RS12, with no line end after it.
    WriteFileBytes(c.ap, "RA0015551234\r\nRT002911\r\nRS12");
    dialogs.ExpectOpenFile(c.main)
        .ExpectMessage("Download from RTC", MessageAnswer::Yes)
        .ExpectOpenFile(c.rtc)
        .ExpectMessage("Download error", MessageAnswer::Ok,
                       "The RTC Option data could NOT be downloaded\r\n\r\nThe program will proceed without the RTC "
                       "Option data")
        .ExpectMessage("Download from AP1", MessageAnswer::Yes)
        .ExpectOpenFile(c.ap)
        .ExpectMessage("Download error", MessageAnswer::Ok,
                       "The Autopatch Option data could NOT be downloaded\r\n\r\nThe program will proceed without the "
                       "Autopatch Option data")
        .ExpectMessage("Download from QM740", MessageAnswer::Ok);
    const DownloadRoadResult result = ImportLinuxDownload(current, seams);
    ASSERT_TRUE(result.written);
    const std::string dat = ReadFileBytes(result.datFileName);
    // The last, broken record is kept as far as it goes, so AnswerCode is 12; the CR LF in the
    // text rules out 123.
    for (const char* kept : {"HasRTC=1\r\n", "HasAP1=1\r\n", "AutoDial(1)=5551234\r\n", "TollRestrict(2)=911\r\n",
                             "AnswerCode=12\r\n"})
        EXPECT_NE(dat.find(kept), std::string::npos) << kept;
}

TEST_F(ImportRoadTest, AnOptionCaptureThatFailsToDecodeIsReportedAndTheRoadGoesOn) {
    const Configuration config = testing::FullConfiguration(sources.File("site.dat"));
    const Captures c = WriteCaptures(config, true, "\n", "y");
    // The end marker is there, so the failure lies in the record and not in a capture cut short.
    // The decoder's box and the road's own both follow, and the dat file is still written.
    WriteFileBytes(c.ap, "RA000bad\nComplete\n");
    dialogs.ExpectOpenFile(c.main)
        .ExpectMessage("Download from RTC", MessageAnswer::No)
        .ExpectMessage("Download from AP1", MessageAnswer::Yes)
        .ExpectOpenFile(c.ap)
        .ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok, "LoadAPEram")
        .ExpectMessage("Download error", MessageAnswer::Ok,
                       "An error occurred while decoding the AP data\r\n\r\nThe program will proceed without the AP "
                       "data")
        .ExpectMessage("Download from QM740", MessageAnswer::Ok);
    EXPECT_TRUE(ImportLinuxDownload(current, seams).written);
}

// Each decoding step shows its progress while it decodes and hides it when
// it ends, also when its decoder fails: the boxes that follow a step, and
// the end of the road, find no progress up.
TEST_F(ImportRoadTest, EveryDecodingStepHidesItsProgressWhenItEnds) {
    testing::RecordingProgress recording;
    // The fixture's seams report to a progress that records nothing, so this test builds its own
    // around the recorder.
    DownloadRoadSeams recorded{dialogs, clock, clock, folder, cable, recording};
    const Configuration config = testing::FullConfiguration(sources.File("site.dat"));
    const Captures c = WriteCaptures(config, true, "\n", "p");
    WriteFileBytes(c.ap, "RA000bad\nComplete\n");
    std::vector<std::string> upAtBoxes;
    // Notes the title of each message box that appears while progress is up. The function refers
    // to locals of this test, so no message box may be shown after the test body ends.
    dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& box) {
        if (recording.shown) upAtBoxes.push_back(box.title);
    };
    dialogs.ExpectOpenFile(c.main)
        .ExpectMessage("Download from RTC", MessageAnswer::Yes)
        .ExpectOpenFile(c.rtc)
        .ExpectMessage("Download from AP1", MessageAnswer::Yes)
        .ExpectOpenFile(c.ap)
        .ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok, "LoadAPEram")
        .ExpectMessage("Download error", MessageAnswer::Ok)
        .ExpectMessage("Download from QM740", MessageAnswer::Ok);
    EXPECT_TRUE(ImportLinuxDownload(current, recorded).written);

    // "Decode AP" is listed although its decoder fails: the step had already begun.
    EXPECT_EQ(recording.captions, (std::vector<std::string>{"Decoding ERAM", "Decode RTC", "Decode AP"}));
    // The decoder's own error box comes inside its step.
    EXPECT_EQ(upAtBoxes, std::vector<std::string>{"***** MVK SYSTEM ERROR *****"});
    // The last step to show progress ended in a failure, so this also shows that the failing path
    // hides it.
    EXPECT_FALSE(recording.shown);
}

TEST_F(ImportRoadTest, AMainCaptureThatFailsToDecodeWritesNoDatFile) {
    const std::string garbage = sources.File("garbage.mem");
    // The second line holds an x where a number belongs. Unlike a bad option capture, a bad main
    // capture ends the road, so no question about the options is queued.
    WriteFileBytes(garbage, "0,12\n1,x\n");
    dialogs.ExpectOpenFile(garbage)
        .ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok)
        .ExpectMessage("ERAM Decode Error", MessageAnswer::Ok, "An error occurred while decoding the download");
    EXPECT_FALSE(ImportLinuxDownload(current, seams).written);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
}  // namespace qm740
