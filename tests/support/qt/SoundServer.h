#pragma once
#include <string>

#include <QAudioDevice>
#include <QByteArray>
#include <QMediaDevices>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "support/DtmfDecoder.h"

namespace qm740::testing {

// The tests that play real sound play into a PulseAudio null sink, never a
// speaker: tools/sound-server.sh starts one; .ci/run does too.
inline constexpr const char* kNullSink = "qm740null";

// Why real sound cannot be played here, or empty when the null sink is the
// default output.
inline std::string NoNullSinkOutput() {
    const auto sinks = RunCommandOutput("pactl list sinks short 2>/dev/null");
    if (!sinks || sinks->find(kNullSink) == std::string::npos)
        return "no PulseAudio server with the null sink qm740null (tools/sound-server.sh start)";
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.id() != QByteArray(kNullSink))
        return "the default sound output is \"" + device.id().toStdString() + "\", not the null sink qm740null";
    return {};
}

// The sink is one for the whole machine: two tests playing into it at once
// (ctest runs tests in parallel) would hear each other. Each test that plays
// into it holds this lock for its whole run.
class SoundServerLock {
public:
    SoundServerLock() : fd_(::open("/tmp/qm740-sound-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~SoundServerLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    SoundServerLock(const SoundServerLock&) = delete;
    SoundServerLock& operator=(const SoundServerLock&) = delete;

private:
    int fd_;
};

}  // namespace qm740::testing
