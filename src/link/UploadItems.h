#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "link/LinkCommand.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"

namespace qm740 {

// The upload's item table: every item kind the upload sends, in the order it
// sends them, as data the driver walks. A row says which changed flags take
// the item, what else decides it, its command in both link forms (built from
// the model when the item is taken), its progress steps and how it sits in
// the DTMF unlock periods.

using UploadFlag = bool& (*)(Configuration&, std::size_t index);

// What a row's builder reads besides the model.
struct UploadBuild {
    const Configuration& config;
    std::size_t index;  // the item's index, or its port in a per-port section
    std::string route;  // the line's first digit: the port, or "1" controller-wide
    bool complete;      // a complete upload (some settle waits belong to it only)
    bool rtcBoardReplies;  // the RTC board answers for the items it stores ("5.1")
    const LinkTiming& timing;
};

// How a row sits in the DTMF unlock periods.
enum class UploadPeriod {
    Shared,     // within its section's (or its port's) unlock period
    LockAfter,  // the period is locked right after it (one of its own, or ending one)
    Own,        // an access code: its own unlock, command and lock
};

// The access code a row sends; it becomes current once sent.
enum class UploadAccess { None, Terminator, PortUnlock, Lock };

struct UploadRow {
    std::string_view name;
    // Changed flags that take the item in a selective upload (either one).
    std::array<UploadFlag, 2> reads{};
    // The command; nullptr for a row that only makes progress steps.
    LinkCommand (*build)(const UploadBuild&) = nullptr;
    int steps = 1;
    // False: the item is never sent (an option it needs is missing, a macro
    // number "0"...); its flag stays, its steps are made.
    bool (*enabled)(const Configuration&, std::size_t index) = nullptr;
    // Sent only in a complete upload (access codes, DVR tables).
    bool completeOnly = false;
    // The flags stay set for the next row, which sends the rest of the item.
    bool keepsFlags = false;
    // Steps are made only when the item is taken.
    bool stepsOnlyWhenTaken = false;
    UploadPeriod period = UploadPeriod::Shared;
    UploadAccess access = UploadAccess::None;
};

// Rows looped together over one index, 1..count (nullptr: once, index 1).
struct UploadLoop {
    std::size_t (*count)(const Configuration&) = nullptr;
    std::span<const UploadRow> rows;
};

enum class UploadScope {
    Controller,  // routing digit "1", DTMF unlock period of port 1
    PerPort,     // every row once per port p = 1..3 (index p), in port p's period
};

struct UploadSection {
    int number;
    UploadScope scope;
    std::span<const UploadLoop> loops;
};

// The table, in the order of the upload.
std::span<const UploadSection> UploadSections();

// The sections, kept in a few files by subject.
std::span<const UploadSection> UploadSectionsTimersAndTones();     // 1-9
std::span<const UploadSection> UploadSectionsSchedulerAndMacros();  // 10-19
std::span<const UploadSection> UploadSectionsCodesAndPorts();       // 20-26

}  // namespace qm740
