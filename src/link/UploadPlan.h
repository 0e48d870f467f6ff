#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/UploadItems.h"

namespace qm740 {

// One upload laid out from the item table for one configuration: every item
// in order, whether it is sent, its command and its steps. Laid out before
// the first line goes, so the counts, the tests and the benchmarks see
// exactly what the driver will send.
struct PlannedItem {
    const UploadSection* section = nullptr;
    const UploadRow* row = nullptr;
    std::size_t index = 1;   // the item's index, or its port in a per-port section
    int unlockPort = 1;      // DTMF: the port whose unlock code opens its period
    bool taken = false;      // sent in this upload
    bool closesPeriod = false;  // DTMF: an open unlock period is locked after it
    int steps = 0;
    LinkCommand command;     // built only when taken
};

struct UploadOptions {
    bool complete = false;
    bool rtcBoardReplies = false;  // the RTC version reply was "5.1"
    LinkTiming timing{};
};

std::vector<PlannedItem> PlanUpload(const Configuration& config, const UploadOptions& options);

// What an upload amounts to, for the progress bar and the tests.
struct UploadTotals {
    int acknowledgedLines = 0;  // serial lines that wait for a reply
    int bareLines = 0;          // lines written without a reply (bare CRs)
    int rtcBoardLines = 0;      // of the acknowledged, those the RTC board answers
    int dtmfCommands = 0;       // DTMF commands played by the items (no unlock or lock)
    int steps = 0;
    std::int64_t serialWaitsMs = 0;  // the settle waits a serial upload demands
};
UploadTotals CountUpload(const std::vector<PlannedItem>& plan);

}  // namespace qm740
