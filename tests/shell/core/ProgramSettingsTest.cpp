#include "shell/core/ProgramSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "support/FakePlatform.h"

namespace qm740 {
namespace {

using testing::TempFolder;
using testing::WriteFileBytes;

class ProgramSettingsTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string ini = SettingsFilePath(folder);
    void Write(const std::string& text) { WriteFileBytes(ini, "[Main]\r\n" + text); }
};

TEST_F(ProgramSettingsTest, FileIsMvkIniInTheProgramFolder) { EXPECT_EQ(ini, folder.File("mvk.ini")); }

TEST_F(ProgramSettingsTest, MissingFileGivesZeroLinkSettingsAndNoGeometry) {
    EXPECT_EQ(ReadLinkSettings(ini), LinkSettings{});
    const WindowGeometry g = ReadMainWindowGeometry(ini);
    EXPECT_FALSE(g.width || g.height || g.top || g.left || g.state);
}

TEST_F(ProgramSettingsTest, LinkSettingsTakeTheRoundedNumberAtTheStart) {
    Write("DTMFDelay=250ms\r\nTxTemp=12.5\r\nWhichSend=\r\nComPort=9\r\nDTMFComPort=2.5\r\nSerialDelay= 1\r\n");
    const LinkSettings link = ReadLinkSettings(ini);
    EXPECT_EQ(link.DTMFToneDelay, 250);
    EXPECT_EQ(link.TxTemp, 12);
    EXPECT_EQ(link.WhichSend, 0);
    EXPECT_EQ(link.ComPort, 9);  // no range on reading
    EXPECT_EQ(link.DTMFComPort, 2);
    EXPECT_EQ(link.SerialDelay, 1);
}

TEST_F(ProgramSettingsTest, NumberTooLargeForItsSettingLeavesZero) {
    Write("ComPort=40000\r\nTxTemp=3000000000\r\nDTMFDelay=40000\r\n");
    const LinkSettings link = ReadLinkSettings(ini);
    EXPECT_EQ(link.ComPort, 0);
    EXPECT_EQ(link.TxTemp, 0);
    EXPECT_EQ(link.DTMFToneDelay, 40000);  // a long holds it
}

TEST_F(ProgramSettingsTest, DtmfModeWithRtsOfCom2) {
    Write("ComPort=0\r\nDTMFComPort=2\r\nWhichSend=2\r\n");
    const LinkSettings link = ReadLinkSettings(ini);
    EXPECT_EQ(link.ComPort, 0);
    EXPECT_EQ(link.DTMFComPort, 2);
    EXPECT_EQ(link.WhichSend, 2);
}

// A settings file saved by an editor that puts a UTF-8 byte-order mark at
// its start reads as without one, and keeps its mark and its one [Main]
// when the program writes it.
TEST_F(ProgramSettingsTest, ByteOrderMarkIsSkippedAndKept) {
    const std::string text = "[Main]\r\nComPort=3\r\nDTMFDelay=80\r\nLastQMFile(1)=/x/site.dat\r\n";
    WriteFileBytes(ini, text);
    const LinkSettings plain = ReadLinkSettings(ini);
    WriteFileBytes(ini, "\xEF\xBB\xBF" + text);
    EXPECT_EQ(ReadLinkSettings(ini), plain);
    EXPECT_EQ(plain.ComPort, 3);
    EXPECT_EQ(ReadRecentFiles(ini, [](const std::string&) { return true; }).Entries(),
              (std::vector<std::string>{"/x/site.dat"}));

    ASSERT_TRUE(WriteSetting(kMainSection, kComPortKey, std::string_view("4"), ini));
    ASSERT_TRUE(WriteExitSettings(ini, {800, 600, 40, 25, 0}, RecentFiles{}));
    const std::string written = testing::ReadFileBytes(ini);
    EXPECT_EQ(written.rfind("\xEF\xBB\xBF[Main]\r\nComPort=4\r\nDTMFDelay=80\r\n", 0), 0u) << written;
    EXPECT_EQ(written.find("[Main]", 4), std::string::npos) << written;
    EXPECT_EQ(written.find("\xEF\xBB\xBF", 1), std::string::npos) << written;
}

TEST(RoundedLeadingNumberTest, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundedLeadingNumber("0.5", 0, 10), 0);
    EXPECT_EQ(RoundedLeadingNumber("1.5", 0, 10), 2);
    EXPECT_EQ(RoundedLeadingNumber("2.5", 0, 10), 2);
    EXPECT_EQ(RoundedLeadingNumber("2.51", 0, 10), 3);
    EXPECT_EQ(RoundedLeadingNumber("x7", 0, 10), 0);
    EXPECT_EQ(RoundedLeadingNumber("11", 0, 10), std::nullopt);
}

TEST_F(ProgramSettingsTest, GeometryKeepsOnlyNumbers) {
    Write("Window Width=12000\r\nWindow Height=abc\r\nWindow Top= 15.5 \r\nWindow State=2\r\n");
    const WindowGeometry g = ReadMainWindowGeometry(ini);
    EXPECT_EQ(g.width, 12000.0);
    EXPECT_FALSE(g.height);
    EXPECT_EQ(g.top, 15.5);
    EXPECT_FALSE(g.left);
    EXPECT_EQ(g.state, 2);
    Write("Window State=7\r\n");
    EXPECT_FALSE(ReadMainWindowGeometry(ini).state);
}

TEST_F(ProgramSettingsTest, RecentFilesFromTenDownToOneOnlyExistingOnes) {
    const std::string a = folder.File("a.dat"), b = folder.File("b.dat"), c = folder.File("c.dat");
    Write("LastQMFile(1)=" + a + "\r\nLastQMFile(2)=" + b + "\r\nLastQMFile(3)=" + c + "\r\nLastQMFile(4)=" + a +
          "\r\nLastQMFile(5)=\r\n");
    const std::set<std::string> existing{a, b};
    const RecentFiles recent = ReadRecentFiles(ini, [&](const std::string& p) { return existing.count(p) > 0; });
    // c is gone; a, also under key 4, is listed once at the place of key 1.
    EXPECT_EQ(recent.Entries(), (std::vector<std::string>{a, b}));
}

TEST_F(ProgramSettingsTest, ExitWritesGeometryAndAllTenRecentKeys) {
    Write("ComPort=3\r\nLastQMFile(7)=old.dat\r\n");
    RecentFiles recent;
    recent.Push("/data/two.dat");
    recent.Push("/data/one.dat");
    ASSERT_TRUE(WriteExitSettings(ini, {800, 600, 40, 25, 2}, recent));
    EXPECT_EQ(ReadSetting("Main", "Window Width", ini), "800");
    EXPECT_EQ(ReadSetting("Main", "Window Height", ini), "600");
    EXPECT_EQ(ReadSetting("Main", "Window Top", ini), "40");
    EXPECT_EQ(ReadSetting("Main", "Window Left", ini), "25");
    EXPECT_EQ(ReadSetting("Main", "Window State", ini), "2");
    EXPECT_EQ(ReadSetting("Main", "LastQMFile(1)", ini), "/data/one.dat");
    EXPECT_EQ(ReadSetting("Main", "LastQMFile(2)", ini), "/data/two.dat");
    EXPECT_EQ(ReadSetting("Main", "ComPort", ini), "3");  // other keys stay
    const IniDocument file = LoadIniFile(ini);
    for (int n = 3; n <= 10; ++n) EXPECT_EQ(file.Get("Main", RecentFileKey(n)), "") << n;  // present, empty
    // And what was written reads back as the same geometry.
    const WindowGeometry g = ReadMainWindowGeometry(ini);
    EXPECT_EQ(g.width, 800.0);
    EXPECT_EQ(g.state, 2);
}

TEST_F(ProgramSettingsTest, ExitWriteThatFailsIsReported) {
    std::filesystem::create_directory(ini);  // a folder where the file should be
    const WriteResult written = WriteExitSettings(ini, {}, RecentFiles{});
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.error.empty());
}

// An mvk.ini that is there but cannot be read (write-only) keeps what it
// holds: the exit write is refused, rather than made from an empty file,
// which would drop the link settings and the port map. Run in a child that
// gives up root, for whom every file is readable.
TEST_F(ProgramSettingsTest, ExitWriteLeavesASettingsFileItCannotRead) {
    const std::string text = "[Main]\r\nComPort=3\r\n[Ports]\r\nCOM3=/dev/ttyS7\r\n";
    WriteFileBytes(ini, text);
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(ini.c_str(), 0200), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(ini.c_str(), kNobody, kNobody), 0);
    }
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) std::_Exit(2);
            if (::access(ini.c_str(), R_OK) == 0) std::_Exit(3);
            const WriteResult written = WriteExitSettings(ini, {800, 600, 40, 25, 0}, RecentFiles{});
            std::_Exit(written ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    ASSERT_EQ(::chmod(ini.c_str(), 0600), 0);
    EXPECT_EQ(testing::ReadFileBytes(ini), text);
}

}  // namespace
}  // namespace qm740
