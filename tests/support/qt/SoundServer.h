#pragma once
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QByteArray>
#include <QMediaDevices>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "support/DtmfDecoder.h"

namespace qm740::testing {

// The tests that play real sound play into a null sink, never a speaker, on
// a PulseAudio of their own that tools/with-sound-server.sh starts: never on
// a server they did not start (a desktop's), whose clients they would disturb
// and whose default output they would need.
inline constexpr const char* kNullSink = "qm740null";

// The private server's address (its PULSE_SERVER), or empty where the sound
// goes elsewhere: tools/with-sound-server.sh sets both to the same.
inline std::string PrivateSoundServer() {
    const char* server = std::getenv("PULSE_SERVER");
    const char* marker = std::getenv("QM740_PRIVATE_SOUND_SERVER");
    if (!server || !marker || *server == '\0' || std::string(server) != marker) return {};
    return server;
}

// Why the private server's null sink is not there as its default output, or
// empty: a fault of the server's start.
inline std::string NullSinkNotDefaultOutput() {
    const auto sinks = RunCommandOutput("pactl list sinks short 2>/dev/null");
    if (!sinks || sinks->find(kNullSink) == std::string::npos)
        return "the private sound server has no null sink qm740null";
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.id() != QByteArray(kNullSink))
        return "the default sound output is \"" + device.id().toStdString() + "\", not the null sink qm740null";
    return {};
}

// Why real sound cannot be played here, or empty when the null sink is the
// default output of the private server. Anywhere but on that server the
// calling test fails and says how to run it; on it, a sink missing is a
// fault of the server's start and fails too: a test that the test command
// runs never passes by skipping. The failure is fatal, so a test whose SetUp
// asked goes no further either.
inline std::string NoNullSinkOutput() {
    const std::string why =
        PrivateSoundServer().empty()
            ? "the sound tests play only into a private sound server, never your desktop's: run them with\n"
              "  tools/with-x-server.sh tools/with-sound-server.sh <test program> [gtest options]"
            : NullSinkNotDefaultOutput();
    if (!why.empty()) [&why] { FAIL() << why; }();
    return why;
}

// Two tests playing into one sink at once would hear each other. Each test
// that plays into it holds this lock for its whole run: a lock for each
// private server (in its folder), so the programs on servers of their own
// run side by side.
class SoundServerLock {
public:
    SoundServerLock() : fd_(::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~SoundServerLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    SoundServerLock(const SoundServerLock&) = delete;
    SoundServerLock& operator=(const SoundServerLock&) = delete;

private:
    static std::string LockPath() {
        const std::string server = PrivateSoundServer();
        const std::string::size_type slash = server.rfind('/');
        if (server.rfind("unix:/", 0) != 0 || slash == std::string::npos) return "/tmp/qm740-sound-tests.lock";
        return server.substr(5, slash - 5) + "/tests.lock";
    }
    int fd_;
};

}  // namespace qm740::testing
