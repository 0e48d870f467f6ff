#pragma once
#include <cstdint>

namespace qm740 {

struct LocalDateTime {
    int year = 0;
    int month = 0;   // 1-12
    int day = 0;     // 1-31
    int hour = 0;    // 0-23
    int minute = 0;
    int second = 0;
    int dayOfWeek = 0;  // 1 Monday .. 7 Sunday
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
    // Milliseconds from an arbitrary start; never goes backwards.
    virtual std::int64_t MonotonicMs() const = 0;
};

}  // namespace qm740
