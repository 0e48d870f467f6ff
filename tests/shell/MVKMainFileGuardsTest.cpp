// What the main window refuses to open, and the name Save As writes to.
#include <filesystem>

#include <QPointer>

#include "shell/MainWindowFixture.h"

namespace qm740::testing {
namespace {

using MVKMainFileGuardsTest = MainWindowTest;

const char* kUnsavedTitle = "UNSAVED CHANGES IN YOUR DAT FILE";

struct NotTextCase {
    const char* name;
    std::string bytes;
    std::string why;  // what the box says of the file
};
void PrintTo(const NotTextCase& c, std::ostream* os) { *os << c.name; }

class MVKMainNotTextTest : public MainWindowTest, public ::testing::WithParamInterface<NotTextCase> {};

// A file that is not text is refused with one box, from File Open and from
// the recent files alike, before anything is unloaded or written: the file
// keeps every byte and the configuration loaded before stays loaded.
TEST_P(MVKMainNotTextTest, IsRefusedAndTheLoadedFileStays) {
    const std::string loadedPath = MakeDat("site.dat");
    const std::string other = Dat("other.dat");
    WriteFileBytes(other, GetParam().bytes);
    WriteFileBytes(Ini(), "[Main]\r\nLastQMFile(1)=" + other + "\r\n");
    MVKMain& main = Start();
    Open(loadedPath);
    main.Config().HangTime1[1] = "77";  // applied, not saved: must survive
    main.Config().DatSaved = false;
    QPointer<QWidget> timers = Editor("Timers");
    const std::string logBefore = ReadFileBytes(folder.File("error.log"));

    dialogs.ExpectMessage(kUnsavedTitle, MessageAnswer::No)
        .ExpectOpenFile(other)
        .ExpectMessage("File Open Error", MessageAnswer::Ok, "The file is not a dat file:\r\n\r\n" + other + "\r\n")
        .ExpectMessage(kUnsavedTitle, MessageAnswer::No)
        .ExpectMessage("File Open Error", MessageAnswer::Ok, "The file is not a dat file:\r\n\r\n" + other + "\r\n");
    main.mnuFileOpen_Click();
    main.mnuFilesList_Click(2);  // the list now: site.dat, other.dat

    ASSERT_EQ(dialogs.Messages().size(), 4u);
    for (std::size_t refusal : {1u, 3u})
        EXPECT_NE(dialogs.Messages()[refusal].text.find(GetParam().why), std::string::npos)
            << dialogs.Messages()[refusal].text;
    EXPECT_TRUE(ReadFileBytes(other) == GetParam().bytes);
    EXPECT_EQ(main.Config().DatFileName, loadedPath);
    EXPECT_TRUE(main.Config().DatLoaded);
    EXPECT_EQ(main.Config().HangTime1[1], "77");
    EXPECT_FALSE(main.Config().DatSaved);
    EXPECT_TRUE(timers);  // not unloaded
    EXPECT_TRUE(Tabs()->isEnabled());
    EXPECT_EQ(Title().find("other.dat"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(folder.File("error.log")), logBefore);
    EXPECT_EQ(main.Recent().Entries().front(), loadedPath);
}

const char* kBinary = "It holds bytes that no text file holds, so it has not been opened.";
const char* kProse = "No line of it starts a section of a dat file, such as [Version] or [Timers], so it has not been opened.";

INSTANTIATE_TEST_SUITE_P(
    Files, MVKMainNotTextTest,
    ::testing::Values(NotTextCase{"Binary", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0", 20) +
                                                std::string(300, '\0'), kBinary},
                      NotTextCase{"NulInTheMiddle", std::string("[Version]\r\nFirmwareVersion=764\r\n") + '\0' +
                                                        "[Timers]\r\nHangTime1(1)=5\r\n", kBinary},
                      NotTextCase{"ControlCharacters", "[Version]\r\nFirmware\x01\x02Version=764\r\n", kBinary},
                      // Text, but no line of it heads a dat section.
                      NotTextCase{"Prose", "Notes for the hilltop site\r\n\r\nThe fan on port 2 is noisy; "
                                           "[to do] replace it.\r\nHangTime is 2 s.\r\n", kProse},
                      NotTextCase{"SettingsFile", "[Main]\r\nLastQMFile(1)=/tmp/a.dat\r\n[Ports]\r\nCOM1=/dev/ttyS0\r\n",
                                  kProse}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty file is still an empty configuration, as it always was; a file
// with one dat section is a dat file, whatever else it holds.
struct LoadedCase {
    const char* name;
    std::string bytes;
    std::string hangTime;  // HangTime1(1) after the load: its default unless the file holds it
};
void PrintTo(const LoadedCase& c, std::ostream* os) { *os << c.name; }

class MVKMainLoadsTest : public MainWindowTest, public ::testing::WithParamInterface<LoadedCase> {};

TEST_P(MVKMainLoadsTest, GoesTheLoadRoadWithItsQuestions) {
    const std::string path = Dat("fresh.dat");
    WriteFileBytes(path, GetParam().bytes);
    Start();
    dialogs.ExpectOpenFile(path).ExpectMessage("VERSION DIFFERENCE", MessageAnswer::No)
        .ExpectMessage("VERSION DIFFERENCE", MessageAnswer::Ok);
    dialogs.ExpectMessage("RTC Installed?", MessageAnswer::Yes)
        .ExpectMessage("AP1 Installed?", MessageAnswer::Yes)
        .ExpectMessage("EEPROM Installed?", MessageAnswer::Yes);
    for (int port = 1; port <= 3; ++port) dialogs.ExpectMessage("INVALID UNLOCK CODE", MessageAnswer::Ok);
    dialogs.ExpectMessage("INVALID LOCK CODE", MessageAnswer::Ok)
        .ExpectMessage("INVALID TERMINATOR CODE", MessageAnswer::Ok)
        .ExpectMessage("DAT File Errors", MessageAnswer::No);
    window->mnuFileOpen_Click();
    EXPECT_TRUE(window->Config().DatLoaded);
    EXPECT_EQ(window->Config().DatFileName, path);
    EXPECT_EQ(window->Config().HangTime1[1], GetParam().hangTime);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MVKMainLoadsTest,
    ::testing::Values(LoadedCase{"Empty", "", "50"}, LoadedCase{"BlankLines", "\r\n   \r\n\t\r\n", "50"},
                      LoadedCase{"OneSectionAmongNotes", "Notes for the site\r\n[ timers ]\r\nHangTime1(1)=20\r\n", "20"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SaveAsNameCase {
    const char* typed;
    const char* written;
};
void PrintTo(const SaveAsNameCase& c, std::ostream* os) { *os << c.typed; }

class MVKMainSaveAsNameTest : public MainWindowTest, public ::testing::WithParamInterface<SaveAsNameCase> {};

TEST_P(MVKMainSaveAsNameTest, WritesToTheNameWithItsExtension) {
    const std::string path = MakeDat("site.dat");
    MVKMain& main = Start();
    Open(path);
    const std::string written = Dat(GetParam().written);
    dialogs.ExpectSaveFile(Dat(GetParam().typed));
    ASSERT_TRUE(main.mnuFileSaveAs_Click());
    EXPECT_TRUE(std::filesystem::is_regular_file(written)) << written;
    EXPECT_EQ(main.Config().DatFileName, written);
    EXPECT_EQ(main.Recent().Entries().front(), written);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()),
              3) << "site.dat, error.log and the copy only";
}

INSTANTIATE_TEST_SUITE_P(Names, MVKMainSaveAsNameTest,
                         ::testing::Values(SaveAsNameCase{"copy1", "copy1.dat"},
                                           SaveAsNameCase{"copy1.DAT", "copy1.DAT"},
                                           SaveAsNameCase{"a.b.dat", "a.b.dat"}));

// Save As onto a name that, with its extension, is an existing file asks
// before overwriting it.
TEST_F(MVKMainFileGuardsTest, SaveAsAsksBeforeOverwritingTheNameWithItsExtension) {
    const std::string path = MakeDat("site.dat");
    MVKMain& main = Start();
    Open(path);
    const std::string before = ReadFileBytes(path);
    main.Config().HangTime1[1] = "77";
    dialogs.ExpectSaveFile(Dat("site")).ExpectMessage("Save Database", MessageAnswer::No);
    EXPECT_FALSE(main.mnuFileSaveAs_Click());
    EXPECT_TRUE(ReadFileBytes(path) == before);
}

}  // namespace
}  // namespace qm740::testing
