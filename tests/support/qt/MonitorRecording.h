#pragma once
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/qt/SoundServer.h"

namespace qm740::testing {

// parec on the null sink's monitor for as long as the object lives: 16-bit
// mono at 8000 Hz, read on a thread of its own as the server delivers it,
// every block stamped with the moment it arrived. A sample's stamp is thus
// never earlier than the moment the server let it go.
class MonitorRecording {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kRate = 8000;

    MonitorRecording() {
        // Nothing but system calls between fork and exec: other threads may
        // hold the allocator's lock.
        const std::string device = std::string("--device=") + kNullSink + ".monitor";
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execlp("parec", "parec", device.c_str(), "--latency-msec=10", "--format=s16le", "--rate=8000",
                     "--channels=1", "--raw", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        if (pid_ < 0) {
            ::close(out[0]);
            return;
        }
        reader_ = std::thread([this, fd = out[0]] { Read(fd); });
    }
    ~MonitorRecording() { Finish(); }
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // Waits until the monitor's sound flows (the null sink renders silence
    // while anyone records it).
    bool Started() {
        std::unique_lock lock(mutex_);
        return flowing_.wait_for(lock, std::chrono::seconds(10), [this] { return !samples_.empty() || ended_; }) &&
               !samples_.empty();
    }
    // Ends the recording, once what the server let go before this call has
    // arrived (blocks keep flowing, silence or not, while it records).
    void Finish() {
        if (pid_ > 0) {
            const Clock::time_point caughtUp = Clock::now() + std::chrono::milliseconds(60);
            std::unique_lock lock(mutex_);
            flowing_.wait_for(lock, std::chrono::seconds(2),
                              [&] { return ended_ || (!blocks_.empty() && blocks_.back().arrived >= caughtUp); });
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (reader_.joinable()) reader_.join();
    }

    // Call these after Finish().
    const std::vector<std::int16_t>& Samples() const { return samples_; }
    // The last sample louder than near silence; nothing when all was quiet.
    std::optional<std::size_t> LastSoundingSample() const {
        for (std::size_t i = samples_.size(); i-- > 0;)
            if (std::abs(samples_[i]) > kQuiet) return i;
        return std::nullopt;
    }
    // When sample `index` had left the server at the latest: the monitor
    // runs at the sink's pace, so each block's arrival less the length of
    // what came before it gives when the recording began plus the delivery
    // delay of that block; the least of these (the block delivered
    // soonest), plus the sample's place in the recording, bounds when it
    // was sent. A block that arrived late (this machine busy) does not move
    // it.
    std::optional<Clock::time_point> LeftServerBy(std::size_t index) const {
        if (blocks_.empty() || index >= samples_.size()) return std::nullopt;
        auto lengthOf = [](std::size_t samples) {
            return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                static_cast<double>(samples) / kRate));
        };
        Clock::time_point began = blocks_.front().arrived - lengthOf(blocks_.front().samplesAfter);
        for (const Block& block : blocks_) began = std::min(began, block.arrived - lengthOf(block.samplesAfter));
        return began + lengthOf(index + 1);
    }
    // The recording as a WAV image (for the DTMF decoder).
    std::vector<std::uint8_t> WavImage() const {
        const auto dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
        std::vector<std::uint8_t> image;
        image.reserve(44 + dataBytes);
        auto put = [&image](std::uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) image.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        };
        auto text = [&image](const char* four) {
            for (int i = 0; i < 4; ++i) image.push_back(static_cast<std::uint8_t>(four[i]));
        };
        text("RIFF");
        put(36 + dataBytes, 4);
        text("WAVE");
        text("fmt ");
        put(16, 4);
        put(1, 2);  // PCM
        put(1, 2);  // mono
        put(kRate, 4);
        put(kRate * 2, 4);
        put(2, 2);
        put(16, 2);
        text("data");
        put(dataBytes, 4);
        for (std::int16_t sample : samples_) put(static_cast<std::uint16_t>(sample), 2);
        return image;
    }

private:
    static constexpr int kQuiet = 300;
    struct Block {
        std::size_t samplesAfter;
        Clock::time_point arrived;
    };

    void Read(int fd) {
        std::vector<std::uint8_t> pending;
        std::uint8_t buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            const Clock::time_point arrived = Clock::now();
            pending.insert(pending.end(), buffer, buffer + n);
            std::lock_guard lock(mutex_);
            std::size_t used = 0;
            for (; used + 1 < pending.size(); used += 2)
                samples_.push_back(static_cast<std::int16_t>(pending[used] | pending[used + 1] << 8));
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
            blocks_.push_back({samples_.size(), arrived});
            flowing_.notify_all();
        }
        ::close(fd);
        std::lock_guard lock(mutex_);
        ended_ = true;
        flowing_.notify_all();
    }

    pid_t pid_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable flowing_;
    bool ended_ = false;
    std::vector<std::int16_t> samples_;
    std::vector<Block> blocks_;
};

}  // namespace qm740::testing
