#pragma once

namespace qm740::testing {

// How long a window may take to show in a test. The bounds catch only a
// window that became an order of magnitude slower, on a loaded machine too;
// the figures themselves are the benchmarks' (bench/EditorShowBench.cpp).
// A sanitized build runs many times slower and checks no bound.
#if defined(QM740_SANITIZED)
inline constexpr bool kShowTimesBounded = false;
#else
inline constexpr bool kShowTimesBounded = true;
#endif
inline constexpr double kFirstShowBoundMs = 5000.0;     // a window's first show
inline constexpr double kRepeatedShowBoundMs = 1000.0;  // a show once it was built

}  // namespace qm740::testing
