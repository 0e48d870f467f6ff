/*
 * Carries one capture from opening the port to closing the file, as a single stateful object. Two
 * clock marks are shared: startMs_ bounds the whole capture and lastLineMs_ the silence between
 * lines, and WriteLine moves only the second. The failed_ flag is shared too: the first run-time
 * error sets it, later ones stay silent, and End then returns 8 whatever result it was given. Read
 * and Sleep only keep their waits short; the caller must ask LimitPassed and Cancelled between
 * them to learn that a capture has to stop.
 */
#include "download/CaptureRun.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "link/SerialLink.h"
#include "model/ProgramVersion.h"
#include "model/SystemError.h"

namespace qm740 {
namespace {

// The upper bound is one day, 86,400,000 ms, which fits an int, so the narrowing cannot overflow.
// A time already past, such as -5, becomes 0.
int ClampMs(std::int64_t ms) { return static_cast<int>(std::clamp<std::int64_t>(ms, 0, 24 * 3600 * 1000)); }

// The callers set errno to 0 before the file call, so a 0 here means that call left no reason, and
// a stale one is never reported.
std::string ErrnoText(int number) { return number != 0 ? std::strerror(number) : "unknown reason"; }

}  // namespace

// env and kind are held by reference and must outlive the run.
CaptureRun::CaptureRun(CaptureEnvironment& env, const CaptureKind& kind)
    : env_(env), kind_(kind), timing_(env.link.Timing()) {
    startMs_ = lastLineMs_ = Now();
}

// End sets file_ to null, so this closes a file only when the run is abandoned before End, as by
// an exception. It sends no relock, leaves the port open and does not hide the window.
CaptureRun::~CaptureRun() {
    if (file_) std::fclose(file_);
}

std::int64_t CaptureRun::Now() const { return env_.clock.MonotonicMs(); }

void CaptureRun::RunTimeError(long number, const std::string& reason) {
    if (failed_) return;
    failed_ = true;
    ShowSystemError(env_.link.GetDialogs(), {number, reason}, "MVKMain", kind_.procedure, location, kind_.detail);
}

void CaptureRun::PortFailed(const SerialPort& port) {
    const PortFailure why = port.Failure();
    RunTimeError(why.number, why.text);
}

// When the link itself fails to open the port, failed_ stays unset, so End would return the
// caller's own result and not 8.
bool CaptureRun::OpenPort() {
    // A cancel pressed while a decoder ran belongs to nobody.
    env_.progress.DownloadCancel = false;
    if (!env_.link.IsOpen()) {
        // The link shows "Serial Port Error" itself when the port will not open.
        if (!env_.link.OpenSerialPort()) return false;
        if (!env_.link.IsOpen()) {
            RunTimeError(0, "No COM port is chosen for the cable (the link is set to DTMF mode)");
            return false;
        }
    }
    Drain();
    return true;
}

bool CaptureRun::OpenFile(const std::string& path) {
    path_ = path;
    errno = 0;
    // Binary mode keeps the CR LF that WriteLine adds as it is; text mode on Windows would turn it
    // into CR CR LF.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        const int number = errno;
        RunTimeError(number, "Cannot create the capture file " + path + ": " + ErrnoText(number));
        return false;
    }
    return true;
}

void CaptureRun::StartLimits() { startMs_ = lastLineMs_ = Now(); }

// The limits start after the window is up and the events are pumped, so that time is not charged
// to the capture.
void CaptureRun::StartProgress() {
    env_.progress.ShowCapture(kind_.caption, kind_.progressMaximum);
    progressShown_ = true;
    Pump();
    StartLimits();
}

bool CaptureRun::Send(const std::string& bytes) {
    SerialPort& port = env_.link.Port();
    if (!port.IsOpen() || !port.Write(bytes)) {
        PortFailed(port);
        return false;
    }
    env_.link.GetWaiter().Sleep(ClampMs(env_.link.Settings().SerialDelay));
    return true;
}

// Takes what is there first and waits only when that is nothing. True with an empty text is
// therefore normal and means that nothing came in this slice.
bool CaptureRun::Read(std::string& text, int waitMs) {
    SerialPort& port = env_.link.Port();
    text.clear();
    if (port.IsOpen()) text = port.ReadAvailable();
    if (text.empty() && waitMs > 0 && port.IsOpen()) {
        // Never past a limit: the time-out box must come on time.
        const std::int64_t now = Now();
        // LimitPassed takes the silence limit at equality but the whole limit only beyond it,
        // hence the 1: started at 0 with a limitMs of 60000, the first time that fails is 60001.
        const std::int64_t limit = std::min(lastLineMs_ + timing_.captureSilenceMs, startMs_ + kind_.limitMs + 1);
        // The shortest of three times wins: with waitMs 500, a cancel poll of 100 and 40 ms left
        // to the limit, the wait is 40.
        const int wait = ClampMs(std::min<std::int64_t>(std::min(waitMs, timing_.captureCancelPollMs), limit - now));
        if (wait > 0 && env_.link.GetWaiter().WaitForInput(port, wait)) text = port.ReadAvailable();
    }
    if (!port.IsOpen()) {
        PortFailed(port);
        return false;
    }
    return true;
}

// The round count bounds the loop, so a controller that never stops sending cannot hold the
// program here.
void CaptureRun::Drain() {
    SerialPort& port = env_.link.Port();
    if (!port.IsOpen()) return;
    // The controller may still be writing what it had started: read until
    // nothing more is waiting.
    for (int rounds = 0; rounds < 1000; ++rounds) {
        port.ReadAvailable();
        if (!port.HasInput()) break;
    }
}

// An empty line is valid: fwrite then returns 0, which equals its size, and only the CR LF is
// written.
bool CaptureRun::WriteLine(const std::string& line) {
    if (!file_) return false;
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputs("\r\n", file_) == EOF) {
        const int number = errno;
        RunTimeError(number, "Cannot write the capture file " + path_ + ": " + ErrnoText(number));
        return false;
    }
    lastLineMs_ = Now();
    return true;
}

void CaptureRun::SetProgress(int value) { env_.progress.SetProgressValue(value); }

void CaptureRun::Pump() { env_.link.GetWaiter().Pump(); }

// Returns early on a cancel but leaves the flag set, so that Cancelled can still show its box and
// clear it. The slice is at least 1 ms, or a poll time of 0 would make the loop spin.
void CaptureRun::Sleep(int ms) {
    // In slices, so that Escape is answered within the cancel test's time
    // even during the long waits of the option captures.
    Waiter& waiter = env_.link.GetWaiter();
    const std::int64_t until = Now() + std::max(ms, 0);
    for (;;) {
        const std::int64_t left = until - Now();
        if (left <= 0 || env_.progress.DownloadCancel) return;
        waiter.Sleep(ClampMs(std::min<std::int64_t>(left, std::max(timing_.captureCancelPollMs, 1))));
    }
}

// Silence is tested first, so its title wins when both limits have passed. The marks are not
// reset: a second call would show the box again.
bool CaptureRun::LimitPassed() {
    const std::int64_t now = Now();
    const char* title = nullptr;
    if (now - lastLineMs_ >= timing_.captureSilenceMs) title = "Serial Timeout";
    else if (now - startMs_ > kind_.limitMs) title = "Serial 2 Timeout";
    if (!title) return false;
    env_.link.GetDialogs().Message({kind_.timeoutText, title, MessageButtons::Ok, MessageIcon::None, std::nullopt});
    return true;
}

// The flag is cleared last, so a further Escape during the pause or the box does not count as a
// second cancel.
bool CaptureRun::Cancelled() {
    if (!env_.progress.DownloadCancel) return false;
    env_.link.GetWaiter().Sleep(timing_.cancelSettleMs);
    env_.link.GetDialogs().Message({"Download Canceled. Click OK to return to MVK", std::string(kProgramTitle),
                                    MessageButtons::Ok, MessageIcon::None, std::nullopt});
    env_.progress.DownloadCancel = false;
    return true;
}

// The relock must go out before the port closes. It is written directly and not through Send, so a
// port that refuses it raises no box and does not change the result.
int CaptureRun::End(int result, const std::string& relock) {
    SerialPort& port = env_.link.Port();
    if (!relock.empty() && port.IsOpen() && port.Write(relock)) {
        Waiter& waiter = env_.link.GetWaiter();
        waiter.Sleep(ClampMs(env_.link.Settings().SerialDelay));
        // The controller answers the relock. Its "+" must not reach the next
        // exchange: the version query would take it for an empty version,
        // the autopatch capture for a record.
        const std::int64_t until = Now() + timing_.relockReplyMs;
        std::string reply;
        while (port.IsOpen() && reply.find_first_of("\r\n") == std::string::npos) {
            const std::int64_t left = until - Now();
            if (left <= 0) break;
            if (waiter.WaitForInput(port, ClampMs(left))) reply += port.ReadAvailable();
        }
    }
    env_.link.Close();
    if (file_) {
        errno = 0;
        const bool flushed = std::fflush(file_) == 0;
        const int number = errno;
        const bool closed = std::fclose(file_) == 0;
        // Cleared even when fclose failed, because the stream may not be used again and the
        // destructor would otherwise close it twice.
        file_ = nullptr;
        if (!flushed || !closed) {
            RunTimeError(number, "Cannot write the capture file " + path_ + ": " + ErrnoText(number));
            result = 8;
        }
    }
    if (progressShown_) env_.progress.HideProgress();
    return failed_ ? 8 : result;
}

}  // namespace qm740
