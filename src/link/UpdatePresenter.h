#pragma once
#include <string>

#include "link/LinkState.h"
#include "link/LinkTiming.h"
#include "model/Configuration.h"
#include "platform/Dialogs.h"
#include "platform/Waiter.h"

namespace qm740 {

class DtmfLink;
class SerialLink;

// What the upload window ("Send To QM740") shows; the Qt window implements it
// and binds its buttons to UpdatePresenter.
class UpdateView {
public:
    virtual ~UpdateView() = default;
    // ProgressLabel, ProgressBar1 and PercentProgress, together.
    virtual void ShowProgress(bool shown) = 0;
    // Complete, Update and CloseUpdate; Interrupt has its own.
    virtual void EnableStartButtons(bool on) = 0;
    // Interrupt: off while a click taken on the air waits for its question.
    virtual void EnableInterrupt(bool on) = 0;
    virtual void SetBar(int value, int maximum) = 0;
    virtual void SetPercentText(const std::string& text) = 0;
    // The window hides itself, which ends its modal display.
    virtual void HideWindow() = 0;
    // The window's size, place and state into [Update] of the settings file.
    virtual void SaveGeometry() = 0;
};

MessageBoxRequest CompleteUploadQuestionBox();
MessageBoxRequest UpdateErrorBox();
MessageBoxRequest CompleteUploadDoneBox();
// After the done box: the program's last resort stopped the tones before
// the reset it promised went out in full.
MessageBoxRequest ResetNotSentBox();
MessageBoxRequest SelectiveUpdateDoneBox();
MessageBoxRequest InterruptQuestionBox();
MessageBoxRequest InterruptWaitBox();
// A click on Interrupt that came when everything had been sent.
MessageBoxRequest NothingLeftToInterruptBox();

// "37% Complete"
std::string PercentText(int percent);

// The upload window's behaviour: a complete upload with its progress and the
// controller reset after it, a selective one, interruption and closing.
// Exactly one of the links is given, as for the upload driver; the cable's
// port may be open already (the connection opened it) and is closed by the
// time the window hides.
class UpdatePresenter {
public:
    UpdatePresenter(UpdateView& view, Configuration& config, LinkState& state, Dialogs& dialogs, Waiter& waiter,
                    SerialLink* serial, DtmfLink* dtmf, const LinkTiming& timing = {});

    void Form_Load();
    void Complete_Click();
    void Update_Click();
    // While a command of the upload is still to be sent (and only then)
    // the click asks whether to stop before it: over the cable at once; on
    // the air, where no box may wait with the transmitter keyed, the click
    // is taken and the driver asks off the air (see UploadEnvironment). A
    // click once every command has started has nothing left to stop: it is
    // answered by the note that all had been sent once the upload has ended
    // (before its done box), or, for a click during the reset, once the
    // reset has; the upload ends as an untouched one.
    void Interrupt_Click();
    void CloseUpdate_Click();
    // One item of the upload done.
    void StepProgress();

    // A start handler is running (the window refuses to be closed under it).
    bool Running() const { return running_; }
    // The steps a complete upload of this configuration counts; 0 before one
    // starts (a selective upload shows no progress).
    int ProgressSteps() const { return progressSteps_; }
    int BarValue() const { return barValue_; }
    int BarMaximum() const { return barMaximum_; }
    int ProgressPercent() const { return progressPercent_; }

private:
    // A start handler has left: nothing runs, and the start buttons work.
    void EndRun();
    // Runs the driver; true when the upload is done (for a complete one,
    // its reset may follow).
    bool SendUpdate(bool complete);
    // The question, with its wait box and the window hidden on Yes; true:
    // stop. Over the air the driver asks it once the transmitter is released.
    bool ConfirmInterrupt();
    // The note for a late click, then the click is forgotten.
    void TellIfNothingWasLeftToInterrupt();
    // False when the program's last resort stopped the reset's tones before
    // they went out in full (nothing keys or plays after the stop).
    bool ResetController();
    void ShowBar();
    void ClearProgress();
    // The program's last resort stopped the upload on the air. When the
    // driver reports the upload done, every command had gone out (the stop
    // came in the last, extra lock, or in a box after the driver), but
    // nothing keys again in this upload: a complete upload goes without its
    // reset, and is not complete.
    bool StoppedOnTheAir() const;
    // The box of an error the handler did not expect, the transmitter
    // released first.
    void Unexpected(const char* procedure, const std::string& what);

    UpdateView& view_;
    Configuration& config_;
    LinkState& state_;
    Dialogs& dialogs_;
    Waiter& waiter_;
    SerialLink* serial_;
    DtmfLink* dtmf_;
    LinkTiming timing_;
    int progressSteps_ = 0;
    int progressPercent_ = 0;
    int barValue_ = 0;
    int barMaximum_ = 100;
    bool running_ = false;
    // A click that came when nothing was left to interrupt, owed its note.
    bool lateInterrupt_ = false;
    std::string location_;
};

}  // namespace qm740
