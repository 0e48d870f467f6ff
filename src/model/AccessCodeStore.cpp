/*
 * Maps each kind of access code to its text, changed flag and dat key, and stores a change in the
 * model first and the dat file second. The accessors return references into the caller's
 * Configuration, so the two writing functions change it in place and then write what it holds.
 * Both pass their result through one helper that records a failed write.
 */
#include "model/AccessCodeStore.h"

#include "model/DatKeys.h"

namespace qm740 {

namespace {

constexpr const char* kUnlockSection = "Unlock";

// The model holds what the file could not take: a later save must, and the
// exit prompt must ask for it.
WriteResult UnsavedUnlessWritten(Configuration& config, WriteResult written) {
    // Only ever lowers DatSaved: a good write of one key says nothing about other edits still
    // unsaved.
    if (!written) config.DatSaved = false;
    return written;
}

}  // namespace

std::string& CurrentAccessCode(Configuration& config, AccessCode code, std::size_t port) {
    switch (code) {
        case AccessCode::PortUnlock: return config.CurrentPortUnlock[port];
        case AccessCode::Lock: return config.Lock;
        // Leaves the switch for the return below it, so a value is returned on every path.
        case AccessCode::Terminator: break;
    }
    return config.Terminator;
}

std::string& NewAccessCode(Configuration& config, AccessCode code, std::size_t port) {
    switch (code) {
        case AccessCode::PortUnlock: return config.NewPortUnlock[port];
        case AccessCode::Lock: return config.NewLock;
        case AccessCode::Terminator: break;
    }
    return config.NewTerminator;
}

bool& NewAccessCodeChanged(Configuration& config, AccessCode code, std::size_t port) {
    switch (code) {
        case AccessCode::PortUnlock: return config.NewPortUnlockChanged[port];
        case AccessCode::Lock: return config.NewLockChanged;
        case AccessCode::Terminator: break;
    }
    return config.NewTerminatorChanged;
}

std::string CurrentAccessCodeKey(AccessCode code, std::size_t port) {
    switch (code) {
        case AccessCode::PortUnlock: return DatKeyName("CurrentPortUnlock", port);
        case AccessCode::Lock: return "Lock";
        case AccessCode::Terminator: break;
    }
    return "Terminator";
}

std::string NewAccessCodeKey(AccessCode code, std::size_t port) {
    switch (code) {
        case AccessCode::PortUnlock: return DatKeyName("NewPortUnlock", port);
        case AccessCode::Lock: return "NewLock";
        case AccessCode::Terminator: break;
    }
    return "NewTerminator";
}

WriteResult MakeAccessCodeCurrent(Configuration& config, AccessCode code, std::size_t port) {
    std::string& current = CurrentAccessCode(config, code, port);
    std::string& pending = NewAccessCode(config, code, port);
    if (!pending.empty()) {
        // Copy before clearing, as both names refer to the model's own strings. With current "12"
        // and new "34", the keys get "34" and empty text; with nothing waiting, both are rewritten
        // unchanged.
        current = pending;
        pending.clear();
    }
    WriteResult written = WriteSetting(kUnlockSection, CurrentAccessCodeKey(code, port), current, config.DatFileName);
    // Skipped when the first write failed, so the file keeps the waiting code.
    if (written) written = WriteSetting(kUnlockSection, NewAccessCodeKey(code, port), pending, config.DatFileName);
    return UnsavedUnlessWritten(config, std::move(written));
}

WriteResult WriteNewAccessCode(Configuration& config, AccessCode code, std::size_t port) {
    return UnsavedUnlessWritten(config, WriteSetting(kUnlockSection, NewAccessCodeKey(code, port),
                                                     NewAccessCode(config, code, port), config.DatFileName));
}

}  // namespace qm740
