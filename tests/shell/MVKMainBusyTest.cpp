// One load or save at a time: while one runs (here, while one of its boxes
// waits for an answer) every file command of the window is refused with a
// beep and asks nothing.
#include <filesystem>

#include "shell/MainWindowFixture.h"

namespace qm740::testing {
namespace {

class MVKMainBusyTest : public MainWindowTest {
protected:
    // Tries every file command of the window; returns what they showed.
    std::vector<ScriptedDialogs::Shown> TryEveryFileCommand() {
        const std::size_t before = dialogs.Transcript().size();
        window->mnuFileOpen_Click();
        window->mnuFilesList_Click(1);
        EXPECT_FALSE(window->mnuFileSave_Click());
        EXPECT_FALSE(window->mnuFileSaveAs_Click());
        window->mnuFileExit_Click();
        EXPECT_FALSE(window->close());
        EXPECT_FALSE(window->ProgramEnded());
        const auto& all = dialogs.Transcript();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

    static std::vector<std::string> Kinds(const std::vector<ScriptedDialogs::Shown>& shown) {
        std::vector<std::string> kinds;
        for (const auto& s : shown) kinds.push_back(s.kind);
        return kinds;
    }

    const std::vector<std::string> kSixBeeps = std::vector<std::string>(6, "beep");
};

TEST_F(MVKMainBusyTest, FileCommandsAreRefusedWhileALoadWaitsOnABox) {
    const std::string good = MakeDat("good.dat"), old = MakeDat("old.dat");
    ASSERT_TRUE(WriteSetting("Version", "FirmwareVersion", std::string_view("650"), old));
    MVKMain& main = Start();
    main.show();
    Open(good);
    ASSERT_FALSE(main.Busy());

    bool tried = false;
    dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& box) {
        if (box.title != "VERSION DIFFERENCE" || tried) return;
        tried = true;
        EXPECT_TRUE(main.Busy());
        EXPECT_EQ(Kinds(TryEveryFileCommand()), kSixBeeps);
    };
    dialogs.ExpectOpenFile(old).ExpectMessage("VERSION DIFFERENCE", MessageAnswer::No);
    main.mnuFileOpen_Click();
    dialogs.whileMessageShown = nullptr;
    ASSERT_TRUE(tried);
    EXPECT_FALSE(main.Busy());
    EXPECT_FALSE(main.Config().DatLoaded);

    // Once the load is over the commands work again.
    Open(good);
    EXPECT_EQ(main.Config().DatFileName, good);
}

TEST_F(MVKMainBusyTest, FileCommandsAreRefusedWhileAFailedSaveReportsItself) {
    const std::string path = MakeDat("site.dat");
    MVKMain& main = Start();
    main.show();
    Open(path);
    main.Config().HangTime1[1] = "77";
    main.Config().DatSaved = false;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const std::string before = ReadFileBytes(path);

    int tried = 0;
    bool inside = false;  // a save let through would show these boxes again
    dialogs.whileMessageShown = [&](const ScriptedDialogs::Shown& box) {
        if (box.title != "***** MVK SYSTEM ERROR *****" || inside) return;
        inside = true;
        ++tried;
        EXPECT_TRUE(main.Busy());
        EXPECT_EQ(Kinds(TryEveryFileCommand()), kSixBeeps) << "box " << tried;
        inside = false;
    };
    dialogs.ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok, "FileWrite")
        .ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok, "The file on disk has been left as it was.");
    EXPECT_FALSE(main.mnuFileSave_Click());
    dialogs.whileMessageShown = nullptr;
    EXPECT_EQ(tried, 2);
    EXPECT_FALSE(main.Busy());
    EXPECT_TRUE(ReadFileBytes(path) == before);
    EXPECT_EQ(main.Config().DatFileName, path);
    EXPECT_FALSE(main.Config().DatSaved);
}

}  // namespace
}  // namespace qm740::testing
