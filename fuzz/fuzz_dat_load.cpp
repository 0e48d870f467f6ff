// LoadDatFile on arbitrary file bytes, every box answered from the input
// itself: no crash, no hang, and a load that ends well leaves a model that
// saves and loads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/DatFile.h"
#include "model/Settings.h"
#include "support/FakePlatform.h"
#include "support/VirtualClock.h"

namespace {

using namespace qm740;

// Answers every box from a script of bytes (the input's first bytes): even
// bytes say Yes, odd ones No; an input box types one of a few versions.
// Once the script or the budget runs out, every answer is the cautious one,
// so no question can be asked forever.
class FuzzDialogs : public Dialogs {
public:
    explicit FuzzDialogs(std::string_view script) : script_(script) {}

    MessageAnswer Message(const MessageBoxRequest& request) override {
        const std::optional<unsigned char> byte = Next();
        switch (request.buttons) {
            case MessageButtons::YesNo:
            case MessageButtons::YesNoCancel:
                return byte && *byte % 2 == 0 ? MessageAnswer::Yes : MessageAnswer::No;
            case MessageButtons::OkCancel:
            case MessageButtons::RetryCancel: return MessageAnswer::Cancel;
            case MessageButtons::AbortRetryIgnore: return MessageAnswer::Abort;
            case MessageButtons::Ok: return MessageAnswer::Ok;
        }
        return MessageAnswer::Ok;
    }
    std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
        const std::optional<unsigned char> byte = Next();
        if (!byte) return std::nullopt;
        switch (*byte % 4) {
            case 0: return std::string("764");
            case 1: return std::string(" 7.50 ");
            case 2: return std::string();
            default: return std::nullopt;
        }
    }
    std::optional<std::string> OpenFileName(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> SaveFileName(const FileDialogRequest&) override { return std::nullopt; }
    void Beep() override {}

    int Asked() const { return asked_; }

private:
    std::optional<unsigned char> Next() {
        if (++asked_ > kBudget || at_ >= script_.size()) return std::nullopt;
        return static_cast<unsigned char>(script_[at_++]);
    }
    static constexpr int kBudget = 64;
    std::string_view script_;
    std::size_t at_ = 0;
    int asked_ = 0;
};

struct Seams {
    testing::TempFolder folder;
    testing::VirtualClock clock;
    testing::RecordingLauncher launcher;
};

DatLoadOutcome Load(Seams& seams, Dialogs& dialogs, const std::string& path) {
    Configuration config;
    config.ProgramVersion = "7.652";
    config.ProgramFirmware = "76";
    config.DatFileName = path;
    DatLoadEnvironment env{dialogs, seams.clock, seams.clock, seams.launcher, seams.folder};
    const DatLoadOutcome outcome = LoadDatFile(config, env);
    if ((outcome.result == DatLoadResult::Loaded) != config.DatLoaded) std::abort();
    if (outcome.result == DatLoadResult::Loaded) {
        // What was loaded saves, and the saved file loads again.
        config.DatFileName = path + ".saved";
        if (!SaveDatFile(config, dialogs)) std::abort();
        config.DatFileName = path;
        Configuration again;
        again.ProgramVersion = config.ProgramVersion;
        again.ProgramFirmware = config.ProgramFirmware;
        again.DatFileName = path + ".saved";
        if (LoadDatFile(again, env).result == DatLoadResult::Failed) std::abort();
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Seams seams;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = seams.folder.File("fuzz.dat");
    testing::WriteFileBytes(path, std::string(bytes));
    FuzzDialogs dialogs(bytes.substr(0, 16));
    Load(seams, dialogs, path);
    // An input frees what it took, so libFuzzer runs its whole-heap leak
    // check only when memory really stays behind, not after every input
    // (which cost more than the load itself): the launcher forgets the error
    // logs it was asked to open, and the settings layer, which keeps the last
    // files it parsed, drops them once they are gone.
    seams.launcher.opened = {};
    for (const std::string& file : {path, path + ".saved"}) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        (void)ReadSetting("Version", "Version", file);
    }
    return 0;
}
