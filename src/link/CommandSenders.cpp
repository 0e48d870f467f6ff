/*
 * Builds the controller commands as data and sends nothing itself. Each function fills a
 * LinkCommand with the lines for the cable, the key sequences for the air, and the waits that
 * belong to them, taken from LinkTiming. A sender later plays whichever form suits its link.
 */
#include "link/CommandSenders.h"

#include <cstdio>

#include "link/TextCodes.h"
#include "platform/Waiter.h"

namespace qm740 {

namespace {

// Joins the fixed keys and the value into one sequence. The value may be left out for commands
// that carry none.
DtmfCommand Dtmf(std::string_view fixed, std::string_view value = {}) {
    DtmfCommand command;
    AppendKeys(command.keys, fixed);
    AppendKeys(command.keys, value);
    return command;
}

// Keeps the last two digits, so year 2031 gives "31". A negative value becomes 0 before the cast,
// which would otherwise turn it into a huge unsigned number.
std::string TwoDigits(int value) { return PaddedIndex(static_cast<std::size_t>(value < 0 ? 0 : value % 100), 2); }

}  // namespace

// The port indexes the macro arrays directly and is not checked here, so the caller must pass one
// they hold.
LinkCommand ReceiveMacrosCommand(const Configuration& config, std::size_t port) {
    const std::string p = std::to_string(port);
    LinkCommand command;
    command.serial = {{p + "*21131" + config.RcvMacroActive[port]}, {p + "*21130" + config.RcvMacroInactive[port]}};
    command.dtmf = {Dtmf("*21131", config.RcvMacroActive[port]), Dtmf("*21130", config.RcvMacroInactive[port])};
    return command;
}

// The cable line starts with the port digit, the keys do not: port 2 with code "123" gives
// "2*9000123" and "*9000123".
LinkCommand NewPortUnlockCommand(std::size_t port, const std::string& code) {
    return {{{std::to_string(port) + "*9000" + code}}, {Dtmf("*9000", code)}};
}

LinkCommand NewLockCommand(const std::string& code) { return {{{"1*9010" + code}}, {Dtmf("*9010", code)}}; }

LinkCommand NewTerminatorCommand(const std::string& code) { return {{{"1*9020" + code}}, {Dtmf("*9020", code)}}; }

LinkCommand EraseAllMacrosCommand(const Configuration& config, const LinkTiming& timing) {
    LinkCommand command;
    // Over the cable the terminator ends these two lines as well.
    command.serial = {{"1*400499" + config.Terminator, ReplyCheck::Controller, timing.eraseMacrosLineGapMs},
                      {"1*400699" + config.Terminator, ReplyCheck::Controller, timing.eraseMacrosLineGapMs}};
    command.dtmf = {Dtmf("*400499"), Dtmf("*400699")};
    // The second step gets the wait too, so whatever is sent after the erase is also held back.
    command.dtmf[0].waitAfterMs = timing.eraseMacrosGapMs;
    command.dtmf[1].waitAfterMs = timing.eraseMacrosGapMs;
    return command;
}

LinkCommand ResetCommand(const LinkTiming& timing) {
    LinkCommand command;
    command.serial = {{"1*0*137128", ReplyCheck::None}, {"0*137128", ReplyCheck::None, timing.restartGapMs}};
    command.dtmf = {Dtmf("*21999")};
    return command;
}

// Month, day, year: 12 November 2031 goes out as "1*5101111231" over the cable and "*5101111231"
// as tones.
LinkCommand ClockDateCommand(const LocalDateTime& now, const LinkTiming& timing) {
    const std::string date = TwoDigits(now.month) + TwoDigits(now.day) + TwoDigits(now.year);
    LinkCommand command;
    command.serial = {{"1*5101" + date, ReplyCheck::Controller, timing.clockSetLeadMs, 0, timing.clockSetGapMs}};
    command.dtmf = {Dtmf("*5101", date)};
    return command;
}

// Track 12 gives the lines "1*700212", "1*700112" and "G", and the tones "*700212D" and
// "*700112D". The start key has no counterpart in tones.
LinkCommand DvrRecordCommand(int track, const LinkTiming& timing) {
    const std::string t = std::to_string(track);
    LinkCommand command;
    command.serial = {{"1*7002" + t, ReplyCheck::None},
                      {"1*7001" + t, ReplyCheck::None, timing.dvrLineGapMs},
                      {"G", ReplyCheck::None, 0, 0, 0, false}};
    command.dtmf = {Dtmf("*7002", t + "D"), Dtmf("*7001", t + "D")};
    for (DtmfCommand& dtmf : command.dtmf) dtmf.terminated = false;
    command.dtmf[0].waitAfterMs = timing.dvrToneGapMs;
    return command;
}

// The tone list stays empty on purpose, so this command plays nothing over the air.
LinkCommand DvrStopCommand() {
    LinkCommand command;
    command.serial = {{"S", ReplyCheck::None, 0, 0, 0, false}};
    return command;
}

// Hour, minute, second: 14:25:36 becomes "1*5100142536".
LinkCommand ClockTimeCommand(const LocalDateTime& now, const LinkTiming& timing) {
    const std::string time = TwoDigits(now.hour) + TwoDigits(now.minute) + TwoDigits(now.second);
    LinkCommand command;
    command.serial = {{"1*5100" + time, ReplyCheck::Controller, 0, 0, timing.clockSetGapMs}};
    command.dtmf = {Dtmf("*5100", time)};
    return command;
}

// With a date read at 23:59:59 and a later reading at 00:00:01, the first reading is returned and
// 23:59:59 goes out with the old date. Year and month are compared too, so equal day numbers in
// different months do not pass as one day.
LocalDateTime TimeReading(const LocalDateTime& dateReading, const LocalDateTime& later) {
    const bool sameDay = later.year == dateReading.year && later.month == dateReading.month &&
                         later.day == dateReading.day;
    return sameDay ? later : dateReading;
}

}  // namespace qm740
