#include "link/UpdatePresenter.h"

#include <cmath>
#include <exception>

#include "link/CommandSenders.h"
#include "link/DtmfLink.h"
#include "link/SerialLink.h"
#include "link/UploadDriver.h"
#include "link/UploadPlan.h"
#include "model/SystemError.h"
#include "platform/ScopeExit.h"

namespace qm740 {

namespace {

constexpr const char* kModule = "Update";

}  // namespace

MessageBoxRequest CompleteUploadQuestionBox() {
    return {"Are you sure you want to update your complete configuration? It could take some time",
            "Send Complete Configuration", MessageButtons::YesNo, MessageIcon::Question};
}

MessageBoxRequest UpdateErrorBox() {
    return {"An error occurred during the update.\r\n\r\n"
            "The controller was not fully updated or was not updated at all.\r\n\r\n"
            "Please save your file, after which you might want to try another update or you might want to download "
            "from the controller (if possible) to determine which updates were received.",
            "Update Error", MessageButtons::Ok, MessageIcon::Exclamation};
}

MessageBoxRequest CompleteUploadDoneBox() {
    return {"Complete Upload Is Done. The QM740 will now reset.\r\n\r\nPLEASE WAIT UNTIL THE RESET IS COMPLETE",
            "Complete Upload", MessageButtons::Ok, MessageIcon::Information};
}

MessageBoxRequest ResetNotSentBox() {
    return {"The complete upload was sent in full, but because of the error the reset that was to follow it was "
            "not sent, or not in full.\r\n\r\n"
            "The QM740 must still be reset: send the complete configuration again, or restart the controller "
            "yourself (Restart 740 over a serial connection, or at the controller).",
            "Reset Not Sent", MessageButtons::Ok, MessageIcon::Exclamation};
}

MessageBoxRequest SelectiveUpdateDoneBox() {
    return {"Update Complete", "Selective Update", MessageButtons::Ok, MessageIcon::Information};
}

MessageBoxRequest InterruptQuestionBox() {
    return {"Are you sure you want to interrupt the update?", "Interrupt Update", MessageButtons::YesNo,
            MessageIcon::None};
}

MessageBoxRequest InterruptWaitBox() {
    return {"Please wait while I finish the current operation", "Wait", MessageButtons::Ok, MessageIcon::None};
}

MessageBoxRequest NothingLeftToInterruptBox() {
    return {"The update had already been sent in full: there was nothing left to interrupt.", "Interrupt Update",
            MessageButtons::Ok, MessageIcon::Information};
}

std::string PercentText(int percent) { return std::to_string(percent) + "% Complete"; }

UpdatePresenter::UpdatePresenter(UpdateView& view, Configuration& config, LinkState& state, Dialogs& dialogs,
                                 Waiter& waiter, SerialLink* serial, DtmfLink* dtmf, const LinkTiming& timing)
    : view_(view),
      config_(config),
      state_(state),
      dialogs_(dialogs),
      waiter_(waiter),
      serial_(serial),
      dtmf_(dtmf),
      timing_(timing) {}

void UpdatePresenter::Form_Load() {
    view_.ShowProgress(false);
    view_.EnableStartButtons(true);
}

void UpdatePresenter::ShowBar() {
    view_.SetBar(barValue_, barMaximum_);
    view_.SetPercentText(PercentText(progressPercent_));
}

void UpdatePresenter::ClearProgress() {
    barValue_ = 0;
    progressPercent_ = 0;
    ShowBar();
}

bool UpdatePresenter::SendUpdate(bool complete) {
    UploadEnvironment env{config_, state_, dialogs_, waiter_, serial_, dtmf_, timing_, [this] { StepProgress(); }};
    env.ConfirmInterrupt = [this] { return ConfirmInterrupt(); };
    const bool walked = fSendUpdate(complete, env) == 0;
    // Every item was walked; a complete upload is done only with its reset
    // to come, and nothing keys again for it after the last resort's stop.
    // Asked again once every box before the done box has closed: the last
    // resort may come while one is open (a box lets other events run).
    const auto done = [&] { return walked && !(complete && StoppedOnTheAir()); };
    // A click once every command had started: all was sent, and the user
    // hears so now that the driver has ended (the air is clear).
    if (done()) TellIfNothingWasLeftToInterrupt();
    const bool doneAfterTheBoxes = done();
    // The upload stopped: its error box says what there is to say.
    if (!doneAfterTheBoxes) lateInterrupt_ = false;
    view_.EnableInterrupt(true);
    return doneAfterTheBoxes;
}

void UpdatePresenter::TellIfNothingWasLeftToInterrupt() {
    if (!lateInterrupt_) return;
    lateInterrupt_ = false;
    dialogs_.Message(NothingLeftToInterruptBox());
    view_.EnableInterrupt(true);
}

bool UpdatePresenter::ConfirmInterrupt() {
    view_.EnableInterrupt(true);
    if (dialogs_.Message(InterruptQuestionBox()) != MessageAnswer::Yes) return false;
    dialogs_.Message(InterruptWaitBox());
    view_.HideWindow();
    ClearProgress();
    return true;
}

bool UpdatePresenter::StoppedOnTheAir() const { return dtmf_ != nullptr && dtmf_->Stopped(); }

void UpdatePresenter::Unexpected(const char* procedure, const std::string& what) {
    // The error may have come while the reset kept the transmitter keyed:
    // it goes off the air before the box, and nothing keys after it.
    if (dtmf_ != nullptr) dtmf_->StopAndRelease();
    ShowSystemError(dialogs_, ErrorInfo{0, what}, kModule, procedure, location_, "");
    view_.EnableStartButtons(true);
    view_.HideWindow();
}

void UpdatePresenter::EndRun() {
    // The start buttons, Cancel among them, are greyed while an upload runs,
    // and the window hides on every road expected. An error nothing expected
    // leaves the window up and goes on to the program's last resort, whose
    // box asks the user to save: Cancel must then close the window as Escape
    // does, since it is modal over the main window that saves.
    running_ = false;
    view_.EnableStartButtons(true);
}

void UpdatePresenter::Complete_Click() {
    if (running_) return;
    running_ = true;
    // Undone when the handler leaves, whichever way it leaves.
    const ScopeExit notRunning([this] { EndRun(); });
    location_.clear();
    try {
        state_.UpdateInterrupted = false;
        lateInterrupt_ = false;
        // The bar fills exactly when the last item is done: its length is
        // the number of steps this configuration's complete upload makes.
        progressSteps_ = CountUpload(PlanUpload(config_, {true, state_.RtcBoardReplies(), timing_})).steps;
        view_.ShowProgress(true);
        barMaximum_ = progressSteps_ > 0 ? progressSteps_ : 1;
        ClearProgress();
        if (dialogs_.Message(CompleteUploadQuestionBox()) != MessageAnswer::Yes) {
            view_.HideWindow();
            return;
        }
        view_.EnableStartButtons(false);
        if (!SendUpdate(true)) {
            dialogs_.Message(UpdateErrorBox());
            view_.HideWindow();
            return;
        }
        dialogs_.Message(CompleteUploadDoneBox());
        barValue_ = 0;
        view_.ShowProgress(false);
        progressPercent_ = 0;
        ShowBar();
        if (ResetController()) {
            // A click during the reset: the reset has ended and the air is clear.
            TellIfNothingWasLeftToInterrupt();
        } else {
            // The box that the reset is still owed says what there is to say.
            lateInterrupt_ = false;
            dialogs_.Message(ResetNotSentBox());
        }
        view_.HideWindow();
    } catch (const std::exception& error) {
        Unexpected("Complete_Click", error.what());
    }
}

bool UpdatePresenter::ResetController() {
    location_ = "Controller Reset";
    bool stopped = false;
    if (serial_ != nullptr) {
        SendControllerReset(*serial_, waiter_, timing_);
    } else if (dtmf_ != nullptr) {
        // Tried on purpose even after the upload's last, extra lock failed
        // to play: the controller received everything and was locked, and
        // the done box said it would reset. A failure of the reset's own
        // tones shows its box once the transmitter is released. A stop by
        // the program's last resort is no failed play: it stands, whether
        // it came while the done box was open, in the key-up delay or in
        // the tones, and nothing keys or plays after it.
        dtmf_->ClearPlayFailure();
        stopped = !Succeeded(SendControllerReset(*dtmf_, waiter_, timing_)) && StoppedOnTheAir();
    }
    location_ = "Port Close";
    if (serial_ != nullptr && serial_->IsOpen()) serial_->Close();
    return !stopped;
}

void UpdatePresenter::Update_Click() {
    if (running_) return;
    running_ = true;
    // Undone when the handler leaves, whichever way it leaves.
    const ScopeExit notRunning([this] { EndRun(); });
    location_.clear();
    try {
        view_.EnableStartButtons(false);
        state_.UpdateInterrupted = false;
        lateInterrupt_ = false;
        view_.ShowProgress(false);
        barValue_ = 0;
        view_.SetBar(barValue_, barMaximum_);
        dialogs_.Message(SendUpdate(false) ? SelectiveUpdateDoneBox() : UpdateErrorBox());
        view_.HideWindow();
    } catch (const std::exception& error) {
        Unexpected("Update_Click", error.what());
    }
}

void UpdatePresenter::StepProgress() {
    if (progressSteps_ == 0) return;
    if (barMaximum_ > barValue_) ++barValue_;
    progressPercent_ = static_cast<int>(std::nearbyint(barValue_ * 100.0 / progressSteps_));
    ShowBar();
}

void UpdatePresenter::Interrupt_Click() {
    if (!running_) {
        if (ConfirmInterrupt()) state_.UpdateInterrupted = true;
        return;
    }
    // Taken once, until the question or the note answers it.
    if (state_.UpdateInterrupted || lateInterrupt_) return;
    if (!state_.CommandsLeftToSend) {
        // Every command has started (or the upload is over): nothing is
        // left to stop. The note comes once the upload, and the reset
        // after it, have ended.
        lateInterrupt_ = true;
        view_.EnableInterrupt(false);
        return;
    }
    if (dtmf_ != nullptr) {
        // No box may wait with the transmitter keyed: the driver asks
        // before the next command, off the air.
        state_.UpdateInterrupted = true;
        view_.EnableInterrupt(false);
        return;
    }
    state_.UpdateInterrupted = ConfirmInterrupt();
}

void UpdatePresenter::CloseUpdate_Click() {
    view_.HideWindow();
    state_.UpdateInterrupted = false;
    if (!state_.PortOpenFailed) view_.SaveGeometry();
    if (serial_ != nullptr && serial_->IsOpen()) serial_->Close();
}

}  // namespace qm740
