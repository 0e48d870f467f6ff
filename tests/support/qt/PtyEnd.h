#pragma once
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

namespace qm740::testing {

// The device's end of a pseudo-terminal (the controller, or the adapter
// behind a keying port); the slave end is the "COM port".
class PtyEnd {
public:
    PtyEnd() {
        fd_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (fd_ >= 0 && ::grantpt(fd_) == 0 && ::unlockpt(fd_) == 0) slave_ = ::ptsname(fd_);
    }
    ~PtyEnd() { HangUp(); }
    // The other end goes away, as an adapter pulled out.
    void HangUp() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    const std::string& SlaveName() const { return slave_; }
    // The line settings of the pair, as the slave side was last set.
    termios LineSettings() const {
        termios t{};
        EXPECT_EQ(::tcgetattr(fd_, &t), 0);
        return t;
    }
    void Send(const std::string& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // Everything waiting to be read, without waiting.
    std::size_t Drain() {
        std::size_t total = 0;
        char buffer[4096];
        ssize_t n = 0;
        pollfd p{fd_, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) && (n = ::read(fd_, buffer, sizeof buffer)) > 0)
            total += static_cast<std::size_t>(n);
        return total;
    }
    // What arrived within `ms`.
    std::string Receive(int ms) {
        std::string got;
        pollfd p{fd_, POLLIN, 0};
        while (::poll(&p, 1, ms) > 0 && (p.revents & POLLIN)) {
            char buffer[256];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
            ms = 20;
        }
        return got;
    }

private:
    int fd_ = -1;
    std::string slave_;
};

}  // namespace qm740::testing
