/*
 * Builds the text of the system error box in one function and shows it through the caller's
 * Dialogs in the other, so the wording can be had without opening a box.
 */
#include "model/SystemError.h"

namespace qm740 {

std::string SystemErrorText(const ErrorInfo& error, const std::string& module, const std::string& procedure,
                            const std::string& location, const std::string& detail) {
    std::string text = "Error Number = " + std::to_string(error.number) + "\r\n";
    text += "Error = " + error.description + "\r\n";
    text += "Location = " + module + ": " + procedure;
    // An empty location drops its separator too: module "Dat" and procedure "Load" end as "Dat:
    // Load".
    if (!location.empty()) text += ": " + location;
    text += "\r\n\r\n" + detail;
    text += "\r\n\r\nPlease save this information for support assistance";
    return text;
}

void ShowSystemError(Dialogs& dialogs, const ErrorInfo& error, const std::string& module,
                     const std::string& procedure, const std::string& location, const std::string& detail) {
    // OK is the only button, so the answer is ignored.
    dialogs.Message({SystemErrorText(error, module, procedure, location, detail), kSystemErrorTitle,
                     MessageButtons::Ok, MessageIcon::Critical, std::nullopt});
}

}  // namespace qm740
