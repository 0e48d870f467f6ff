#pragma once
#include <cstddef>
#include <string>

#include "model/Configuration.h"
#include "model/Settings.h"

namespace qm740 {

// The three kinds of access code the controller holds: an unlock code per
// port, the lock code and the terminator digit. Each has a current value (in
// force in the controller), a new value waiting to be sent, and a changed
// flag asking for the new value to be sent.
enum class AccessCode { PortUnlock, Lock, Terminator };

// `port` counts only for PortUnlock (1-3).
std::string& CurrentAccessCode(Configuration& config, AccessCode code, std::size_t port = 0);
std::string& NewAccessCode(Configuration& config, AccessCode code, std::size_t port = 0);
bool& NewAccessCodeChanged(Configuration& config, AccessCode code, std::size_t port = 0);
// The [Unlock] keys: "CurrentPortUnlock(2)", "Lock", "Terminator"; "NewPortUnlock(2)", "NewLock"...
std::string CurrentAccessCodeKey(AccessCode code, std::size_t port = 0);
std::string NewAccessCodeKey(AccessCode code, std::size_t port = 0);

// The new code (when one waits) becomes the current one and the new one is
// emptied; both keys go into the dat file at once, the current first, so the
// file never promises a code the controller does not have. The file is not
// marked unsaved: these keys are already on disk; when a write fails it is,
// so that the code still reaches a file. The changed flag is the caller's
// business.
WriteResult MakeAccessCodeCurrent(Configuration& config, AccessCode code, std::size_t port = 0);
// Writes the new code's key as the model holds it (a code saved for later);
// a failed write marks the file unsaved too.
WriteResult WriteNewAccessCode(Configuration& config, AccessCode code, std::size_t port = 0);

}  // namespace qm740
