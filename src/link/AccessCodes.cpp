/*
 * Keeps the new access codes a user is typing apart from the model until a button puts them there.
 * A load fills each slot from the model, Change replaces its working text, and Validate settles
 * the effective code that the conflict check compares. The send, save and record handlers check
 * every box first, then copy the non-empty working codes into the model box by box, and reload
 * when nothing stopped them. The slots stay empty until Form_Load has run, and pendingEdit_
 * decides whether the window may close.
 */
#include "link/AccessCodes.h"

#include <cstdint>

#include "model/SystemError.h"
#include "tables/LookupText.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

constexpr const char* kCrLf = "\r\n";

// Shortest and longest length of a new code, both inclusive: {1, 1} means exactly one character.
struct CodeRule {
    std::int16_t minimum;
    std::int16_t maximum;
};

CodeRule RuleOf(AccessCode code) {
    switch (code) {
        case AccessCode::PortUnlock: return {1, 8};
        case AccessCode::Lock: return {1, 4};
        case AccessCode::Terminator: break;
    }
    return {1, 1};
}

// Index into codes_, in the same order as kBoxes: ports 1 to 3 take 0 to 2, the lock 3, the
// terminator 4. The range test comes before the subtraction because port is unsigned, and 0 - 1
// would wrap to a huge index.
std::size_t SlotOf(CodeBox box) {
    switch (box.code) {
        case AccessCode::PortUnlock: return box.port >= 1 && box.port <= 3 ? box.port - 1 : 0;
        case AccessCode::Lock: return 3;
        case AccessCode::Terminator: break;
    }
    return 4;
}

// The value PendingEdit reports. The three port boxes share 1, so it tells which kind of box
// changed, not which port.
int PendingCodeOf(AccessCode code) {
    switch (code) {
        case AccessCode::PortUnlock: return 1;
        case AccessCode::Lock: return 2;
        case AccessCode::Terminator: break;
    }
    return 3;
}

MessageBoxRequest Warning(std::string text, std::string title) {
    return {std::move(text), std::move(title), MessageButtons::Ok, MessageIcon::Exclamation};
}

// The limits in the text come from RuleOf, the same source Validate checks against, so message and
// check agree: an unlock code reads "between 1 and 8", a lock code "between 1 and 4".
MessageBoxRequest RuleBox(CodeBox box) {
    const CodeRule rule = RuleOf(box.code);
    switch (box.code) {
        case AccessCode::PortUnlock:
            return Warning("Unlock invalid.  Must be between " + std::to_string(rule.minimum) + " and " +
                               std::to_string(rule.maximum) + " DTMF characters",
                           "Unlock Code Port " + std::to_string(box.port));
        case AccessCode::Lock:
            return Warning("Lock code invalid.  Must be between " + std::to_string(rule.minimum) + " and " +
                               std::to_string(rule.maximum) + " DTMF characters",
                           "Lock Code");
        case AccessCode::Terminator: break;
    }
    return Warning("Terminator Digit invalid.  Must be a single DTMF character", "Terminator Code");
}

MessageBoxRequest SendingQuestion() {
    std::string text =
        "Are you connected to the controller (serial mode)/ready to transmit updates (DTMF mode) at this time?";
    text += std::string(kCrLf) + kCrLf;
    text += std::string("YES, I am connected/ready to transmit and want to update the controller") + kCrLf;
    text += std::string("NO, I am not connected/not ready to transmit") + kCrLf;
    text += std::string("CANCEL, I do not want to update anything at this time") + kCrLf + kCrLf;
    text += "Do not answer yes if you are not connected/not ready to transmit or you risk blocking further updates to "
            "the controller";
    return {std::move(text), "UPDATE CONTROLLER", MessageButtons::YesNoCancel, MessageIcon::Question,
            MessageAnswer::Cancel};
}

// The port is 0 in both, as in their kBoxes entries, so a box returned to the window compares
// equal to the one listed there.
constexpr CodeBox kLockBox{AccessCode::Lock, 0};
constexpr CodeBox kTerminatorBox{AccessCode::Terminator, 0};

}  // namespace

// Keeps references to the model and the dialogs, so both must outlive this object. Nothing is read
// from the model here.
AccessCodes::AccessCodes(Configuration& config, Dialogs& dialogs, std::function<void()> sendChangedCodes)
    : config_(config), dialogs_(dialogs), sendChangedCodes_(std::move(sendChangedCodes)) {}

AccessCodes::Codes& AccessCodes::At(CodeBox box) { return codes_[SlotOf(box)]; }
const AccessCodes::Codes& AccessCodes::At(CodeBox box) const { return codes_[SlotOf(box)]; }

void AccessCodes::Form_Load() {
    LoadWorkingCodes();
    pendingEdit_ = -1;
}

// A new code waiting in the model comes back as typed text, red, and is also the effective code.
// Without one the box is empty and the current code is effective: current "123" with new "45"
// gives "45", with no new code "123".
void AccessCodes::LoadWorkingCodes() {
    for (const CodeBox& box : kBoxes) {
        Codes& codes = At(box);
        const std::string& pending = NewAccessCode(config_, box.code, box.port);
        codes.workNew = pending;
        codes.effective = pending.empty() ? CurrentAccessCode(config_, box.code, box.port) : pending;
        codes.red = !codes.workNew.empty();
    }
}

void AccessCodes::Reload() {
    LoadWorkingCodes();
    pendingEdit_ = -1;
}

// Read straight from the model rather than from a slot, so it follows a code that becomes current
// without waiting for a reload.
const std::string& AccessCodes::Current(CodeBox box) const {
    return CurrentAccessCode(config_, box.code, box.port);
}
const std::string& AccessCodes::WorkNew(CodeBox box) const { return At(box).workNew; }
const std::string& AccessCodes::Effective(CodeBox box) const { return At(box).effective; }
bool AccessCodes::Red(CodeBox box) const { return At(box).red; }

// Touches only the working text, the colour and the pending mark. The effective code keeps its old
// value until Validate runs.
void AccessCodes::Change(CodeBox box, std::string_view text) {
    Codes& codes = At(box);
    codes.workNew = LookupForm(text);
    // The lock box turns red for any text, blanks included.
    codes.red = box.code == AccessCode::Lock ? !text.empty() : !codes.workNew.empty();
    // Set even when the text ends up as it was before, because nothing is compared here. The
    // latest box wins: a port edit followed by a lock edit leaves 2.
    pendingEdit_ = PendingCodeOf(box.code);
}

void AccessCodes::NewPortUnlockSet_Change(std::size_t port, std::string_view text) {
    Change({AccessCode::PortUnlock, port}, text);
}
void AccessCodes::NewLockSet_Change(std::string_view text) { Change(kLockBox, text); }
void AccessCodes::NewTerminatorSet_Change(std::string_view text) { Change(kTerminatorBox, text); }

// On a broken rule the effective code is left as it was, so the conflict check never sees a code
// that failed its own rule.
std::optional<CodeBox> AccessCodes::Validate(CodeBox box) {
    Codes& codes = At(box);
    if (codes.workNew.empty()) {
        // An emptied box falls back to the current code, which replaces whatever an earlier typed
        // code had left as effective.
        codes.effective = CurrentAccessCode(config_, box.code, box.port);
        return std::nullopt;
    }
    const CodeRule rule = RuleOf(box.code);
    if (IsInvalidDigitString(codes.workNew, rule.minimum, rule.maximum) != kValid) {
        dialogs_.Message(RuleBox(box));
        return box;
    }
    codes.effective = codes.workNew;
    return std::nullopt;
}

// A shortcut key can press a button without the focus ever leaving a box,
// so the buttons check every box themselves rather than trust that each
// box's own check has run.
std::optional<CodeBox> AccessCodes::CheckEveryNewCode() {
    // Besides checking, this refreshes the effective codes that Conflicts reads, so it has to run
    // before any conflict test. The terminator is last in kBoxes, so conflicts can only be judged
    // once the whole loop is done.
    for (const CodeBox& box : kBoxes)
        if (auto stop = Validate(box)) return stop;
    return std::nullopt;
}

// Compares effective codes, so a new terminator is tested against an unlock code that is not being
// changed as well: code "12#4" conflicts with terminator "#". The empty test is needed because
// find locates an empty string at position 0 in any text, which would make every code a conflict.
bool AccessCodes::Conflicts(CodeBox box) const {
    const std::string& terminator = At(kTerminatorBox).effective;
    return !terminator.empty() && At(box).effective.find(terminator) != std::string::npos;
}

void AccessCodes::ShowConflict(CodeBox box) {
    if (box.code == AccessCode::PortUnlock) {
        dialogs_.Message(Warning("Port " + std::to_string(box.port) +
                                     " Unlock Code cannot contain the Terminator Digit'" +
                                     LookupForm(At(kTerminatorBox).effective) + "'",
                                 "Unlock Code and Terminator Conflict"));
    } else {
        dialogs_.Message(Warning("Lock Code cannot contain the Terminator Digit", "Lock Code and Terminator Conflict"));
    }
}

// True means the write failed and the user has been told, so the caller must stop. The procedure
// name is passed on to the error box.
bool AccessCodes::Reported(const WriteResult& written, const char* procedure) {
    if (written) return false;
    ShowSystemError(dialogs_, ErrorInfo{written.number, written.error}, "frmUnlock", procedure, "",
                    config_.DatFileName);
    return true;
}

std::optional<CodeBox> AccessCodes::cmdSend_Click() {
    if (auto stop = CheckEveryNewCode()) return stop;
    // What the window holds goes into the model with its flag, box by box;
    // a conflict stops here, and the boxes before it keep what they stored.
    for (const CodeBox& box : kBoxes) {
        // The terminator is skipped because it would always be found within itself.
        if (box.code != AccessCode::Terminator && Conflicts(box)) {
            ShowConflict(box);
            return box;
        }
        const std::string& work = At(box).workNew;
        // A reference into the model, so the assignment below sets or clears the real flag. An
        // empty box clears it, which keeps that code out of the send.
        bool& changed = NewAccessCodeChanged(config_, box.code, box.port);
        changed = !work.empty();
        if (changed) NewAccessCode(config_, box.code, box.port) = work;
    }
    // No and Cancel are treated alike: nothing is sent, and without a reload the typed codes and
    // the pending mark stay in the window.
    if (dialogs_.Message(SendingQuestion()) != MessageAnswer::Yes) {
        dialogs_.Message({"The controller was NOT updated", "CONTROLLER NOT UPDATED", MessageButtons::Ok,
                          MessageIcon::Information});
        return std::nullopt;
    }
    // Calling an empty std::function would throw, hence the test.
    if (sendChangedCodes_) sendChangedCodes_();
    // Reads back what the send left in the model: a code still held there as new shows up red
    // again.
    Reload();
    return std::nullopt;
}

std::optional<CodeBox> AccessCodes::cmdSave_Click() {
    if (auto stop = CheckEveryNewCode()) return stop;
    for (const CodeBox& box : kBoxes) {
        if (box.code != AccessCode::Terminator && Conflicts(box)) {
            ShowConflict(box);
            return box;
        }
        const std::string& work = At(box).workNew;
        // An empty box writes nothing.
        if (work.empty()) continue;
        NewAccessCode(config_, box.code, box.port) = work;
        // A failed write ends the save at once. Boxes before it stay written, and with no reload
        // the pending mark remains, so the window still refuses to close. No box is returned,
        // since the fault is not in what was typed.
        if (Reported(WriteNewAccessCode(config_, box.code, box.port), "cmdSave_Click")) return std::nullopt;
    }
    Reload();
    return std::nullopt;
}

std::optional<CodeBox> AccessCodes::cmdRecord_Click() {
    if (auto stop = CheckEveryNewCode()) return stop;
    for (const CodeBox& box : kBoxes) {
        const std::string& work = At(box).workNew;
        if (work.empty()) continue;
        // Stored first because MakeAccessCodeCurrent is told only which box is meant, not the
        // text.
        NewAccessCode(config_, box.code, box.port) = work;
        if (Reported(MakeAccessCodeCurrent(config_, box.code, box.port), "cmdRecord_Click")) return std::nullopt;
    }
    Reload();
    return std::nullopt;
}

void AccessCodes::cmdCancel_Click() {
    const MessageAnswer answer = dialogs_.Message(
        {std::string("This will cancel all changes that have not yet been sent to the controller") + kCrLf + kCrLf +
             "YES to proceed, NO to continue editing the data",
         "CANCEL UPDATE", MessageButtons::YesNo, MessageIcon::Question});
    // Reloading overwrites the typed text with what the model holds and clears the pending mark.
    // Any other answer leaves both alone.
    if (answer == MessageAnswer::Yes) Reload();
}

// Looks only at the pending mark, not at the text, so typing a code and deleting it again still
// counts as unapplied.
bool AccessCodes::cmdClose_Click() {
    if (pendingEdit_ == -1) return true;
    dialogs_.Message(Warning(std::string("You have unapplied changes") + kCrLf + kCrLf +
                                 "Either apply them or cancel them",
                             "Unapplied Changes"));
    return false;
}

}  // namespace qm740
