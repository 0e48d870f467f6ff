#pragma once
#include <functional>

#include "link/LinkSeams.h"
#include "link/LinkSettings.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"
#include "platform/Dialogs.h"

namespace qm740 {

// How an erase of every macro in the controller ended.
enum class MacroEraseOutcome {
    Cancelled,  // a question answered No: nothing sent
    NotErased,  // failed before the controller took (or the air carried) the first erase command
    Erased,     // every command went out
    PartlyErased,  // the macros are gone, a later command failed: the next upload resends the rest
};

inline bool ModelEmptied(MacroEraseOutcome outcome) {
    return outcome == MacroEraseOutcome::Erased || outcome == MacroEraseOutcome::PartlyErased;
}

MessageBoxRequest EraseAllMacrosQuestion();
MessageBoxRequest EraseByDtmfQuestion();
MessageBoxRequest MacrosErasedInControllerBox();
MessageBoxRequest MacroEraseFailureBox();
MessageBoxRequest MacrosErasedBox();

// What the model holds once the controller's macros are gone: every macro
// "NONE STORED" (codes kept), every port restriction all ports, every
// receive macro 90, all their flags raised so the next changed-only upload
// resends them, DatSaved false, nothing pending. Macros 91-105 and their
// port restrictions only with the external EEPROM: without it they are
// neither written nor read.
void EmptyMacrosAfterErase(Configuration& config);

// Erases every macro and port restriction in the controller and sets each
// port's receive macros to 90, over the cable or by DTMF as the settings
// say, with its questions and boxes. The model changes only when the first
// erase command got through, in one step, after the link is closed;
// `afterEmptied` then runs (the window reloads) before the closing box.
MacroEraseOutcome EraseAllMacros(const LinkSeams& seams, const LinkSettings& settings, Configuration& config,
                                 const std::function<void()>& afterEmptied = {}, const LinkTiming& timing = {});

}  // namespace qm740
