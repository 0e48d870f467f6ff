/*
 * Lays an upload out as a flat list and adds up what it amounts to. PlanUpload walks the item
 * table in order and passes each row to Plan, which decides through Taken whether the row is sent
 * and builds its command only then. Rows that are not sent stay in the list, because they may
 * still carry steps. CountUpload works on the finished list alone and needs no configuration.
 */
#include "link/UploadPlan.h"

namespace qm740 {

namespace {

bool FlagSet(const Configuration& config, const UploadRow& row, std::size_t index) {
    // The accessors hand out a reference for clearing; reading needs no write.
    auto& mutableConfig = const_cast<Configuration&>(config);
    for (UploadFlag flag : row.reads)
        if (flag != nullptr && flag(mutableConfig, index)) return true;
    return false;
}

// The order of the tests matters: a row without a builder or one that is not enabled stays out
// even of a complete upload, and the changed flags are asked only in a selective one.
bool Taken(const Configuration& config, const UploadOptions& options, const UploadRow& row, std::size_t index) {
    if (row.build == nullptr) return false;
    if (row.enabled != nullptr && !row.enabled(config, index)) return false;
    if (options.complete) return true;
    if (row.completeOnly) return false;
    return FlagSet(config, row, index);
}

void Plan(std::vector<PlannedItem>& plan, const Configuration& config, const UploadOptions& options,
          const UploadSection& section, const UploadRow& row, std::size_t index, int port) {
    PlannedItem item;
    item.section = &section;
    // Section and row are kept as pointers into the item table, so the table must outlive the
    // plan.
    item.row = &row;
    item.index = index;
    item.unlockPort = port;
    item.taken = Taken(config, options, row, index);
    item.closesPeriod = row.period == UploadPeriod::LockAfter;
    // A skipped row of 2 steps still counts 2, unless stepsOnlyWhenTaken makes it 0.
    item.steps = row.stepsOnlyWhenTaken && !item.taken ? 0 : row.steps;
    if (item.taken) {
        const UploadBuild build{config,  index, section.scope == UploadScope::PerPort ? std::to_string(port) : "1",
                                options.complete, options.rtcBoardReplies, options.timing};
        item.command = row.build(build);
    }
    plan.push_back(std::move(item));
}

}  // namespace

std::vector<PlannedItem> PlanUpload(const Configuration& config, const UploadOptions& options) {
    std::vector<PlannedItem> plan;
    plan.reserve(1400);
    for (const UploadSection& section : UploadSections()) {
        if (section.scope == UploadScope::PerPort) {
            for (int port = 1; port <= static_cast<int>(kPortCount); ++port) {
                for (const UploadLoop& loop : section.loops)
                    for (const UploadRow& row : loop.rows) Plan(plan, config, options, section, row, port, port);
                // Port p's unlock period ends with its last item.
                plan.back().closesPeriod = true;
            }
        } else {
            const std::size_t before = plan.size();
            for (const UploadLoop& loop : section.loops) {
                // No count function means one pass; a count of 0 adds nothing, hence the size
                // check before plan.back() below.
                const std::size_t count = loop.count != nullptr ? loop.count(config) : 1;
                for (std::size_t i = 1; i <= count; ++i)
                    for (const UploadRow& row : loop.rows) Plan(plan, config, options, section, row, i, 1);
            }
            if (plan.size() > before) plan.back().closesPeriod = true;
        }
    }
    return plan;
}

UploadTotals CountUpload(const std::vector<PlannedItem>& plan) {
    UploadTotals totals;
    for (const PlannedItem& item : plan) {
        // Steps are added before the skip, as items that are not sent can have them too.
        totals.steps += item.steps;
        if (!item.taken) continue;
        totals.dtmfCommands += static_cast<int>(item.command.dtmf.size());
        totals.serialWaitsMs += item.command.waitBeforeMs + item.command.waitAfterMs;
        for (const SerialLine& line : item.command.serial) {
            totals.serialWaitsMs += line.waitBeforeMs + line.waitBeforeReplyMs + line.waitAfterMs;
            if (line.check == ReplyCheck::None) {
                ++totals.bareLines;
                continue;
            }
            ++totals.acknowledgedLines;
            if (line.check == ReplyCheck::RtcBoard) ++totals.rtcBoardLines;
        }
    }
    return totals;
}

}  // namespace qm740
