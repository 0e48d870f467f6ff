#pragma once
#include <string>

#include "platform/Dialogs.h"

namespace qm740 {

// The box for an error no part of the program expected (an exception a
// handler let out): `what` names it, and the user learns that the work is
// still there to save.
MessageBoxRequest UnexpectedErrorBox(const std::string& what);

// What the program does with such an error: every operation on the air is
// stopped and every keyed transmitter released first (nothing keys or plays
// again in those operations, which fail from there on and say so), then the
// box shows. Nothing is closed or cleared: the user's configuration, its
// edits and the open windows stay as they were.
void ReportUnexpectedError(Dialogs& dialogs, const std::string& what);

}  // namespace qm740
