#pragma once
#include <string>

#include "platform/Dialogs.h"

namespace qm740 {

inline constexpr const char* kSystemErrorTitle = "***** MVK SYSTEM ERROR *****";

// What went wrong, as an error handler knows it: a number (an errno, or 0)
// and a description.
struct ErrorInfo {
    long number = 0;
    std::string description;
};

// The text of the system error box, lines separated by CR LF.
std::string SystemErrorText(const ErrorInfo& error, const std::string& module, const std::string& procedure,
                            const std::string& location, const std::string& detail);

// Shows the system error box (critical icon, OK only) and returns when the
// user has closed it.
void ShowSystemError(Dialogs& dialogs, const ErrorInfo& error, const std::string& module,
                     const std::string& procedure, const std::string& location, const std::string& detail);

}  // namespace qm740
