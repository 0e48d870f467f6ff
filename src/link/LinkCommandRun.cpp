/*
 * Runs either half of a LinkCommand in order, stopping at the first failure. Neither function
 * opens, closes, keys or releases its link, so the caller must do so on its failure paths too.
 * Only the waits of single lines and commands pass here, not those of the LinkCommand itself.
 */
#include "link/LinkCommand.h"

#include "link/DtmfLink.h"
#include "platform/Waiter.h"

namespace qm740 {

LinkResult RunSerial(SerialLink& link, Waiter& waiter, const std::vector<SerialLine>& lines) {
    for (const SerialLine& line : lines) {
        if (line.waitBeforeMs > 0) waiter.Sleep(line.waitBeforeMs);
        if (line.check == ReplyCheck::None) {
            if (!link.SendStr(line.withCarriageReturn ? line.text + "\r" : line.text)) return LinkResult::PortLost;
        } else if (line.waitBeforeReplyMs == 0) {
            const LinkResult result = link.SendCommand(line.text, line.check);
            if (!Succeeded(result)) return result;
        } else {
            // The controller wants a pause between the line and the wait for
            // its reply; otherwise the same order SendCommand keeps.
            link.Drain();
            if (!link.SendStr(line.text + "\r")) return LinkResult::PortLost;
            waiter.Sleep(line.waitBeforeReplyMs);
            const LinkResult result =
                line.check == ReplyCheck::RtcBoard ? link.WaitForRTC(line.text) : link.CheckInput(line.text);
            if (!Succeeded(result)) {
                link.ShowLastFailure();
                return result;
            }
        }
        // Reached only after success: a failed line returns without its settle wait.
        if (line.waitAfterMs > 0) waiter.Sleep(line.waitAfterMs);
    }
    return LinkResult::Accepted;
}

LinkResult RunDtmf(DtmfLink& link, Waiter& waiter, const std::vector<DtmfCommand>& commands) {
    for (const DtmfCommand& command : commands) {
        // PlayCommand puts the terminator into the same sound. Unterminated empty keys play
        // nothing yet count as accepted on a working link, so the wait below still passes.
        const LinkResult result = command.terminated ? link.PlayCommand(command.keys) : link.PlayTokens(command.keys);
        if (!Succeeded(result)) return result;
        if (command.waitAfterMs > 0) waiter.Sleep(command.waitAfterMs);
    }
    return LinkResult::Accepted;
}

}  // namespace qm740
