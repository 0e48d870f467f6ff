#include "link/AccessCodeSend.h"

#include <exception>

#include "link/CommandSenders.h"
#include "link/DtmfLink.h"
#include "link/SerialLink.h"
#include "model/AccessCodeStore.h"
#include "model/SystemError.h"

namespace qm740 {

namespace {

constexpr const char* kModule = "frmUnlock";
constexpr const char* kProcedure = "SendChangedCodes";

struct PendingCode {
    AccessCode code;
    std::size_t port;
};

// The fixed order: the terminator goes last.
constexpr PendingCode kOrder[] = {{AccessCode::PortUnlock, 1},
                                  {AccessCode::PortUnlock, 2},
                                  {AccessCode::PortUnlock, 3},
                                  {AccessCode::Lock, 0},
                                  {AccessCode::Terminator, 0}};

LinkCommand CommandFor(const Configuration& config, const PendingCode& pending) {
    switch (pending.code) {
        case AccessCode::PortUnlock: return NewPortUnlockCommand(pending.port, config.NewPortUnlock[pending.port]);
        case AccessCode::Lock: return NewLockCommand(config.NewLock);
        case AccessCode::Terminator: break;
    }
    return NewTerminatorCommand(config.NewTerminator);
}

class CodeSender {
public:
    CodeSender(Configuration& config, const LinkSeams& seams, const LinkSettings& settings, const LinkTiming& timing)
        : config_(config), seams_(seams), settings_(settings), timing_(timing) {}

    AccessCodeSendResult Run() {
        AccessCodeSendResult result = AccessCodeSendResult::Stopped;
        if (settings_.ComPort != 0) {
            SerialLink link(seams_.cable, seams_.waiter, seams_.clock, seams_.dialogs, settings_, timing_);
            result = RunSerial(link);
            if (link.IsOpen()) link.Close();
        } else {
            DtmfLink link(seams_.keying, seams_.audio, seams_.waiter, seams_.dialogs, settings_, config_, timing_);
            result = RunDtmf(link);
        }
        return result;
    }

private:
    AccessCodeSendResult RunSerial(SerialLink& link) {
        if (!link.IsOpen() && !link.OpenSerialPort()) return AccessCodeSendResult::PortOpenFailed;
        try {
            if (!link.SendStr("\r")) return AccessCodeSendResult::Stopped;
            seams_.waiter.Sleep(timing_.accessCodeOpeningMs);
            for (const PendingCode& pending : kOrder) {
                if (!NewAccessCodeChanged(config_, pending.code, pending.port)) continue;
                if (!Succeeded(qm740::RunSerial(link, seams_.waiter, CommandFor(config_, pending).serial)))
                    return AccessCodeSendResult::Stopped;
                NewAccessCodeChanged(config_, pending.code, pending.port) = false;
                if (!MakeCurrent(pending)) return AccessCodeSendResult::Stopped;
            }
        } catch (const std::exception& error) {
            Report(ErrorInfo{0, error.what()}, "");
            return AccessCodeSendResult::Stopped;
        }
        return AccessCodeSendResult::Sent;
    }

    AccessCodeSendResult RunDtmf(DtmfLink& link) {
        if (!link.KeyAndWaitKeyUp()) return AccessCodeSendResult::PortOpenFailed;
        air_ = &link;
        AccessCodeSendResult result = AccessCodeSendResult::Sent;
        try {
            // The keying port is no data line: the opening CR of the cable
            // has nothing to go to, its pauses stay.
            link.WaitSkippedWrite();
            seams_.waiter.Sleep(timing_.accessCodeOpeningMs);
            for (const PendingCode& pending : kOrder) {
                if (!NewAccessCodeChanged(config_, pending.code, pending.port)) continue;
                if (!PlayCode(link, pending)) {
                    result = AccessCodeSendResult::Stopped;
                    break;
                }
            }
        } catch (const std::exception& error) {
            Report(ErrorInfo{0, error.what()}, "");
            result = AccessCodeSendResult::Stopped;
        }
        // With the codes now in force; after a failed play the link plays
        // nothing more (its box has been shown).
        if (!Succeeded(link.SendLock()) && result == AccessCodeSendResult::Sent) result = AccessCodeSendResult::Stopped;
        link.ReleaseTransmitter();
        return result;
    }

    // One code in its own unlock period: the port's unlock (port 1 for the
    // lock and terminator), the command, the lock. Once the command has
    // played the controller holds the new code, so it becomes current even
    // when the lock after it does not play. After a new terminator the
    // controller knows only the new one, so the lock ends with it.
    bool PlayCode(DtmfLink& link, const PendingCode& pending) {
        const int unlockPort = pending.code == AccessCode::PortUnlock ? static_cast<int>(pending.port) : 1;
        if (!Succeeded(link.SendPortUnlock(unlockPort))) return false;
        if (!Succeeded(qm740::RunDtmf(link, seams_.waiter, CommandFor(config_, pending).dtmf))) return false;
        NewAccessCodeChanged(config_, pending.code, pending.port) = false;
        if (pending.code == AccessCode::Terminator) {
            const bool written = MakeCurrent(pending);
            return Succeeded(link.SendLock()) && written;
        }
        // The lock goes with the lock code in force while it plays.
        const LinkResult lock = link.SendLock();
        const bool written = MakeCurrent(pending);
        return Succeeded(lock) && written;
    }

    bool MakeCurrent(const PendingCode& pending) {
        const WriteResult written = MakeAccessCodeCurrent(config_, pending.code, pending.port);
        if (written) return true;
        Report(ErrorInfo{written.number, written.error},
               "The controller took the code, but the dat file could not record it");
        return false;
    }

    // Over the air the box shows once the transmitter is released.
    void Report(ErrorInfo error, std::string detail) {
        ShowOperationError(seams_.dialogs, air_, std::move(error), kModule, kProcedure, std::move(detail));
    }

    Configuration& config_;
    const LinkSeams& seams_;
    const LinkSettings& settings_;
    LinkTiming timing_;
    DtmfLink* air_ = nullptr;  // the link while the codes go over the air
};

}  // namespace

AccessCodeSendResult SendChangedCodes(Configuration& config, const LinkSeams& seams, const LinkSettings& settings,
                                      const LinkTiming& timing) {
    return CodeSender(config, seams, settings, timing).Run();
}

}  // namespace qm740
