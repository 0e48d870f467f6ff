#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "controller-sim/ControllerLogic.h"

namespace qm740::sim {

// The simulated controller on a pseudo-terminal: the program opens the slave
// device as its COM port (mvk.ini [Ports] "COMn=<SlavePath()>") and a thread
// here reads the master end, feeds the logic and writes its replies when they
// are due. It waits in poll() with the time-out of the next due write, never
// in fixed sleeps.
//
// The program may close and reopen the slave between operations: this side
// keeps its own slave descriptor open, so the master never sees the last
// close; replies the program left unread stay queued for its next open, as
// in a driver's buffer (the link drains before each command). A hang-up
// closes the master (and that descriptor): the slave device vanishes, the
// program's reads see end-of-file and its writes fail with EIO. Through Qt
// the port still says it is open; only its writes fail.
class PtyController {
public:
    explicit PtyController(ControllerConfig config = {});
    ~PtyController();  // stops
    PtyController(const PtyController&) = delete;
    PtyController& operator=(const PtyController&) = delete;

    // Opens the pseudo-terminal (raw mode) and starts the thread. False, with
    // the reason in LastError(), when no pseudo-terminal could be had.
    bool Start();
    // Stops the thread and closes both ends. Safe to call twice.
    void Stop();
    bool Running() const;

    // The device the program opens, e.g. "/dev/pts/5"; empty before Start.
    std::string SlavePath() const;
    // The line for section [Ports] of mvk.ini, e.g. "COM1=/dev/pts/5".
    std::string PortsLine(int comNumber) const;

    // Called on the thread, with no lock held, for every line the controller
    // receives (after its reply was queued). Set before Start; it must not
    // call Stop.
    std::function<void(const TranscriptEntry&)> onLine;

    // Thread-safe access to the logic: its config, fault scripts, records.
    void Configure(const std::function<void(ControllerConfig&)>& change);
    void AddFault(Fault fault);
    std::vector<TranscriptEntry> Transcript() const;
    std::vector<std::string> Accepted() const;
    bool HungUp() const;
    // Runs fn on the logic under the lock (anything not covered above).
    void WithLogic(const std::function<void(ControllerLogic&)>& fn);

    // Waits (on a condition, not by polling) until the transcript holds at
    // least `lines` entries or timeoutMs passes. True when it does.
    bool WaitForLines(std::size_t lines, int timeoutMs) const;

    const std::string& LastError() const { return lastError_; }

private:
    void Run();
    void Wake();
    std::int64_t NowNs() const;
    void CloseAll();

    mutable std::mutex mutex_;
    mutable std::condition_variable lineArrived_;
    ControllerLogic logic_;
    std::thread thread_;
    int master_ = -1;
    int slave_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    bool stopping_ = false;
    bool running_ = false;
    std::string slavePath_;
    std::string lastError_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace qm740::sim
