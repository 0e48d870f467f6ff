#include "link/UploadDriver.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "link/DtmfLink.h"
#include "link/SerialLink.h"
#include "link/UploadPlan.h"
#include "model/AccessCodeStore.h"
#include "model/Settings.h"
#include "model/SystemError.h"

namespace qm740 {

namespace {

constexpr const char* kModule = "Update";
constexpr const char* kProcedure = "fSendUpdate";

class UploadRun {
public:
    UploadRun(bool complete, UploadEnvironment& env) : complete_(complete), env_(env), config_(env.config) {}

    int Run() {
        int failed = 8;
        try {
            const std::vector<PlannedItem> plan =
                PlanUpload(config_, {complete_, env_.state.RtcBoardReplies(), env_.timing});
            SetCommandsLeft(static_cast<std::size_t>(
                std::count_if(plan.begin(), plan.end(), [](const PlannedItem& item) { return item.taken; })));
            if (Open() && SendAll(plan)) failed = 0;
        } catch (const std::exception& error) {
            Report(ErrorInfo{0, error.what()}, "");
        }
        End();
        return failed;
    }

private:
    bool Serial() const { return env_.serial != nullptr; }

    // A failure's box: over the air once the period is locked and the
    // transmitter released (End), never while the transmitter is keyed, for
    // a box may stay open as long as the user is away.
    void Report(ErrorInfo error, std::string detail) {
        ShowOperationError(env_.dialogs, Serial() ? nullptr : env_.dtmf, std::move(error), kModule, kProcedure,
                           std::move(detail));
    }

    bool Open() {
        env_.state.PortOpenFailed = false;
        if (Serial()) {
            SerialLink& link = *env_.serial;
            if (!link.IsOpen() && !link.OpenSerialPort()) {
                env_.state.PortOpenFailed = true;
                return false;
            }
            if (!link.SendStr("\r")) return false;
            env_.waiter.Sleep(env_.timing.openingLineGapMs);
            return link.SendStr("\r");
        }
        if (env_.dtmf == nullptr || !env_.dtmf->KeyAndWaitKeyUp()) {
            env_.state.PortOpenFailed = true;
            return false;
        }
        keyed_ = true;
        // The two opening CRs have no line to go to over the air; their
        // pauses stay, so the first unlock tone comes no earlier than the
        // controller expects.
        env_.dtmf->WaitSkippedWrite();
        env_.waiter.Sleep(env_.timing.openingLineGapMs);
        env_.dtmf->WaitSkippedWrite();
        return true;
    }

    // Counts the commands that have not started yet; while there is one,
    // there is something to interrupt (see LinkState).
    void SetCommandsLeft(std::size_t left) {
        commandsLeft_ = left;
        env_.state.CommandsLeftToSend = left > 0;
    }

    bool SendAll(const std::vector<PlannedItem>& plan) {
        for (const PlannedItem& item : plan) {
            if (item.taken) {
                // A stop asked for is answered before the next command
                // starts: it was asked only while there was one. A click
                // during the keying again after a No asks again.
                while (env_.state.UpdateInterrupted)
                    if (!GoOnAfterInterrupt()) return false;
                SetCommandsLeft(commandsLeft_ - 1);
                if (HoldsLineBreak(item.command)) {
                    // A line break would end the line early and make the rest
                    // of the value a command of its own.
                    Report(ErrorInfo{0, "A value holds a line break"},
                           std::string(item.row->name) + " " + std::to_string(item.index));
                    return false;
                }
                if (!Send(item)) return false;
                if (!item.row->keepsFlags) ClearFlags(item);
            }
            if (!Serial() && item.closesPeriod && periodOpen_) {
                periodOpen_ = false;
                if (!Succeeded(env_.dtmf->SendLock())) return false;
            }
            for (int step = 0; step < item.steps; ++step)
                if (env_.StepProgress) env_.StepProgress();
        }
        return true;
    }

    // The question waits for the air to be clear: the open period locked
    // (unless the item before closed it) and the transmitter released.
    // Going on keys again and waits the key-up delay; the next item that
    // plays opens a new period with its port's unlock code.
    bool GoOnAfterInterrupt() {
        if (Serial() || !env_.ConfirmInterrupt) return false;
        if (periodOpen_) {
            periodOpen_ = false;
            if (!Succeeded(env_.dtmf->SendLock())) return false;
        }
        env_.dtmf->ReleaseTransmitter();
        keyed_ = false;
        if (env_.ConfirmInterrupt()) return false;
        env_.state.UpdateInterrupted = false;
        if (!env_.dtmf->KeyAndWaitKeyUp()) {
            env_.state.PortOpenFailed = true;
            return false;
        }
        keyed_ = true;
        return true;
    }

    bool Send(const PlannedItem& item) {
        const LinkCommand& command = item.command;
        if (command.waitBeforeMs > 0) env_.waiter.Sleep(command.waitBeforeMs);
        bool sent = false;
        if (Serial()) {
            sent = Succeeded(RunSerial(*env_.serial, env_.waiter, command.serial));
            if (sent && item.row->access != UploadAccess::None) sent = MakeCurrent(item);
        } else if (item.row->period == UploadPeriod::Own) {
            sent = SendAccessCodeByDtmf(item);
        } else if (!command.dtmf.empty()) {
            if (!periodOpen_) {
                if (!Succeeded(env_.dtmf->SendPortUnlock(item.unlockPort))) return false;
                periodOpen_ = true;
            }
            sent = Succeeded(RunDtmf(*env_.dtmf, env_.waiter, command.dtmf));
        } else {
            sent = true;  // nothing of this item goes over the air
        }
        if (!sent) return false;
        if (command.waitAfterMs > 0) env_.waiter.Sleep(command.waitAfterMs);
        return true;
    }

    // An access code goes in an unlock period of its own. Once its command
    // has played the controller holds the new code, so it becomes current
    // even if the lock after it fails; after a new terminator the lock ends
    // with the new terminator.
    bool SendAccessCodeByDtmf(const PlannedItem& item) {
        DtmfLink& link = *env_.dtmf;
        if (!Succeeded(link.SendPortUnlock(item.unlockPort))) return false;
        if (!Succeeded(RunDtmf(link, env_.waiter, item.command.dtmf))) return false;
        if (item.row->access == UploadAccess::Terminator) {
            const bool written = MakeCurrent(item);
            return Succeeded(link.SendLockWith(config_.Terminator)) && written;
        }
        // The other codes' lock still goes with the lock code it had.
        const LinkResult lock = link.SendLock();
        const bool written = MakeCurrent(item);
        return Succeeded(lock) && written;
    }

    void ClearFlags(const PlannedItem& item) {
        for (UploadFlag flag : item.row->reads)
            if (flag != nullptr) flag(config_, item.index) = false;
    }

    // The code sent becomes current, in the model and the dat file at once.
    bool MakeCurrent(const PlannedItem& item) {
        ClearFlags(item);
        AccessCode code = AccessCode::PortUnlock;
        switch (item.row->access) {
            case UploadAccess::Terminator: code = AccessCode::Terminator; break;
            case UploadAccess::PortUnlock: code = AccessCode::PortUnlock; break;
            case UploadAccess::Lock: code = AccessCode::Lock; break;
            case UploadAccess::None: return true;
        }
        const WriteResult written = MakeAccessCodeCurrent(config_, code, item.index);
        if (!written) {
            Report(ErrorInfo{written.number, written.error}, "The controller took the code, but the dat file could not record it");
            return false;
        }
        return true;
    }

    // Closes the port, or plays the last lock and releases the transmitter.
    // Over the air a walk that got to the end has locked every period (each
    // section's last item closes it), so this lock is one more for safety:
    // its failure shows its box and leaves what was sent as sent.
    void End() {
        try {
            if (Serial()) {
                if (env_.serial->IsOpen()) env_.serial->Close();
            } else if (keyed_) {
                env_.dtmf->SendLock();
            }
        } catch (...) {
            // The port goes with its link object in any case.
        }
        // Released even when the lock could not play; the boxes held for
        // the release show now, before the caller's own.
        if (keyed_) env_.dtmf->ReleaseTransmitter();
        env_.state.UpdateInterrupted = false;
        SetCommandsLeft(0);
    }

    bool complete_;
    UploadEnvironment& env_;
    Configuration& config_;
    bool periodOpen_ = false;
    bool keyed_ = false;
    std::size_t commandsLeft_ = 0;
};

}  // namespace

int fSendUpdate(bool Complete, UploadEnvironment& env) { return UploadRun(Complete, env).Run(); }

}  // namespace qm740
