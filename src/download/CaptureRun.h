#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "download/MemoryCapture.h"
#include "link/LinkTiming.h"
#include "platform/SerialPort.h"

namespace qm740 {

// What sets one capture apart from the others in the common frame.
struct CaptureKind {
    const char* procedure;    // named in the run-time error box
    const char* detail;       // the box's detail line
    const char* caption;      // the progress window's caption; none for the version query
    int progressMaximum;
    const char* timeoutText;  // the time-out boxes' text
    int limitMs;              // the whole capture's limit
};

// The frame every capture runs in: the port opened through the link, the
// capture file, the progress window, the two limits, the cancel, the
// run-time error box and the end steps. Writes go straight to the port so
// that a lost port is this capture's own error, told once.
class CaptureRun {
public:
    CaptureRun(CaptureEnvironment& env, const CaptureKind& kind);
    ~CaptureRun();
    CaptureRun(const CaptureRun&) = delete;
    CaptureRun& operator=(const CaptureRun&) = delete;

    // The step a run-time error box names (empty for the captures whose box
    // names none).
    std::string location;

    // Clears the cancel, opens the port when it is closed and drains it.
    // False when it could not (the box has been shown).
    bool OpenPort();
    // Creates or truncates the capture file. False after the error box.
    bool OpenFile(const std::string& path);
    // Shows the progress window for this capture and starts both limits.
    void StartProgress();
    // Starts the limits without a window (the version query).
    void StartLimits();

    // Writes the bytes and waits SerialDelay. False after the error box when
    // the port is gone or refused them.
    bool Send(const std::string& bytes);
    // Everything that has arrived, waiting up to waitMs for the first byte
    // (never past a limit or the next cancel test). False after the error
    // box when the port is gone.
    bool Read(std::string& text, int waitMs);
    // Discards what has arrived, and again while more is waiting.
    void Drain();
    // One capture line and CR LF into the file; the silence limit starts
    // again. False after the error box when the file refused it.
    bool WriteLine(const std::string& line);
    void SetProgress(int value);

    void Pump();
    // A wait of the protocol, cut short by a cancel.
    void Sleep(int ms);
    // True after the box when either limit has passed.
    bool LimitPassed();
    // True when the user cancelled: the pause, the cancel box, the flag cleared.
    bool Cancelled();

    // The end steps, each ignoring its own failures: the relock line when
    // given, the port closed, the file closed (a file that would not close
    // is an error: the result becomes 8), the window hidden. Returns the
    // result.
    int End(int result, const std::string& relock = {});

    const LinkTiming& Timing() const { return timing_; }
    std::int64_t Now() const;
    std::int64_t StartMs() const { return startMs_; }

private:
    void RunTimeError(long number, const std::string& reason);
    // The run-time error of a port that took no data or closed: in its words.
    void PortFailed(const SerialPort& port);

    CaptureEnvironment& env_;
    const CaptureKind& kind_;
    const LinkTiming& timing_;
    std::FILE* file_ = nullptr;
    std::string path_;
    bool progressShown_ = false;
    bool failed_ = false;
    std::int64_t startMs_ = 0;
    std::int64_t lastLineMs_ = 0;
};

}  // namespace qm740
