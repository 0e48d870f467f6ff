// A save that the system refuses: the file on disk stays as it was, the
// system error box gives the system's own reason and number, the second box
// says the file is whole and the configuration still here, and nothing of
// the model changes.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/DatFile.h"
#include "support/DatFileSupport.h"

namespace qm740 {
namespace {

using testing::DatFileWorld;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

constexpr const char* kTitle = "***** MVK SYSTEM ERROR *****";
const std::string kOldFile = "[Version]\r\nFirmwareVersion=764\r\n[Notes]\r\nSite=Hilltop\r\n";

std::string SecondBoxText(const std::string& path) {
    return "An error occurred while writing data to dat file:\r\n\r\n" + path +
           "\r\n\r\nThe file on disk has been left as it was.\r\n"
           "Your configuration is still in the program: save it with Save As to another place.\r\n"
           "If the error continues, please notify Velmar and make sure you give them the information above.";
}

// The first lines of the system error box for the system's error `number`.
std::string SystemReason(int number) {
    return "Error Number = " + std::to_string(number) + "\r\nError = " + std::strerror(number) +
           "\r\nLocation = Declarations: FileWrite\r\n";
}

// A configuration with changes not saved and a new lock code waiting: a
// failed save must leave all of it as it was.
Configuration Unsaved(const std::string& path) {
    Configuration config = testing::FullConfiguration(path);
    config.DatSaved = false;
    config.NewLock = "5";
    config.P1MessageNum[1] = "0";
    return config;
}

enum class SaveFault {
    ReadOnlyFile,       // the file's permissions forbid writing (honoured for root too)
    FolderIsAFile,      // Save As into a "folder" that is a file
    FileSizeLimit,      // the system refuses the write part way (RLIMIT_FSIZE)
    ReadOnlyFolder,     // no new file in the folder: not for root, whom nothing stops
};

struct SaveFailureCase {
    const char* name;
    SaveFault fault;
    int number;  // the errno the box must show
    friend void PrintTo(const SaveFailureCase& c, std::ostream* os) { *os << c.name; }
};

class DatSaveFailureTest : public ::testing::TestWithParam<SaveFailureCase> {};

// Refuses writes of more than `bytes` for as long as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_P(DatSaveFailureTest, LeavesTheFileAndSaysWhy) {
    const SaveFailureCase c = GetParam();
    if (c.fault == SaveFault::ReadOnlyFolder && ::geteuid() == 0) GTEST_SKIP() << "root writes in any folder";
    DatFileWorld world;
    const std::string current = world.Path("site.dat");
    WriteFileBytes(current, kOldFile);
    Configuration config = Unsaved(current);
    std::string target = current;
    std::filesystem::path lockedFolder;

    switch (c.fault) {
        case SaveFault::ReadOnlyFile: std::filesystem::permissions(current, std::filesystem::perms::owner_read); break;
        case SaveFault::FolderIsAFile: target = current + "/copy.dat"; break;
        case SaveFault::FileSizeLimit: break;
        case SaveFault::ReadOnlyFolder:
            lockedFolder = world.folder.Path();
            std::filesystem::permissions(lockedFolder, std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
            break;
    }
    world.dialogs.ExpectMessage(kTitle, MessageAnswer::Ok, SystemReason(c.number))
        .ExpectMessage(kTitle, MessageAnswer::Ok, SecondBoxText(target));
    bool saved = true;
    if (c.fault == SaveFault::FileSizeLimit) {
        FileSizeLimit limit(1024);
        saved = SaveDatFileAs(config, world.dialogs, target);
    } else {
        saved = SaveDatFileAs(config, world.dialogs, target);
    }
    if (!lockedFolder.empty()) std::filesystem::permissions(lockedFolder, std::filesystem::perms::owner_all);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(world.dialogs.AllAnswered());
    ASSERT_EQ(world.dialogs.Messages().size(), 2u);
    EXPECT_EQ(world.dialogs.Messages()[1].text, SecondBoxText(target));
    EXPECT_EQ(ReadFileBytes(current), kOldFile);
    // No temporary file left behind either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(world.folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_FALSE(config.DatSaved);
    EXPECT_EQ(config.DatFileName, current);
    EXPECT_EQ(config.NewLock, "5");
    EXPECT_EQ(config.P1MessageNum[1], "0");
}

INSTANTIATE_TEST_SUITE_P(Faults, DatSaveFailureTest,
                         ::testing::Values(SaveFailureCase{"ReadOnlyFile", SaveFault::ReadOnlyFile, EACCES},
                                           SaveFailureCase{"FolderIsAFile", SaveFault::FolderIsAFile, ENOTDIR},
                                           SaveFailureCase{"WriteRefusedPartWay", SaveFault::FileSizeLimit, EFBIG},
                                           SaveFailureCase{"ReadOnlyFolder", SaveFault::ReadOnlyFolder, EACCES}),
                         [](const auto& info) { return std::string(info.param.name); });

// A full disk, on a small file system of its own: a child process mounts it
// in a mount namespace of its own (as root, or in a user namespace), saves
// there, and reports what it saw. Where neither is allowed, it cannot be
// simulated and the test is skipped.
TEST(DatSaveFullDiskTest, LeavesTheFileAndSaysNoSpace) {
    DatFileWorld world;
    const std::string disk = world.Path("disk");
    std::filesystem::create_directory(disk);
    const std::string path = disk + "/site.dat";
    const std::string report = world.Path("report");
    Configuration config = Unsaved(path);
    constexpr int kCannotSimulate = 77;

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(kCannotSimulate);
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        // Nothing mounted here may reach the rest of the system.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(kCannotSimulate);
        WriteFileBytes(path, kOldFile);
        {
            // Fill what is left.
            std::ofstream filler(disk + "/filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
            }
        }
        testing::ScriptedDialogs dialogs;
        dialogs.ExpectMessage(kTitle, MessageAnswer::Ok).ExpectMessage(kTitle, MessageAnswer::Ok);
        const bool saved = SaveDatFile(config, dialogs);
        std::ofstream out(report, std::ios::binary);
        out << (saved ? "saved" : "failed") << '\x1E' << (ReadFileBytes(path) == kOldFile ? "intact" : "changed")
            << '\x1E' << (config.DatSaved ? "DatSaved" : "not saved");
        for (const auto& box : dialogs.Messages()) out << '\x1E' << box.text;
        out.close();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotSimulate) GTEST_SKIP() << "no small file system can be mounted here";
    ASSERT_EQ(WEXITSTATUS(status), 0);

    std::vector<std::string> parts;
    std::string text = ReadFileBytes(report);
    for (std::size_t at = 0;;) {
        const auto end = text.find('\x1E', at);
        parts.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    ASSERT_EQ(parts.size(), 5u) << text;
    EXPECT_EQ(parts[0], "failed");
    EXPECT_EQ(parts[1], "intact");
    EXPECT_EQ(parts[2], "not saved");
    EXPECT_EQ(parts[3].rfind(SystemReason(ENOSPC), 0), 0u) << parts[3];
    EXPECT_NE(parts[3].find("No space left on device"), std::string::npos);
    EXPECT_EQ(parts[4], SecondBoxText(path));
}

}  // namespace
}  // namespace qm740
