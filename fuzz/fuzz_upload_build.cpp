// A configuration filled from arbitrary bytes, every item flagged: the
// complete upload's plan builds without a crash, every DTMF key is a key of
// the token table, and the driver over a controller that accepts everything
// never writes a line holding a line break: an item whose value holds one
// fails before a byte of it goes, and the upload reports the failure.
#include <cstddef>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "link/DtmfLink.h"
#include "link/SerialLink.h"
#include "link/UploadDriver.h"
#include "link/UploadPlan.h"
#include "model/DatKeys.h"
#include "platform/Dialogs.h"
#include "support/VirtualClock.h"

namespace {

using namespace qm740;

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Text() {
        const std::size_t length = Next() % 13;
        std::string text;
        for (std::size_t i = 0; i < length && at_ < size_; ++i) text += static_cast<char>(Next());
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class QuietDialogs : public Dialogs {
public:
    MessageAnswer Message(const MessageBoxRequest&) override {
        ++boxes;
        return MessageAnswer::Ok;
    }
    std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> OpenFileName(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> SaveFileName(const FileDialogRequest&) override { return {}; }
    void Beep() override {}
    int boxes = 0;
};

// A controller that takes every line at once; it records what it got.
class AcceptingPort : public SerialPort {
public:
    bool Open(int) override { return open_ = true; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    int ComNumber() const override { return 1; }
    bool Write(const std::string& bytes) override {
        for (char ch : bytes) {
            if (ch == '\r') {
                lines.push_back(partial_);
                partial_.clear();
                pending_ += "+\r\n";
            } else {
                partial_ += ch;
            }
        }
        return true;
    }
    PortFailure Failure() const override { return open_ ? PortFailure{} : PortFailure{EBADF, "closed"}; }
    std::string ReadAvailable() override {
        std::string out;
        out.swap(pending_);
        return out;
    }
    bool HasInput() override { return !pending_.empty(); }
    bool SetDtr(bool) override { return true; }
    bool SetRts(bool) override { return true; }
    bool StillConnected() override { return open_; }
    std::vector<std::string> lines;

private:
    bool open_ = false;
    std::string partial_, pending_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    Configuration config;
    const std::uint8_t options = bytes.Next();
    config.HasRTC = options & 1;
    config.HasEEPROM = options & 2;
    config.HasAP1 = options & 4;
    config.DVRWriteEnabled = options & 8;
    bool anyBreak = false;
    for (const DatKeyGroup& group : DatKeyGroups())
        for (std::size_t i = 1; i <= group.Count(config); ++i)
            for (const DatKey& key : group.keys) {
                std::string value = bytes.Text();
                key.value(config, i) = value;
                if (key.changed != nullptr) key.changed(config, i) = true;
            }

    const auto plan = PlanUpload(config, {true, (options & 16) != 0, {}});
    for (const PlannedItem& item : plan) {
        if (!item.taken) continue;
        anyBreak = anyBreak || HoldsLineBreak(item.command);
        for (const DtmfCommand& command : item.command.dtmf)
            for (const std::string& key : command.keys)
                if (!DtmfTokenPair(key).valid()) std::abort();
    }

    // Over the cable, the new codes written into a scratch dat file.
    // In the temporary folder the runner chose (a memory file system where
    // there is one), so the file written per input costs no disk write.
    static const std::string datFile =
        (std::filesystem::temp_directory_path() / ("fuzz_upload_build_" + std::to_string(getpid()) + ".dat")).string();
    config.DatFileName = datFile;
    testing::VirtualClock clock;
    QuietDialogs dialogs;
    AcceptingPort port;
    LinkSettings settings;
    settings.ComPort = 1;
    LinkState state;
    SerialLink link(port, clock, clock, dialogs, settings);
    UploadEnvironment env{config, state, dialogs, clock, &link, nullptr};
    const int failed = fSendUpdate(true, env);
    for (const std::string& line : port.lines)
        if (line.find('\n') != std::string::npos) std::abort();
    if (failed == 0 && anyBreak) std::abort();
    if (failed != 0 && dialogs.boxes == 0) std::abort();  // a failure is never silent
    return 0;
}
