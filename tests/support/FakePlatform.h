#pragma once
#include <filesystem>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/AppPaths.h"
#include "platform/AudioOut.h"
#include "platform/Clock.h"
#include "platform/Launcher.h"

namespace qm740::testing {

// A fresh temporary folder, removed when the test ends.
class TempFolder : public AppPaths {
public:
    TempFolder();
    ~TempFolder() override;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string ProgramFolder() const override { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class RecordingLauncher : public Launcher {
public:
    LaunchResult OpenFile(const std::string& path) override {
        opened.push_back(path);
        return result;
    }
    std::vector<std::string> opened;
    LaunchResult result = LaunchResult::Opened;
};

class RecordingAudio : public AudioOut {
public:
    bool PlayWav(const std::vector<std::uint8_t>& wavImage) override {
        played.push_back(wavImage);
        if (timedBy) startsMs.push_back(timedBy->MonotonicMs());
        // The real sink lets window events run while it plays.
        if (whilePlaying) whilePlaying();
        return result;
    }
    void Stop() override { ++stops; }
    bool PlayWavFile(const std::string& path) override {
        files.push_back(path);
        return result;
    }
    // Runs during every play of a WAV image, as a user's clicks would.
    std::function<void()> whilePlaying;
    // When set, the time each WAV image began to play, on that clock.
    const Clock* timedBy = nullptr;
    std::vector<std::int64_t> startsMs;
    std::vector<std::vector<std::uint8_t>> played;
    std::vector<std::string> files;
    int stops = 0;
    bool result = true;
};

// Whole-file helpers for fixtures.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace qm740::testing
