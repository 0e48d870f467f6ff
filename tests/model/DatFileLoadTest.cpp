// LoadDatFile's frame: the firmware check, the option flags, the error log,
// the summary and the failure paths.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/DatFile.h"
#include "model/Settings.h"
#include "support/DatFileSupport.h"

namespace qm740 {
namespace {

using testing::ReadFileBytes;
using testing::WriteFileBytes;

// A valid, complete dat file (every option on) in a fresh program folder.
class DatFileLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Configuration full = testing::FullConfiguration(path);
        ASSERT_TRUE(SaveDatFile(full, world.dialogs));
        testing::SetProgramVersion(config);
        config.DatFileName = path;
    }

    void SetVersionKey(const std::string& key, std::optional<std::string> value) {
        ASSERT_TRUE(WriteSetting("Version", key, value, path));
    }

    DatLoadOutcome Load() { return LoadDatFile(config, world.env); }

    testing::DatFileWorld world;
    std::string path = world.Path("controller.dat");
    Configuration config;
};

// One box of a scripted exchange: a message answered, or an input typed.
struct Prompt {
    bool input;
    const char* title;
    MessageAnswer answer;
    std::string textPart;  // for an input box: the text typed
};
Prompt Box(const char* title, MessageAnswer answer, std::string textPart = {}) {
    return {false, title, answer, std::move(textPart)};
}
Prompt Typed(std::string text) { return {true, "Enter Firmware Version", MessageAnswer::Ok, std::move(text)}; }

struct LoadFirmwareCase {
    const char* name;
    std::optional<std::string> fileVersion;  // nullopt: no FirmwareVersion key
    std::vector<Prompt> prompts;
    DatLoadResult result;
    std::string modelVersion;
    std::optional<std::string> fileVersionAfter;
    std::optional<std::string> mvkVersionAfter;
};
void PrintTo(const LoadFirmwareCase& c, std::ostream* os) { *os << c.name; }

class DatFileFirmwareTest : public DatFileLoadTest, public ::testing::WithParamInterface<LoadFirmwareCase> {};

constexpr const char* kVersionTitle = "VERSION DIFFERENCE";
const std::string kNoVersion = "This DAT file does not have a Firmware version\r\n\r\nWould you like to enter the version manually now?";
const std::string kNoVersionWarning =
    "Editing a DAT file for one version of the firmware with MVK for a different version can create errors in "
    "your data\r\n\r\nThis MVK is for Firmware version: 76xx";
const std::string kMismatch =
    "This version of MVK is for use with Firmware version 76xx\r\nThis DAT file is for Firmware version 750\r\n\r\n"
    "This version of the MVK is NOT consistent with the Firmware version of the DAT file\r\n"
    "Editing the DAT file with this version of the MVK could create errors in your data\r\n\r\n"
    "Do you wish to continue editing this DAT file?";
const std::string kOverwrite =
    "Do you wish to have MVK overwrite the Version settings in your loaded dat file (this will prevent this "
    "error from occuring when you open this dat file in the future)?";

TEST_P(DatFileFirmwareTest, AsksAndLoads) {
    const LoadFirmwareCase& c = GetParam();
    SetVersionKey("FirmwareVersion", c.fileVersion);
    const std::string mvkBefore = *LoadIniFile(path).Get("Version", "MVKVersion");
    WriteFileBytes(world.ErrorLogPath(), "previous log");
    for (const Prompt& p : c.prompts) {
        if (p.input)
            world.dialogs.ExpectInput(p.title, p.textPart);
        else
            world.dialogs.ExpectMessage(p.title, p.answer, p.textPart);
    }

    const DatLoadOutcome outcome = Load();
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_TRUE(world.dialogs.AllAnswered());
    EXPECT_EQ(config.FirmwareVersion, c.modelVersion);
    EXPECT_EQ(config.DatLoaded, c.result == DatLoadResult::Loaded);
    const IniDocument file = LoadIniFile(path);
    EXPECT_EQ(file.Get("Version", "FirmwareVersion"), c.fileVersionAfter);
    EXPECT_EQ(file.Get("Version", "MVKVersion"), c.mvkVersionAfter.value_or(mvkBefore));
    if (c.result == DatLoadResult::Refused) {
        // Refused before the log is opened: the previous one stays, the model is empty.
        EXPECT_EQ(ReadFileBytes(world.ErrorLogPath()), "previous log");
        EXPECT_EQ(config.HangTime1[1], "");
        EXPECT_EQ(config.Macro[1], "");
    } else {
        EXPECT_EQ(ReadFileBytes(world.ErrorLogPath()).rfind("RESULTS OF dat EDIT/VALIDATION\r\n", 0), 0u);
        EXPECT_EQ(config.HangTime1[1], "11");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatFileFirmwareTest,
    ::testing::Values(
        LoadFirmwareCase{"Matching", "764", {}, DatLoadResult::Loaded, "764", "764", std::nullopt},
        LoadFirmwareCase{"MissingNotEntered",
                     std::nullopt,
                     {Box(kVersionTitle, MessageAnswer::No, kNoVersion),
                      Box(kVersionTitle, MessageAnswer::Ok, kNoVersionWarning)},
                     DatLoadResult::Loaded, "", std::nullopt, std::nullopt},
        LoadFirmwareCase{"MissingEntered",
                     std::nullopt,
                     {Box(kVersionTitle, MessageAnswer::Yes, kNoVersion), Typed(" 7.64 ")},
                     DatLoadResult::Loaded, "764", "764", std::nullopt},
        LoadFirmwareCase{"EmptyAnswerAsksAgain",
                     "Default",
                     {Box(kVersionTitle, MessageAnswer::Yes), Typed(""), Box(kVersionTitle, MessageAnswer::No),
                      Box(kVersionTitle, MessageAnswer::Ok)},
                     DatLoadResult::Loaded, "", "", std::nullopt},
        LoadFirmwareCase{"MismatchRefused", "750", {Box(kVersionTitle, MessageAnswer::No, kMismatch)},
                     DatLoadResult::Refused, "750", "750", std::nullopt},
        LoadFirmwareCase{"MismatchKept",
                     "750",
                     {Box(kVersionTitle, MessageAnswer::Yes, kMismatch), Box(kVersionTitle, MessageAnswer::No, kOverwrite)},
                     DatLoadResult::Loaded, "750", "750", std::nullopt},
        LoadFirmwareCase{"MismatchOverwritten",
                     "750",
                     {Box(kVersionTitle, MessageAnswer::Yes, kMismatch), Box(kVersionTitle, MessageAnswer::Yes, kOverwrite)},
                     DatLoadResult::Loaded, "764", "764", "750"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatFileLoadTest, MismatchBoxesAreCriticalWithNoAsDefault) {
    SetVersionKey("FirmwareVersion", "750");
    world.dialogs.ExpectMessage(kVersionTitle, MessageAnswer::Yes).ExpectMessage(kVersionTitle, MessageAnswer::No);
    Load();
    for (const auto& box : world.dialogs.Messages()) {
        EXPECT_EQ(box.buttons, MessageButtons::YesNo);
        EXPECT_EQ(box.icon, MessageIcon::Critical);
        EXPECT_EQ(box.defaultButton, MessageAnswer::No);
    }
    EXPECT_EQ(world.clock.SleptMs(), 100);
}

TEST_F(DatFileLoadTest, ConvertedIsHeldWithoutItsPoint) {
    for (const auto& [written, held] : std::vector<std::pair<std::optional<std::string>, std::string>>{
             {"7.38", "738"}, {"750", "750"}, {std::nullopt, "0"}, {"7.5x", "75"}, {"abc", "0"}}) {
        SetVersionKey("Converted", written);
        // An old format level makes the macro section convert; every macro
        // of this file is empty, so nothing is asked.
        ASSERT_EQ(Load().result, DatLoadResult::Loaded);
        EXPECT_EQ(config.Converted, held) << written.value_or("(missing)");
    }
}

// The option questions: a value other than "1" or "0" asks, after a beep,
// and the answer goes into the file.
struct LoadOptionCase {
    const char* name;
    const char* key;
    std::optional<std::string> value;
    std::optional<MessageAnswer> answer;  // none: no question
    bool flag;
    OptionTick tick;
    std::optional<std::string> valueAfter;
};
void PrintTo(const LoadOptionCase& c, std::ostream* os) { *os << c.name; }

class DatFileOptionTest : public DatFileLoadTest, public ::testing::WithParamInterface<LoadOptionCase> {};

TEST_P(DatFileOptionTest, SetsTheFlagAndTheTick) {
    const LoadOptionCase& c = GetParam();
    SetVersionKey(c.key, c.value);
    const std::string key = c.key;
    const std::string what = key == "HasRTC" ? "RTC" : key == "HasAP1" ? "AP1" : "EEPROM";
    const std::string question = what == "EEPROM"
                                     ? "Is this file for a controller with External EEPROM installed?"
                                     : "Is this file for a controller with an " + what + " installed?";
    if (c.answer) world.dialogs.ExpectMessage(what + " Installed?", *c.answer, question);
    // The opposite of what the file says, as an earlier load may have left it.
    config.HasRTC = config.HasAP1 = config.HasEEPROM = !c.flag;

    const DatLoadOutcome outcome = Load();
    ASSERT_EQ(outcome.result, DatLoadResult::Loaded);
    EXPECT_TRUE(world.dialogs.AllAnswered());
    const bool flag = key == "HasRTC" ? config.HasRTC : key == "HasAP1" ? config.HasAP1 : config.HasEEPROM;
    const OptionTick tick = key == "HasRTC" ? outcome.ticks.rtc : key == "HasAP1" ? outcome.ticks.ap1 : outcome.ticks.eeprom;
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(tick, c.tick);
    EXPECT_EQ(LoadIniFile(path).Get("Version", c.key), c.valueAfter);
    int beeps = 0;
    for (const auto& shown : world.dialogs.Transcript()) {
        if (shown.kind == "beep") ++beeps;
        if (shown.kind == "message") {
            EXPECT_EQ(beeps, 1) << "the beep comes before the question";
            EXPECT_EQ(shown.icon, MessageIcon::Question);
        }
    }
    EXPECT_EQ(beeps, c.answer ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DatFileOptionTest,
    ::testing::Values(
        LoadOptionCase{"RtcOne", "HasRTC", "1", std::nullopt, true, OptionTick::Yes, "1"},
        LoadOptionCase{"RtcZero", "HasRTC", "0", std::nullopt, false, OptionTick::No, "0"},
        LoadOptionCase{"RtcMissingYes", "HasRTC", std::nullopt, MessageAnswer::Yes, true, OptionTick::Yes, "1"},
        LoadOptionCase{"RtcOddNo", "HasRTC", "yes", MessageAnswer::No, false, OptionTick::No, "0"},
        // A file that says "0" is without AP1, whatever an earlier load said.
        LoadOptionCase{"Ap1Zero", "HasAP1", "0", std::nullopt, false, OptionTick::No, "0"},
        LoadOptionCase{"Ap1One", "HasAP1", "1", std::nullopt, true, OptionTick::Yes, "1"},
        LoadOptionCase{"Ap1MissingNo", "HasAP1", std::nullopt, MessageAnswer::No, false, OptionTick::No, "0"},
        LoadOptionCase{"EepromZero", "HasEEPROM", "0", std::nullopt, false, OptionTick::No, "0"},
        LoadOptionCase{"EepromPaddedTwo", "HasEEPROM", "2", MessageAnswer::Yes, true, OptionTick::Yes, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatFileLoadTest, DvrWriteComesFromEachFile) {
    struct Case {
        std::optional<std::string> value;
        bool enabled;
        OptionTick tick;
    };
    for (const Case& c : {Case{"1", true, OptionTick::Yes}, Case{"0", false, OptionTick::No},
                          Case{"2", false, OptionTick::None}, Case{std::nullopt, false, OptionTick::None}}) {
        SetVersionKey("DVRWrite", c.value);
        config.DVRWriteEnabled = !c.enabled;
        const DatLoadOutcome outcome = Load();
        ASSERT_EQ(outcome.result, DatLoadResult::Loaded);
        EXPECT_EQ(config.DVRWriteEnabled, c.enabled) << c.value.value_or("(missing)");
        EXPECT_EQ(outcome.ticks.dvrWrite, c.tick) << c.value.value_or("(missing)");
        EXPECT_EQ(LoadIniFile(path).Get("Version", "DVRWrite"), c.value);
    }
    EXPECT_TRUE(world.dialogs.Transcript().empty());
}

TEST_F(DatFileLoadTest, ErrorLogThatCannotBeOpenedFailsTheLoad) {
    // The log's name taken by a folder.
    std::filesystem::create_directory(world.ErrorLogPath());
    world.dialogs.ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok,
                                "Location = Declarations: FileLoad: Open Error File\r\n\r\n"
                                "An error occurred while loading from dat file:\r\n\r\n" +
                                    path +
                                    "\r\n\r\nTHE DATA FROM THE dat FILE IS INCOMPLETE OR ERRONEOUS.  DO NOT USE "
                                    "IT!!!\r\nThe file has not been loaded.  Please check the dat file for "
                                    "errors, and then open it again.\r\nIf the error continues, please "
                                    "notify Velmar and make sure you give them the information above.\r\n\r\n"
                                    "Please save this information for support assistance");
    config.DatLoaded = true;
    EXPECT_EQ(Load().result, DatLoadResult::Failed);
    EXPECT_TRUE(world.dialogs.AllAnswered());
    EXPECT_FALSE(config.DatLoaded);
    EXPECT_EQ(world.dialogs.Messages().at(0).icon, MessageIcon::Critical);
}

TEST_F(DatFileLoadTest, ErrorLogThatCannotBeWrittenFailsTheLoadAtItsEnd) {
    // The log opens, but nothing written to it reaches the disk.
    std::filesystem::create_symlink("/dev/full", world.ErrorLogPath());
    ASSERT_TRUE(WriteSetting("Unlock", "Lock", "D", path));
    world.dialogs.ExpectMessage("Error!", MessageAnswer::Ok, "Current Lock Code and Current Terminator Digit")
        .ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok,
                       "Location = Declarations: FileLoad\r\n\r\nAn error occurred while loading from dat file:");
    EXPECT_EQ(Load().result, DatLoadResult::Failed);
    EXPECT_TRUE(world.dialogs.AllAnswered());
    EXPECT_FALSE(config.DatLoaded);
    // The file that asked for the access-code window is not the one in use.
    EXPECT_FALSE(config.OpenUnlockAfterLoad);
}

// A dat file that exists but cannot be read (here a pipe, which would also
// block a plain read) fails the load at once: it is not loaded as an empty
// file, defaulted and written over.
TEST_F(DatFileLoadTest, FileThatCannotBeReadFailsTheLoadAndStaysAsItWas) {
    const std::string pipe = world.Path("pipe.dat");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    config.DatFileName = pipe;
    WriteFileBytes(world.ErrorLogPath(), "previous log");
    world.dialogs.ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok,
                                "Location = Declarations: FileLoad: Firmware Version\r\n");
    EXPECT_EQ(Load().result, DatLoadResult::Failed);
    EXPECT_TRUE(world.dialogs.AllAnswered());
    EXPECT_NE(world.dialogs.Messages().at(0).text.find("Cannot read " + pipe), std::string::npos);
    EXPECT_FALSE(config.DatLoaded);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(ReadFileBytes(world.ErrorLogPath()), "previous log");
}

// A read that fails part way (an I/O error; /proc/self/mem fails its first
// read) fails the load too, rather than loading an empty file and asking for
// every option of it.
TEST_F(DatFileLoadTest, FileWhoseReadFailsFailsTheLoad) {
    const std::string broken = world.Path("broken.dat");
    std::filesystem::create_symlink("/proc/self/mem", broken);
    config.DatFileName = broken;
    world.dialogs.ExpectMessage("***** MVK SYSTEM ERROR *****", MessageAnswer::Ok,
                                "Location = Declarations: FileLoad: Firmware Version\r\n");
    EXPECT_EQ(Load().result, DatLoadResult::Failed);
    EXPECT_TRUE(world.dialogs.AllAnswered());
    EXPECT_NE(world.dialogs.Messages().at(0).text.find("Cannot read " + broken), std::string::npos);
    EXPECT_FALSE(config.DatLoaded);
}

// A dat file that an editor saved with a UTF-8 byte-order mark loads as the
// same file without it: no question about a [Version] it could not find,
// the same model, nothing written; a save keeps the mark and one [Version].
TEST_F(DatFileLoadTest, ByteOrderMarkLoadsAsWithoutOne) {
    Configuration plain;
    testing::SetProgramVersion(plain);
    plain.DatFileName = path;
    ASSERT_EQ(LoadDatFile(plain, world.env).result, DatLoadResult::Loaded);
    const std::string marked = "\xEF\xBB\xBF" + ReadFileBytes(path);
    WriteFileBytes(path, marked);

    ASSERT_EQ(Load().result, DatLoadResult::Loaded);
    EXPECT_TRUE(world.dialogs.Transcript().empty());
    EXPECT_EQ(testing::ValueDifferences(plain, config), "");
    EXPECT_TRUE(ReadFileBytes(path) == marked);
    config.DatSaved = false;
    ASSERT_TRUE(SaveDatFile(config, world.dialogs));
    const std::string saved = ReadFileBytes(path);
    EXPECT_EQ(saved.rfind("\xEF\xBB\xBF[Version]\r\n", 0), 0u);
    EXPECT_EQ(saved.find("[Version]", 4), std::string::npos);
    EXPECT_EQ(saved.find("\xEF\xBB\xBF", 1), std::string::npos);
}

// A file whose lines end in bare CRs, or in CR CR LF (both made by text
// editors), is the same file: it loads to the same model without a box,
// where before it read as one line and every value was defaulted.
TEST_F(DatFileLoadTest, OtherLineEndsLoadTheSameModel) {
    // As saved, with the older voice ID keys a load carries over.
    const std::string crlf = ReadFileBytes(path);
    ASSERT_EQ(Load().result, DatLoadResult::Loaded);
    const Configuration expected = config;
    for (const std::string lineEnd : {"\r", "\r\r\n"}) {
        std::string text;
        for (std::size_t i = 0; i < crlf.size(); ++i) {
            if (crlf.compare(i, 2, "\r\n") == 0) {
                text += lineEnd;
                ++i;
            } else {
                text += crlf[i];
            }
        }
        const std::string other = world.Path("other.dat");
        WriteFileBytes(other, text);
        Configuration loaded;
        testing::SetProgramVersion(loaded);
        loaded.DatFileName = other;
        EXPECT_EQ(LoadDatFile(loaded, world.env).result, DatLoadResult::Loaded);
        EXPECT_TRUE(world.dialogs.Transcript().empty());
        loaded.DatFileName = expected.DatFileName;
        EXPECT_TRUE(loaded == expected) << "line end " << (lineEnd == "\r" ? "CR" : "CR CR LF");
        EXPECT_EQ(loaded.VoiceID1[1], expected.VoiceID1[1]);
    }
}

TEST_F(DatFileLoadTest, AnswersThatCannotBeWrittenAreReported) {
    SetVersionKey("HasRTC", std::nullopt);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    world.dialogs.ExpectMessage("RTC Installed?", MessageAnswer::Yes)
        .ExpectMessage("DAT File Not Updated", MessageAnswer::Ok, "read-only");
    const DatLoadOutcome outcome = Load();
    EXPECT_EQ(outcome.result, DatLoadResult::Loaded);
    EXPECT_TRUE(world.dialogs.AllAnswered());
    // The answer and the voice IDs carried over count for this load.
    EXPECT_TRUE(config.HasRTC);
    EXPECT_EQ(config.VoiceID1[1], "Q M SEVEN FOURTY");
    EXPECT_EQ(LoadIniFile(path).Get("Version", "HasRTC"), std::nullopt);
    EXPECT_NE(world.dialogs.Messages().at(1).text.find("Save the dat file"), std::string::npos);
}

// The load waits, but lets no window event run while it does: a menu or
// tab acting on the half-filled model would mix two files.
TEST_F(DatFileLoadTest, NoYieldsInsideALoad) {
    struct EventFreeWaiter : testing::VirtualClock {
        void Sleep(int) override { ADD_FAILURE() << "a wait of the load let window events run"; }
        void Pump() override { ADD_FAILURE() << "the load let window events run"; }
        void SleepWithoutEvents(int milliseconds) override { quietMs += milliseconds; }
        int quietMs = 0;
    } waiter;
    DatLoadEnvironment env{world.dialogs, world.clock, waiter, world.launcher, world.folder};
    // Round the firmware loop twice: the mended version is checked again.
    SetVersionKey("FirmwareVersion", "750");
    world.dialogs.ExpectMessage(kVersionTitle, MessageAnswer::Yes).ExpectMessage(kVersionTitle, MessageAnswer::Yes);
    EXPECT_EQ(LoadDatFile(config, env).result, DatLoadResult::Loaded);
    EXPECT_TRUE(world.dialogs.AllAnswered());
    EXPECT_EQ(waiter.quietMs, 200);
}

}  // namespace
}  // namespace qm740
