#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SerialPort.h"
#include "support/VirtualClock.h"
#include "controller-sim/ControllerLogic.h"

namespace qm740::testing {

// A serial port wired to the simulated controller on virtual time: what the
// code writes goes to the controller's logic at the clock's time, and its
// replies become readable once the clock reaches their due time (the
// clock's waits step virtual milliseconds and ask HasInput). It also records
// the opens, closes and keying lines, which a pseudo-terminal cannot show,
// and can be told that opening fails or that the port vanishes.
class SimSerialPort : public SerialPort {
public:
    enum class EventKind { Open, OpenFailed, Close, Dtr, Rts, Vanished, Unplugged };
    struct Event {
        EventKind kind;
        bool on = false;  // Dtr, Rts: the level set
        int comNumber = 0;
        std::int64_t atMs = 0;
        bool operator==(const Event&) const = default;
    };

    explicit SimSerialPort(VirtualClock& clock, sim::ControllerConfig config = {});

    sim::ControllerLogic& Controller() { return logic_; }
    const sim::ControllerLogic& Controller() const { return logic_; }

    // Opening fails while set (the event is recorded as OpenFailed).
    bool failOpen = false;
    // The port vanishes now: IsOpen false, writes fail, nothing more to read,
    // and its failure is what the system says of a line whose other end went
    // away (EIO). A later Open works again (the adapter was plugged back in).
    void Vanish();
    // The device goes away unnoticed, as a real port's does: the port stays
    // open until something asks the device (a write, a line change,
    // StillConnected), which fails with EIO and closes it.
    void Unplug();
    // While nonzero, an open port refuses every line change with this error
    // number, as a failing device does (the port stays open).
    int refuseLinesWith = 0;

    bool Open(int comNumber) override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    int ComNumber() const override { return comNumber_; }
    bool Write(const std::string& bytes) override;
    PortFailure Failure() const override;
    std::string ReadAvailable() override;
    bool HasInput() override;
    bool SetDtr(bool on) override;
    bool SetRts(bool on) override;
    bool StillConnected() override;

    const std::vector<Event>& Events() const { return events_; }
    bool Dtr() const { return dtr_; }
    bool Rts() const { return rts_; }
    // Every byte the code wrote while the port was open, in order.
    const std::string& Written() const { return written_; }
    int Opens() const;
    // The keying lines as they stood when the port last opened (what keyed
    // the transmitter, whatever a release set them to afterwards).
    struct Lines {
        bool dtr = false;
        bool rts = false;
    };
    Lines LinesAtLastOpen() const;
    // The last that happened to the port was a release: DTR low, RTS low,
    // then the port closed (a port that keeps its lines on close stays
    // keyed otherwise).
    bool EndsWithTheLinesClearedThenClosed() const;

private:
    void Pull();
    void Record(EventKind kind, bool on = false);
    bool LineChangeTaken();
    bool NoticeUnplugged();

    VirtualClock& clock_;
    sim::ControllerLogic logic_;
    std::string received_;
    std::string written_;
    std::vector<Event> events_;
    bool open_ = false;
    bool vanished_ = false;
    bool unplugged_ = false;
    int refusedWith_ = 0;
    bool dtr_ = false;
    bool rts_ = false;
    int comNumber_ = 0;
};

}  // namespace qm740::testing
