#pragma once
// Shorthand for the upload item table's files only.
#include <string>
#include <string_view>

#include "link/TextCodes.h"
#include "link/UploadItems.h"
#include "model/OptionCounts.h"

namespace qm740::upload_rows {

inline DtmfCommand Dtmf(std::string_view fixed, std::string_view value = {}) {
    DtmfCommand command;
    AppendKeys(command.keys, fixed);
    AppendKeys(command.keys, value);
    return command;
}

inline SerialLine Line(std::string text) { return SerialLine{std::move(text)}; }

// The usual item: route + command + value over the cable, the DTMF command
// and the value over the air.
inline LinkCommand Simple(const UploadBuild& b, std::string_view serialCommand, std::string_view dtmfCommand,
                          const std::string& value) {
    return LinkCommand{{Line(b.route + std::string(serialCommand) + value)}, {Dtmf(dtmfCommand, value)}};
}

inline std::string Index(const UploadBuild& b) { return std::to_string(b.index); }

// Reply check of an item the RTC board stores: its own check and settle
// wait when the board answers, the controller's otherwise.
inline void RtcBoardStores(const UploadBuild& b, SerialLine& line) {
    if (!b.rtcBoardReplies) return;
    line.check = ReplyCheck::RtcBoard;
    line.waitAfterMs += b.timing.rtcBoardSettleMs;
}

inline constexpr std::string_view kNoneStored = "NONE STORED";

}  // namespace qm740::upload_rows

// A changed flag of an array (or a per-port value) and of a single value.
#define UPLOAD_FLAG(member) [](Configuration& c, std::size_t i) -> bool& { return c.member[i]; }
#define UPLOAD_FLAG1(member) [](Configuration& c, std::size_t) -> bool& { return c.member; }
// Builders of the usual item, for an indexed (or per-port) value and a
// single value; the DTMF command is the cable's without its route digit.
#define UPLOAD_VALUE(command, member) \
    [](const UploadBuild& b) { return Simple(b, command, command, b.config.member[b.index]); }
#define UPLOAD_VALUE1(command, member) \
    [](const UploadBuild& b) { return Simple(b, command, command, b.config.member); }
