/*
 * Words the box for an unexpected error and shows it only after the links are stopped.
 */
#include "link/UnexpectedError.h"

#include "link/DtmfLink.h"
#include "model/SystemError.h"

namespace qm740 {

MessageBoxRequest UnexpectedErrorBox(const std::string& what) {
    // Avoids a doubled mark: "Port lost" gains a period, "Port lost!" does not. Emptiness is
    // tested first because back() needs a character.
    const bool endsSentence = !what.empty() && (what.back() == '.' || what.back() == '!' || what.back() == '?');
    return {"An unexpected error occurred: " + what + (endsSentence ? "" : ".") +
                "\r\n\r\nYour configuration is still loaded; save it before you go on.",
            kSystemErrorTitle, MessageButtons::Ok, MessageIcon::Critical, std::nullopt};
}

void ReportUnexpectedError(Dialogs& dialogs, const std::string& what) {
    StopEveryLink();
    dialogs.Message(UnexpectedErrorBox(what));
}

}  // namespace qm740
