#include "support/SimSerialPort.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qm740::testing {

SimSerialPort::SimSerialPort(VirtualClock& clock, sim::ControllerConfig config)
    : clock_(clock), logic_(std::move(config)) {}

void SimSerialPort::Record(EventKind kind, bool on) {
    events_.push_back({kind, on, comNumber_, clock_.MonotonicMs()});
}

bool SimSerialPort::Open(int comNumber) {
    Close();
    comNumber_ = comNumber;
    if (failOpen || logic_.HungUp()) {
        Record(EventKind::OpenFailed);
        return false;
    }
    // What the controller wrote while nobody listened is gone; a fresh
    // port starts with an empty buffer.
    logic_.TakeDue(clock_.MonotonicMs());
    received_.clear();
    open_ = true;
    vanished_ = false;
    unplugged_ = false;
    refusedWith_ = 0;
    Record(EventKind::Open);
    return true;
}

void SimSerialPort::Close() {
    if (!open_) return;
    open_ = false;
    received_.clear();
    Record(EventKind::Close);
}

void SimSerialPort::Vanish() {
    if (!open_) return;
    open_ = false;
    vanished_ = true;
    received_.clear();
    Record(EventKind::Vanished);
}

void SimSerialPort::Unplug() {
    if (!open_) return;
    unplugged_ = true;
    Record(EventKind::Unplugged);
}

// Whatever asks the device of an unplugged port finds it gone.
bool SimSerialPort::NoticeUnplugged() {
    if (!unplugged_ || !open_) return false;
    unplugged_ = false;
    Vanish();
    return true;
}

bool SimSerialPort::StillConnected() {
    Pull();
    NoticeUnplugged();
    return open_;
}

PortFailure SimSerialPort::Failure() const {
    if (vanished_) return {EIO, std::strerror(EIO)};
    if (refusedWith_ != 0) return {refusedWith_, std::strerror(refusedWith_)};
    if (!open_) return {EBADF, std::strerror(EBADF)};
    return {};
}

bool SimSerialPort::Write(const std::string& bytes) {
    if (NoticeUnplugged() || !open_) return false;
    written_ += bytes;
    // Handed to the line: the write succeeds even when the controller hangs
    // up on it; the port is gone for whatever comes next.
    logic_.Receive(bytes, clock_.MonotonicMs());
    Pull();
    return true;
}

void SimSerialPort::Pull() {
    if (!open_) return;
    // Cheap when nothing is due: the clock's waits call this every virtual
    // millisecond.
    const std::int64_t next = logic_.NextEventMs();
    if (next >= 0 && next <= clock_.MonotonicMs()) received_ += logic_.TakeDueBytes(clock_.MonotonicMs());
    // A controller that hung up takes the port with it.
    if (logic_.HungUp()) Vanish();
}

std::string SimSerialPort::ReadAvailable() {
    Pull();
    std::string out;
    out.swap(received_);
    return out;
}

bool SimSerialPort::HasInput() {
    Pull();
    return !received_.empty();
}

bool SimSerialPort::LineChangeTaken() {
    if (NoticeUnplugged()) return false;
    if (!open_ || refuseLinesWith == 0) return true;
    refusedWith_ = refuseLinesWith;
    return false;
}

bool SimSerialPort::SetDtr(bool on) {
    dtr_ = on;
    Record(EventKind::Dtr, on);
    return LineChangeTaken();
}

bool SimSerialPort::SetRts(bool on) {
    rts_ = on;
    Record(EventKind::Rts, on);
    return LineChangeTaken();
}

int SimSerialPort::Opens() const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [](const Event& e) { return e.kind == EventKind::Open; }));
}

SimSerialPort::Lines SimSerialPort::LinesAtLastOpen() const {
    Lines now, atOpen;
    for (const Event& e : events_) {
        if (e.kind == EventKind::Dtr) now.dtr = e.on;
        if (e.kind == EventKind::Rts) now.rts = e.on;
        if (e.kind == EventKind::Open) atOpen = now;
    }
    return atOpen;
}

bool SimSerialPort::EndsWithTheLinesClearedThenClosed() const {
    if (events_.size() < 3 || open_ || dtr_ || rts_) return false;
    const Event* last = &events_[events_.size() - 3];
    return last[0].kind == EventKind::Dtr && !last[0].on && last[1].kind == EventKind::Rts && !last[1].on &&
           last[2].kind == EventKind::Close;
}

}  // namespace qm740::testing
