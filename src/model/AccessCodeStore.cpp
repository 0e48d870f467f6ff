#include "model/AccessCodeStore.h"

#include "model/DatKeys.h"

namespace qm740 {

namespace {

constexpr const char* kUnlockSection = "Unlock";

}  // namespace

std::string& CurrentAccessCode(Configuration& config, AccessCode code, std::size_t port) {
    switch (code) {
        case AccessCode::PortUnlock: return config.CurrentPortUnlock[port];
        case AccessCode::Lock: return config.Lock;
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
        current = pending;
        pending.clear();
    }
    const WriteResult written =
        WriteSetting(kUnlockSection, CurrentAccessCodeKey(code, port), current, config.DatFileName);
    if (!written) return written;
    return WriteSetting(kUnlockSection, NewAccessCodeKey(code, port), pending, config.DatFileName);
}

WriteResult WriteNewAccessCode(Configuration& config, AccessCode code, std::size_t port) {
    return WriteSetting(kUnlockSection, NewAccessCodeKey(code, port), NewAccessCode(config, code, port),
                        config.DatFileName);
}

}  // namespace qm740
