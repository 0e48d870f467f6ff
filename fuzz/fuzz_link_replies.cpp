// Arbitrary controller replies, cut into arbitrary pieces at arbitrary times,
// fed to both reply waits and to the line reader: always one of the waits'
// own results, never an acceptance without its character on the line, never
// a wait beyond the resend schedule, never a line longer than the cap. The
// same replies opening a cable connection: ready only for firmware the
// upload serves and without a box, else exactly one box and the port
// closed; never longer than its five replies' deadlines.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "link/SerialLink.h"
#include "link/SerialLinkReplies.h"
#include "link/UploadStart.h"
#include "support/VirtualClock.h"

namespace {

using qm740::LinkResult;

// Pieces of input that become readable at their times.
class TimedPort : public qm740::SerialPort {
public:
    explicit TimedPort(const qm740::Clock& clock) : clock_(clock) {}
    std::vector<std::pair<std::int64_t, std::string>> pieces;  // in time order
    std::string delivered;

    bool closed = false;

    bool Open(int) override { return !closed; }
    void Close() override { closed = true; }
    bool IsOpen() const override { return !closed; }
    int ComNumber() const override { return 1; }
    bool Write(const std::string&) override { return true; }
    qm740::PortFailure Failure() const override { return closed ? qm740::PortFailure{EBADF, "closed"} : qm740::PortFailure{}; }
    std::string ReadAvailable() override {
        std::string out;
        while (next_ < pieces.size() && pieces[next_].first <= clock_.MonotonicMs()) out += pieces[next_++].second;
        delivered += out;
        return out;
    }
    bool HasInput() override {
        return next_ < pieces.size() && pieces[next_].first <= clock_.MonotonicMs();
    }
    bool SetDtr(bool) override { return true; }
    bool SetRts(bool) override { return true; }
    bool StillConnected() override { return !closed; }

private:
    const qm740::Clock& clock_;
    std::size_t next_ = 0;
};

// The waits show nothing; a box here is a fault.
class NoDialogs : public qm740::Dialogs {
public:
    qm740::MessageAnswer Message(const qm740::MessageBoxRequest&) override { std::abort(); }
    std::optional<std::string> Input(const std::string&, const std::string&, const std::string&) override {
        std::abort();
    }
    std::optional<std::string> OpenFileName(const qm740::FileDialogRequest&) override { std::abort(); }
    std::optional<std::string> SaveFileName(const qm740::FileDialogRequest&) override { std::abort(); }
    void Beep() override {}
};

// The cable connection shows its own boxes: the time-out and the refusal.
class CountedBoxes : public NoDialogs {
public:
    std::vector<std::string> titles;
    qm740::MessageAnswer Message(const qm740::MessageBoxRequest& request) override {
        titles.push_back(request.title);
        return qm740::MessageAnswer::Ok;
    }
};

void CheckCableConnection(TimedPort& port, qm740::testing::VirtualClock& clock, const qm740::LinkSettings& settings,
                          const qm740::LinkTiming& timing) {
    CountedBoxes boxes;
    qm740::SerialLink link(port, clock, clock, boxes, settings, timing);
    qm740::Configuration config;
    config.DatFileName = "/nonexistent-qm740-fuzz/file.dat";
    config.FirmwareVersion = "765";
    qm740::LinkState state;
    int eepromCalls = 0;
    const auto result = qm740::OpenCableConnection(link, clock, config, state, [&] { ++eepromCalls; }, timing);
    if (result == qm740::CableConnection::Ready) {
        if (!boxes.titles.empty() || port.closed) std::abort();
        if (qm740::FirmwareNumber(config.FirmwareVersion) < qm740::kOldestUploadFirmware) std::abort();
    } else {
        if (boxes.titles.size() != 1 || !port.closed) std::abort();
        if (boxes.titles[0] != "Serial Timeout" && !boxes.titles[0].empty()) std::abort();
        if (config.FirmwareVersion != "765") std::abort();
    }
    if (eepromCalls > 1 || (eepromCalls == 1 && state.EEPROMReply != "YES")) std::abort();
    if (state.EEPROMReply.size() > 3 || state.RTCVersionReply.size() > 3) std::abort();
    const std::int64_t longest =
        5 * (timing.connectionDeadlineMs + timing.connectionPauseMs) + timing.connectionCrGapMs + 8 * settings.SerialDelay;
    if (clock.MonotonicMs() > longest) std::abort();
}

bool Holds(const std::string& s, const char* characters) { return s.find_first_of(characters) != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // CheckInput, WaitForRTC, ReadLine, the opening of a cable connection
    const int kind = input.ConsumeIntegralInRange(0, 3);
    qm740::testing::VirtualClock clock;
    TimedPort port(clock);
    std::int64_t at = 0;
    while (input.remaining_bytes() > 0 && port.pieces.size() < 64) {
        at += input.ConsumeIntegralInRange<std::int64_t>(0, 3000);
        port.pieces.emplace_back(at, input.ConsumeRandomLengthString(2048));
    }
    NoDialogs dialogs;
    const qm740::LinkSettings settings{.ComPort = 1, .SerialDelay = 50};
    const qm740::LinkTiming timing;
    if (kind == 3) {
        CheckCableConnection(port, clock, settings, timing);
        return 0;
    }
    qm740::SerialLink link(port, clock, clock, dialogs, settings, timing);

    if (kind == 2) {
        const std::string line = link.ReadLine(5000);
        if (line.size() > qm740::kMaxReplyBytes || Holds(line, "\r\n")) std::abort();
        if (clock.MonotonicMs() > 5000) std::abort();
        return 0;
    }
    const bool rtc = kind == 1;
    const LinkResult result = rtc ? link.WaitForRTC("1*210345") : link.CheckInput("1*20011");
    const std::string& heard = port.delivered;
    switch (result) {
        case LinkResult::Accepted:
            if (!Holds(heard, rtc ? "+G" : "+")) std::abort();
            break;
        case LinkResult::Refused:
            if (!Holds(heard, rtc ? "B" : "-")) std::abort();
            break;
        case LinkResult::RtcDetected:
            if (rtc || !Holds(heard, "$")) std::abort();
            break;
        case LinkResult::Silent: break;
        default: std::abort();  // the port never closes here
    }
    // The whole wait for the line (the first resend's silence, then each
    // resend's SerialDelay and gap), then as long again for each copy's
    // answer after the one before it.
    const std::int64_t lineWait = (rtc ? timing.rtcFirstResendMs : timing.replyFirstResendMs) +
                                  timing.maxResends * (settings.SerialDelay + timing.resendGapMs);
    const std::int64_t longest = lineWait + timing.maxResends * lineWait;
    if (clock.MonotonicMs() > longest) std::abort();
    if (link.LastResponse().size() > qm740::kMaxReplyBytes) std::abort();
    return 0;
}
