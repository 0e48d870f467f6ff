#include "controller-sim/PtyController.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qm740::sim {

namespace {

// How long before a due event the simulator stops sleeping and spins; more
// than a timed wake-up is late here, little enough to cost no real CPU.
constexpr std::int64_t kPunctualSpinNs = 150'000;

bool SetFlag(int fd, int getCmd, int setCmd, int flag) {
    const int flags = ::fcntl(fd, getCmd);
    return flags >= 0 && ::fcntl(fd, setCmd, flags | flag) == 0;
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

PtyController::PtyController(ControllerConfig config) : logic_(std::move(config)) {}

PtyController::~PtyController() { Stop(); }

bool PtyController::Start() {
    if (running_) return true;
    lastError_.clear();
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        lastError_ = std::string("openpty: ") + std::strerror(errno);
        return false;
    }
    // Raw both ways: no echo, no line editing, no CR/LF translation, so the
    // program sees exactly the bytes the controller writes and vice versa.
    termios line{};
    if (::tcgetattr(slave, &line) == 0) {
        ::cfmakeraw(&line);
        ::cfsetispeed(&line, B57600);
        ::cfsetospeed(&line, B57600);
        ::tcsetattr(slave, TCSANOW, &line);
    }
    int wake[2];
    if (::pipe(wake) != 0) {
        lastError_ = std::string("pipe: ") + std::strerror(errno);
        ::close(master);
        ::close(slave);
        return false;
    }
    for (int fd : {master, slave, wake[0], wake[1]}) SetFlag(fd, F_GETFD, F_SETFD, FD_CLOEXEC);
    for (int fd : {master, wake[0], wake[1]}) SetFlag(fd, F_GETFL, F_SETFL, O_NONBLOCK);
    const char* name = ::ttyname(slave);

    std::lock_guard lock(mutex_);
    master_ = master;
    slave_ = slave;
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    slavePath_ = name ? name : "";
    stopping_ = false;
    running_ = true;
    start_ = std::chrono::steady_clock::now();
    thread_ = std::thread([this] { Run(); });
    return true;
}

void PtyController::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    Wake();
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    CloseAll();
    CloseFd(wakeRead_);
    CloseFd(wakeWrite_);
    running_ = false;
}

bool PtyController::Running() const {
    std::lock_guard lock(mutex_);
    return running_ && !logic_.HungUp();
}

std::string PtyController::SlavePath() const {
    std::lock_guard lock(mutex_);
    return slavePath_;
}

std::string PtyController::PortsLine(int comNumber) const { return "COM" + std::to_string(comNumber) + "=" + SlavePath(); }

void PtyController::Configure(const std::function<void(ControllerConfig&)>& change) {
    {
        std::lock_guard lock(mutex_);
        change(logic_.Config());
    }
    Wake();
}

void PtyController::AddFault(Fault fault) {
    std::lock_guard lock(mutex_);
    logic_.AddFault(std::move(fault));
}

std::vector<TranscriptEntry> PtyController::Transcript() const {
    std::lock_guard lock(mutex_);
    return logic_.Transcript();
}

std::vector<std::string> PtyController::Accepted() const {
    std::lock_guard lock(mutex_);
    return logic_.Accepted();
}

bool PtyController::HungUp() const {
    std::lock_guard lock(mutex_);
    return logic_.HungUp();
}

void PtyController::WithLogic(const std::function<void(ControllerLogic&)>& fn) {
    {
        std::lock_guard lock(mutex_);
        fn(logic_);
    }
    Wake();
}

bool PtyController::WaitForLines(std::size_t lines, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return lineArrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return logic_.Transcript().size() >= lines || logic_.HungUp();
    }) && logic_.Transcript().size() >= lines;
}

void PtyController::Wake() {
    std::lock_guard lock(mutex_);
    if (wakeWrite_ >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &byte, 1);  // a full pipe is awake already
    }
}

std::int64_t PtyController::NowNs() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count();
}

void PtyController::CloseAll() {
    CloseFd(master_);
    CloseFd(slave_);
}

void PtyController::Run() {
    std::string unsent;  // controller bytes the pty could not take yet
    std::size_t reported = 0;
    for (;;) {
        // Woken to the nanosecond when the next write is due: paced replies
        // must leave when their wire time is over, not at the next
        // millisecond. A thread woken from a timed sleep runs tens of
        // microseconds late, so the sleep ends a little early and the last
        // stretch is spun: a UART hands its byte over when the stop bit ends.
        timespec timeout{};
        bool timed = false;
        int master = -1;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            master = master_;
            const std::int64_t next = logic_.NextEventNs();
            if (next >= 0) {
                const std::int64_t dueInNs = std::clamp<std::int64_t>(next - NowNs(), 0, 60'000'000'000LL);
                const std::int64_t waitNs = dueInNs > kPunctualSpinNs ? dueInNs - kPunctualSpinNs : 0;
                timeout.tv_sec = static_cast<time_t>(waitNs / 1'000'000'000);
                timeout.tv_nsec = static_cast<long>(waitNs % 1'000'000'000);
                timed = true;
            }
        }
        pollfd fds[2] = {{wakeRead_, POLLIN, 0}, {master, static_cast<short>(POLLIN | (unsent.empty() ? 0 : POLLOUT)), 0}};
        const int ready = ::ppoll(fds, master >= 0 ? 2 : 1, timed ? &timeout : nullptr, nullptr);
        if (ready < 0 && errno != EINTR) return;
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (::read(wakeRead_, drain, sizeof drain) > 0) {}
        }

        std::string received;
        if (master >= 0 && (fds[1].revents & POLLIN)) {
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(master, buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<std::size_t>(n));
        }

        std::vector<TranscriptEntry> fresh;
        bool hungUp = false;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            if (!received.empty()) logic_.ReceiveAtNs(received, NowNs());
            unsent += logic_.TakeDueBytesAtNs(NowNs());
            const auto& transcript = logic_.Transcript();
            fresh.assign(transcript.begin() + static_cast<std::ptrdiff_t>(reported), transcript.end());
            reported = transcript.size();
            hungUp = logic_.HungUp();
            if (hungUp) {
                // The closest a pseudo-terminal comes to a cable pulled out:
                // the slave device goes away under the program.
                CloseAll();
                slavePath_.clear();
            }
        }
        if (!hungUp && master >= 0 && !unsent.empty()) {
            const ssize_t n = ::write(master, unsent.data(), unsent.size());
            if (n > 0) unsent.erase(0, static_cast<std::size_t>(n));
        }
        if (!fresh.empty()) {
            lineArrived_.notify_all();
            if (onLine) {
                for (const TranscriptEntry& entry : fresh) onLine(entry);
            }
        }
        if (hungUp) return;
    }
}

}  // namespace qm740::sim
