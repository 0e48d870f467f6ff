// Arbitrary controller replies, cut into arbitrary pieces at arbitrary times,
// fed to both reply waits and to the line reader: always one of the waits'
// own results, never an acceptance without its character on the line, never
// a wait beyond the resend schedule, never a line longer than the cap.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "link/SerialLink.h"
#include "link/SerialLinkReplies.h"
#include "support/VirtualClock.h"

namespace {

using qm740::LinkResult;

// Pieces of input that become readable at their times.
class TimedPort : public qm740::SerialPort {
public:
    explicit TimedPort(const qm740::Clock& clock) : clock_(clock) {}
    std::vector<std::pair<std::int64_t, std::string>> pieces;  // in time order
    std::string delivered;

    bool Open(int) override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    int ComNumber() const override { return 1; }
    bool Write(const std::string&) override { return true; }
    std::string ReadAvailable() override {
        std::string out;
        while (next_ < pieces.size() && pieces[next_].first <= clock_.MonotonicMs()) out += pieces[next_++].second;
        delivered += out;
        return out;
    }
    bool HasInput() override {
        return next_ < pieces.size() && pieces[next_].first <= clock_.MonotonicMs();
    }
    void SetDtr(bool) override {}
    void SetRts(bool) override {}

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

bool Holds(const std::string& s, const char* characters) { return s.find_first_of(characters) != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int kind = input.ConsumeIntegralInRange(0, 2);  // CheckInput, WaitForRTC, ReadLine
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
    const std::int64_t longest = (rtc ? timing.rtcFirstResendMs : timing.replyFirstResendMs) +
                                 timing.maxResends * (settings.SerialDelay + timing.resendGapMs) +
                                 timing.surplusReplyMs;
    if (clock.MonotonicMs() > longest) std::abort();
    if (link.LastResponse().size() > qm740::kMaxReplyBytes) std::abort();
    return 0;
}
