#pragma once

namespace qm740 {

class SerialPort;

// How long operations wait without freezing the window. The Qt waiter keeps
// events flowing and wakes as soon as serial data arrives; the test waiter
// advances a virtual clock instead of sleeping.
class Waiter {
public:
    virtual ~Waiter() = default;
    // A wait the protocol itself asks for (delay after a write, key-up ...).
    virtual void Sleep(int milliseconds) = 0;
    // A wait during which no window event may run: a dat load or save must
    // not let a menu, a tab or an editor act on a half-filled model. Test
    // waiters need not tell the two apart.
    virtual void SleepWithoutEvents(int milliseconds) { Sleep(milliseconds); }
    // Let pending window events run once.
    virtual void Pump() = 0;
    // Returns as soon as the port has input waiting or is no longer open
    // (a lost port must not be waited out), or after timeoutMs. True when
    // input is waiting.
    virtual bool WaitForInput(SerialPort& port, int timeoutMs) = 0;
};

}  // namespace qm740
