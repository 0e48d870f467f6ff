// The upload over the air: the tones of a complete upload against their
// golden log, the unlock periods, a selective upload without flags, a failed
// play, and the tones themselves decoded by multimon-ng.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include "link/CommandSenders.h"
#include "support/PythonConfigParser.h"
#include "support/TestData.h"
#include "support/UploadSupport.h"

namespace qm740 {
namespace {

using testing::DtmfUploadWorld;
using testing::FlagEverything;

std::string GoldenPath() { return TestDataPath("upload_complete_dtmf.golden"); }

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(UploadDtmfTest, CompleteUploadPlaysTheGoldenCommands) {
    DtmfUploadWorld world;
    ASSERT_EQ(world.Upload(true), 0);
    const std::vector<std::string>& log = world.link.TokenLog();
    if (std::getenv("QM740_WRITE_GOLDEN") != nullptr) {
        std::ofstream out(GoldenPath(), std::ios::binary);
        for (const std::string& command : log) out << command << "\n";
    }
    EXPECT_EQ(log, ReadLines(GoldenPath()));
    // One sound per command: the sound device starts once per command.
    EXPECT_EQ(world.audio.played.size(), log.size());
    EXPECT_EQ(world.steps, 1098);
    EXPECT_FALSE(world.keying.IsOpen());
    EXPECT_TRUE(world.keying.LinesAtLastOpen().dtr);
    EXPECT_FALSE(world.keying.Dtr()) << "the keying line was left set";

    // Port 1 unlocks the controller-wide sections; after the new
    // terminator every command ends with it, the lock after it included.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "12468D");
    const auto terminator = std::find(log.begin(), log.end(), "*9020CD");
    ASSERT_NE(terminator, log.end());
    EXPECT_EQ(*(terminator - 1), "12468D");
    EXPECT_EQ(*(terminator + 1), "#C");
    EXPECT_EQ(*(terminator + 2), "12468C");
    // The new lock code is played with the code it replaces, then in force.
    const auto lock = std::find(log.begin(), log.end(), "*9010*C");
    ASSERT_NE(lock, log.end());
    EXPECT_EQ(*(lock + 1), "#C");
    EXPECT_EQ(log.back(), "*C");
    // Port 2's new code goes in port 2's own period, with the code in force then.
    const auto port2 = std::find(log.begin(), log.end(), "*90009876C");
    ASSERT_NE(port2, log.end());
    EXPECT_EQ(*(port2 - 1), "22468C");

    const auto ini = testing::ReadWithConfigParser(world.config.DatFileName);
    ASSERT_TRUE(ini.has_value());
    EXPECT_EQ(ini->at({"Unlock", "terminator"}), "C");
    EXPECT_EQ(ini->at({"Unlock", "newterminator"}), "");
    EXPECT_EQ(ini->at({"Unlock", "currentportunlock(2)"}), "9876");
    EXPECT_EQ(ini->at({"Unlock", "lock"}), "*");
}

TEST(UploadDtmfTest, PortsNeverShareAnUnlockPeriod) {
    DtmfUploadWorld world;
    ASSERT_EQ(world.Upload(true), 0);
    const std::vector<std::string>& log = world.link.TokenLog();
    // Every unlock is closed by a lock before the next unlock.
    const std::set<std::string> unlocks = {"12468D", "12468C", "22468C", "32468C", "9876C", "22468D"};
    bool open = false;
    for (const std::string& command : log) {
        if (unlocks.count(command) != 0) {
            EXPECT_FALSE(open) << "unlocked twice before " << command;
            open = true;
        } else if (command == "#C" || command == "*C" || command == "#D") {
            open = false;
        }
    }
}

TEST(UploadDtmfTest, SelectiveUploadWithoutFlagsKeysLocksAndUnkeys) {
    DtmfUploadWorld world;
    world.config.DVRWriteEnabled = true;
    EXPECT_EQ(world.Upload(false), 0);
    EXPECT_EQ(world.link.TokenLog(), std::vector<std::string>{"#D"});
    EXPECT_EQ(world.clock.MonotonicMs(), 350);  // the key-up delay and the 50 ms between the opening lines
    EXPECT_EQ(world.steps, 1100 - 70);
    EXPECT_FALSE(world.keying.IsOpen());
    EXPECT_EQ(world.keying.Opens(), 1);
}

// A sound card that gives out after `good` sounds.
class DtmfFailingAudio : public testing::RecordingAudio {
public:
    explicit DtmfFailingAudio(std::size_t good) : good_(good) {}
    bool PlayWav(const std::vector<std::uint8_t>& image) override {
        if (played.size() >= good_) return false;
        return RecordingAudio::PlayWav(image);
    }

private:
    std::size_t good_;
};

TEST(UploadDtmfTest, AFailedPlayStopsLikeARefusal) {
    // Selective upload of every flag: unlock (1), memory 1's four commands
    // (2-5), memory 2's first command fails.
    testing::TempFolder folder;
    testing::ScriptedDialogs dialogs;
    testing::VirtualClock clock;
    testing::SimSerialPort keying(clock);
    DtmfFailingAudio audio(5);
    LinkSettings settings;
    settings.DTMFComPort = 2;
    settings.WhichSend = 2;
    Configuration config = testing::UploadConfiguration(folder.File("u.dat"));
    FlagEverything(config);
    LinkState state;
    DtmfLink link(keying, audio, clock, dialogs, settings, config);
    UploadEnvironment env{config, state, dialogs, clock, nullptr, &link};
    dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok);
    EXPECT_EQ(fSendUpdate(false, env), 8);
    EXPECT_TRUE(dialogs.AllAnswered());
    EXPECT_FALSE(config.RemoteMemoryChanged[1]);
    EXPECT_TRUE(config.RemoteMemoryChanged[2]);
    EXPECT_TRUE(config.HangTime1Changed[1]);
    EXPECT_FALSE(keying.IsOpen());
    EXPECT_TRUE(keying.LinesAtLastOpen().rts);
    EXPECT_FALSE(keying.Rts()) << "the keying line was left set";
    EXPECT_EQ(link.TokenLog().size(), 5u);
}

// After keying, the key-up delay, then the two opening CRs that have no line
// over the air: each keeps its serial delay, with the 50 ms between them.
// The first unlock sound (which opens with its own gap of silence) starts
// only then.
TEST(UploadDtmfTest, TheFirstUnlockWaitsForTheKeyUpDelayAndBothOpeningLines) {
    struct Case {
        long txTemp;
        long serialDelay;
        std::int64_t firstSoundMs;
    };
    for (const Case& c : {Case{300, 0, 350}, Case{300, 7, 364}, Case{0, 1, 52}}) {
        SCOPED_TRACE(std::to_string(c.txTemp) + " " + std::to_string(c.serialDelay));
        testing::TempFolder folder;
        testing::ScriptedDialogs dialogs;
        testing::VirtualClock clock;
        testing::SimSerialPort keying(clock);
        testing::RecordingAudio audio;
        audio.timedBy = &clock;
        LinkSettings settings;
        settings.DTMFComPort = 2;
        settings.WhichSend = 1;
        settings.TxTemp = c.txTemp;
        settings.SerialDelay = c.serialDelay;
        Configuration config = testing::UploadConfiguration(folder.File("u.dat"));
        config.RemoteMemoryChanged[1] = true;
        LinkState state;
        DtmfLink link(keying, audio, clock, dialogs, settings, config);
        UploadEnvironment env{config, state, dialogs, clock, nullptr, &link};
        ASSERT_EQ(fSendUpdate(false, env), 0);
        const auto& events = keying.Events();
        const auto keyed = std::find_if(events.begin(), events.end(), [](const auto& e) {
            return e.kind == testing::SimSerialPort::EventKind::Open;
        });
        ASSERT_NE(keyed, events.end());
        ASSERT_FALSE(audio.startsMs.empty());
        EXPECT_EQ(audio.startsMs.front() - keyed->atMs, c.firstSoundMs);
        EXPECT_EQ(link.TokenLog().front(), "12468D");
    }
}

TEST(UploadDtmfTest, AFailedPlayOfANewCodeLeavesItWaiting) {
    testing::TempFolder folder;
    testing::ScriptedDialogs dialogs;
    testing::VirtualClock clock;
    testing::SimSerialPort keying(clock);
    // Memories (1 + 40 * 4 + 1 lock), then the new terminator's unlock
    // plays and its command fails.
    DtmfFailingAudio audio(1 + 160 + 1 + 1);
    LinkSettings settings;
    settings.DTMFComPort = 2;
    Configuration config = testing::UploadConfiguration(folder.File("u.dat"));
    LinkState state;
    DtmfLink link(keying, audio, clock, dialogs, settings, config);
    UploadEnvironment env{config, state, dialogs, clock, nullptr, &link};
    dialogs.ExpectMessage("DTMF Error", MessageAnswer::Ok);
    EXPECT_EQ(fSendUpdate(true, env), 8);
    EXPECT_EQ(config.Terminator, "D");
    EXPECT_EQ(config.NewTerminator, "C");
    EXPECT_FALSE(std::ifstream(config.DatFileName).good());  // nothing written
}

// The tones as a DTMF decoder that nobody here wrote hears them.
std::string DecodeWithMultimon(const std::vector<std::vector<std::uint8_t>>& sounds) {
    testing::TempFolder folder;
    const std::string raw = folder.File("tones.raw");
    {
        std::ofstream out(raw, std::ios::binary);
        for (const auto& image : sounds) {
            // 8000 Hz, 16-bit, two channels: take the samples behind the header.
            out.write(reinterpret_cast<const char*>(image.data()) + 44, static_cast<std::streamsize>(image.size() - 44));
            const std::vector<char> gap(8000 * 4 / 5, 0);  // 200 ms between sounds
            out.write(gap.data(), static_cast<std::streamsize>(gap.size()));
        }
    }
    const std::string command = "sox -t raw -r 8000 -e signed -b 16 -c 2 '" + raw +
                                "' -t raw -r 22050 -e signed -b 16 -c 1 - 2>/dev/null | multimon-ng -q -t raw -a DTMF - "
                                "2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "(no pipe)";
    std::string keys;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        const std::string line(buffer);
        if (line.rfind("DTMF: ", 0) == 0) keys += line[6];
    }
    pclose(pipe);
    return keys;
}

TEST(UploadDtmfTest, MultimonHearsEverySenderShape) {
    if (std::system("command -v multimon-ng >/dev/null && command -v sox >/dev/null") != 0)
        GTEST_SKIP() << "multimon-ng or sox missing";
    DtmfUploadWorld world;
    // The first item of every row kind, and port 2's of the per-port ones.
    std::set<const UploadRow*> seen;
    for (const PlannedItem& item : PlanUpload(world.config, {true, false, {}})) {
        const bool second = item.section->scope == UploadScope::PerPort && item.index == 2;
        if (!seen.insert(item.row).second && !second) continue;
        for (UploadFlag flag : item.row->reads)
            if (flag != nullptr) flag(world.config, item.index) = true;
    }
    ASSERT_EQ(world.Upload(false), 0);
    std::string expected;
    for (const std::string& command : world.link.TokenLog()) expected += command;
    ASSERT_GT(world.link.TokenLog().size(), 150u);
    EXPECT_EQ(DecodeWithMultimon(world.audio.played), expected);
}

// Run on its own, it keys the transmitter itself: its first tone waits the
// key-up delay like every other road's.
TEST(UploadDtmfTest, ClockSetPlaysDateAndTime) {
    DtmfUploadWorld world;
    world.clock.now = LocalDateTime{2024, 3, 7, 14, 5, 9, 4};
    world.audio.timedBy = &world.clock;
    EXPECT_EQ(SendClockSet(world.link, world.clock, world.clock), LinkResult::Accepted);
    EXPECT_EQ(world.link.TokenLog(), (std::vector<std::string>{"*5101030724D", "*5100140509D", "#D"}));
    EXPECT_FALSE(world.keying.IsOpen());
    ASSERT_EQ(world.keying.Opens(), 1);
    const auto& events = world.keying.Events();
    const auto keyed = std::find_if(events.begin(), events.end(), [](const auto& e) {
        return e.kind == testing::SimSerialPort::EventKind::Open;
    });
    ASSERT_NE(keyed, events.end());
    ASSERT_FALSE(world.audio.startsMs.empty());
    ASSERT_GT(world.settings.TxTemp, 0);
    EXPECT_GE(world.audio.startsMs.front() - keyed->atMs, world.settings.TxTemp)
        << "the first tone started before the key-up delay had passed";
}

TEST(UploadDtmfTest, ControllerResetUnlocksPortOneAndLocksNothing) {
    DtmfUploadWorld world;
    EXPECT_EQ(SendControllerReset(world.link, world.clock), LinkResult::Accepted);
    EXPECT_EQ(world.link.TokenLog(), (std::vector<std::string>{"12468D", "*21999D"}));
    EXPECT_EQ(world.clock.MonotonicMs(), 300);
    EXPECT_FALSE(world.keying.IsOpen());
}

}  // namespace
}  // namespace qm740
