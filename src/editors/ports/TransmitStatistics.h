#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "link/LinkSeams.h"
#include "link/LinkSettings.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"
#include "platform/Dialogs.h"

namespace qm740 {

inline constexpr const char* kStatisticsQuery = "1GetTXStats";

// The six fields of a statistics reply that it carries: total time and
// key-ups of ports 1 to 3, total times cut at their ".".
struct TransmitStatisticsReply {
    std::array<std::optional<std::string>, kPortCount + 1> totalTime;  // [1..3]
    std::array<std::optional<std::string>, kPortCount + 1> keyups;     // [1..3]
};

// A reply shorter than 8 characters says nothing (nullopt). Otherwise the
// fields "*"-separated, as they stand; the ones the reply lacks stay empty.
std::optional<TransmitStatisticsReply> ParseTransmitStatistics(std::string_view reply);
// Stores the fields the reply carries; the others keep their values.
void StoreTransmitStatistics(const TransmitStatisticsReply& reply, Configuration& config);

// The controller counts transmit time in hours when TxKeySelect is "1",
// else in minutes.
inline bool TransmitTimeInHours(const Configuration& config) { return config.TxKeySelect == "1"; }

// "p*212799" then "p*212999": the two reset lines of port p.
std::string ResetCounterCommand(int port);
std::string ResetCounterFinishCommand(int port);

MessageBoxRequest StatisticsTimeoutBox();
MessageBoxRequest ResetCountersQuestion();
MessageBoxRequest ResetCompleteBox();
// The refusal box of the serial link for `command`, without the upload's
// closing words.
MessageBoxRequest ResetRefusedBox(const std::string& command, const std::string& reply);

enum class StatisticsOutcome {
    Stored,     // a reply was read and its fields stored
    Ignored,    // a reply too short to hold statistics
    TimedOut,   // no reply (or DTMF mode): the "Serial Timeout" box
    PortFailed, // the port would not open: its own box
};

// Reads the statistics of all three ports over the cable into the model.
// The port is closed at the end on every road.
StatisticsOutcome RefreshTransmitStatistics(const LinkSeams& seams, const LinkSettings& settings,
                                            Configuration& config, const LinkTiming& timing = {});

// Asks, resets port p's counters, reports, then reads the statistics again
// (also after No) and gives that reading's outcome. A time-out or a port
// that fails during the reset ends it at once.
StatisticsOutcome ResetTransmitStatistics(const LinkSeams& seams, const LinkSettings& settings, Configuration& config,
                                          int port, const LinkTiming& timing = {});

}  // namespace qm740
