#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "link/LinkResult.h"
#include "link/SerialLink.h"

namespace qm740 {

class DtmfLink;
class Waiter;

// One line written to the controller over the cable, with how its reply is
// judged and the settle waits the controller needs around it.
struct SerialLine {
    std::string text;  // without its CR; empty: a bare CR
    ReplyCheck check = ReplyCheck::Controller;  // None: written, never answered
    int waitBeforeMs = 0;       // before the line is written
    int waitBeforeReplyMs = 0;  // between the write and the reply wait
    int waitAfterMs = 0;        // after the reply was accepted
    // False: the text alone, no CR (the recorder's one-letter keys); only for
    // lines that are never answered (check None).
    bool withCarriageReturn = true;

    friend bool operator==(const SerialLine&, const SerialLine&) = default;
};

// One DTMF command: its keys ("0"-"9", "A"-"D", "*", "#"), played as one
// sound, as a rule followed by the current terminator.
struct DtmfCommand {
    std::vector<std::string> keys;
    bool terminated = true;
    int waitAfterMs = 0;

    friend bool operator==(const DtmfCommand&, const DtmfCommand&) = default;
};

// One exchange in both of its forms; the transport picks the one it speaks.
struct LinkCommand {
    std::vector<SerialLine> serial;
    std::vector<DtmfCommand> dtmf;
    // Waits for the controller that belong to the exchange whatever the
    // transport, before and after it.
    int waitBeforeMs = 0;
    int waitAfterMs = 0;

    friend bool operator==(const LinkCommand&, const LinkCommand&) = default;
};

// Appends the keys of `text`, one per character, upper-cased; characters
// that are no DTMF key play nothing and are left out.
void AppendKeys(std::vector<std::string>& keys, std::string_view text);
std::vector<std::string> Keys(std::string_view text);
// The keys joined ("*1001120").
std::string JoinKeys(const std::vector<std::string>& keys);
// True when the text holds a CR or LF (it would end the line early and make
// the rest a command of its own).
bool HoldsLineBreak(std::string_view text);
bool HoldsLineBreak(const LinkCommand& command);

// Writes each line (and waits by its check), showing the box that fits at
// the first failure and stopping there.
LinkResult RunSerial(SerialLink& link, Waiter& waiter, const std::vector<SerialLine>& lines);
// Plays each command (one sound each), stopping at the first that did not
// play (its box is the link's).
LinkResult RunDtmf(DtmfLink& link, Waiter& waiter, const std::vector<DtmfCommand>& commands);

}  // namespace qm740
