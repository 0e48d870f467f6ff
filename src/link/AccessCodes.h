#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/AccessCodeStore.h"
#include "model/Configuration.h"
#include "platform/Dialogs.h"

namespace qm740 {

// One box of new code in the access-code window: a port's unlock code
// (port 1-3), the lock code or the terminator.
struct CodeBox {
    AccessCode code = AccessCode::PortUnlock;
    std::size_t port = 0;  // PortUnlock only
    friend bool operator==(const CodeBox&, const CodeBox&) = default;
};

// The access-code window without its window: what the user typed as new
// codes (the working values), the codes the controller will have once they
// are in force (the effective values), the checks and the conflicts with the
// terminator, and the four ways a new code leaves the window: sent now,
// saved for the next complete upload, recorded as already made, or
// cancelled. Boxes go through Dialogs; a handler that stops names the box
// that should get the focus.
class AccessCodes {
public:
    // `sendChangedCodes` sends the flagged new codes to the controller (the
    // window's link); it is called only after the user said Yes.
    AccessCodes(Configuration& config, Dialogs& dialogs, std::function<void()> sendChangedCodes);

    // The window's load: the working codes from the model, nothing pending.
    void Form_Load();
    void LoadWorkingCodes();

    // What the boxes show.
    const std::string& Current(CodeBox box) const;
    const std::string& WorkNew(CodeBox box) const;
    const std::string& Effective(CodeBox box) const;
    // Red marks a new code that is entered (not a difference from the
    // current code).
    bool Red(CodeBox box) const;
    // -1 nothing pending; 1 a port unlock box, 2 the lock box, 3 the
    // terminator box changed since the last load, send, save, record or cancel.
    int PendingEdit() const { return pendingEdit_; }

    // A box's text changed (typed, pasted, deleted).
    void NewPortUnlockSet_Change(std::size_t port, std::string_view text);
    void NewLockSet_Change(std::string_view text);
    void NewTerminatorSet_Change(std::string_view text);
    void Change(CodeBox box, std::string_view text);

    // The focus leaves a box: a new code that breaks its rule gives its
    // box and keeps the focus there (the box returned); a valid one, or an
    // empty box (the current code stays), becomes the effective code.
    std::optional<CodeBox> Validate(CodeBox box);

    // The buttons. Each returns the box that gets the focus when it stopped
    // at a check or a conflict.
    std::optional<CodeBox> cmdSend_Click();
    std::optional<CodeBox> cmdSave_Click();
    std::optional<CodeBox> cmdRecord_Click();
    void cmdCancel_Click();
    // True when the window may hide; false after the unapplied-changes box.
    bool cmdClose_Click();

    static constexpr std::array<CodeBox, 5> kBoxes{{{AccessCode::PortUnlock, 1},
                                                    {AccessCode::PortUnlock, 2},
                                                    {AccessCode::PortUnlock, 3},
                                                    {AccessCode::Lock, 0},
                                                    {AccessCode::Terminator, 0}}};

private:
    struct Codes {
        std::string workNew;
        std::string effective;
        bool red = false;
    };
    Codes& At(CodeBox box);
    const Codes& At(CodeBox box) const;
    // Every box holding a new code checked by its rule, in the boxes' order.
    std::optional<CodeBox> CheckEveryNewCode();
    // The effective terminator in the port's or the lock's effective code.
    bool Conflicts(CodeBox box) const;
    void ShowConflict(CodeBox box);
    bool Reported(const WriteResult& written, const char* procedure);
    void Reload();

    Configuration& config_;
    Dialogs& dialogs_;
    std::function<void()> sendChangedCodes_;
    std::array<Codes, 5> codes_{};
    int pendingEdit_ = -1;
};

}  // namespace qm740
