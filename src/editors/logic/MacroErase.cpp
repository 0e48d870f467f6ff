/*
 * Erases all macros in the controller, over the serial port or by DTMF tones, and then brings the
 * configuration into line. EraseAllMacros asks the user, picks the route from the port setting and
 * empties the model only for an outcome that ModelEmptied accepts. Both routes send the first part
 * of the erase command by itself, since its success is what separates NotErased from PartlyErased.
 * After the erase they set the receive macros of each port to 90, the value EmptyMacrosAfterErase
 * also writes into the model.
 */
#include "editors/logic/MacroErase.h"

#include <exception>

#include "link/CommandSenders.h"
#include "link/DtmfLink.h"
#include "link/LinkCommand.h"
#include "link/SerialLink.h"
#include "model/OptionCounts.h"
#include "model/SystemError.h"

namespace qm740 {

namespace {

constexpr const char* kNoneStored = "NONE STORED";
constexpr const char* kAllPorts = "123";
constexpr const char* kReceiveMacroAfterErase = "90";

MessageBoxRequest Box(std::string text, std::string title, MessageButtons buttons, MessageIcon icon) {
    return {std::move(text), std::move(title), buttons, icon, std::nullopt};
}

// The receive macro commands carry 90 for every port, whatever the model
// holds until the outcome is known.
Configuration ReceiveMacrosAfterErase() {
    // A scratch configuration in which only the receive macros are filled in, so it is fit for
    // building ReceiveMacrosCommand and nothing else. The real configuration stays untouched until
    // the erase is known to have worked.
    Configuration receive;
    for (std::size_t p = 1; p <= kPortCount; ++p)
        receive.RcvMacroActive[p] = receive.RcvMacroInactive[p] = kReceiveMacroAfterErase;
    return receive;
}

void ShowUnexpected(Dialogs& dialogs, const std::exception& error, const char* procedure) {
    ShowSystemError(dialogs, {0, error.what()}, "Macros", procedure, "",
                    "An error occurred during serial communications with the controller");
}

// Result carries the state from step to step: after a failure the later sends and the pause are
// skipped, and the port is closed in one place. The link is also closed on the early returns and
// in the catch block.
MacroEraseOutcome EraseMacros_Serial(const LinkSeams& seams, const LinkSettings& settings,
                                     const Configuration& config, const LinkTiming& timing) {
    SerialLink link(seams.cable, seams.waiter, seams.clock, seams.dialogs, settings, timing);
    // Declared outside the try block so that the catch block can still tell whether the controller
    // had taken the first line.
    bool firstTaken = false;
    try {
        if (!link.IsOpen() && !link.OpenSerialPort()) {
            link.Close();
            seams.dialogs.Message(MacroEraseFailureBox());
            return MacroEraseOutcome::NotErased;
        }
        const LinkCommand erase = EraseAllMacrosCommand(config, timing);
        // The first line goes out alone. If it fails, the erase has not begun and the model may
        // stay as it is; after it, any failure has to count as a partial erase.
        LinkResult result = RunSerial(link, seams.waiter, {erase.serial.front()});
        if (!Succeeded(result)) {
            link.Close();
            return MacroEraseOutcome::NotErased;
        }
        firstTaken = true;
        // Sends the lines after the first. With a one-line command this is an empty list.
        result = RunSerial(link, seams.waiter, std::vector<SerialLine>(erase.serial.begin() + 1, erase.serial.end()));
        // The pause falls between the last erase line and the first receive macro command, and is
        // skipped if the erase lines failed.
        if (Succeeded(result)) seams.waiter.Sleep(timing.eraseMacrosLineGapMs);
        const Configuration receive = ReceiveMacrosAfterErase();
        for (std::size_t p = 1; p <= kPortCount && Succeeded(result); ++p)
            result = RunSerial(link, seams.waiter, ReceiveMacrosCommand(receive, p).serial);
        // Closed before the message, so the port is not held while the box waits for an answer.
        link.Close();
        if (!Succeeded(result)) return MacroEraseOutcome::PartlyErased;
        seams.dialogs.Message(MacrosErasedInControllerBox());
        return MacroEraseOutcome::Erased;
    } catch (const std::exception& error) {
        link.Close();
        ShowUnexpected(seams.dialogs, error, "EraseMacros_Serial");
        return firstTaken ? MacroEraseOutcome::PartlyErased : MacroEraseOutcome::NotErased;
    }
}

// A command marked as terminated goes through PlayCommand, any other through PlayTokens.
LinkResult Play(DtmfLink& link, const DtmfCommand& command) {
    return command.terminated ? link.PlayCommand(command.keys) : link.PlayTokens(command.keys);
}

MacroEraseOutcome EraseMacrosByDTMF(const LinkSeams& seams, const LinkSettings& settings,
                                    const Configuration& config, const LinkTiming& timing) {
    // This second question comes before the link is created, so a refusal touches neither the
    // radio nor the audio.
    if (seams.dialogs.Message(EraseByDtmfQuestion()) != MessageAnswer::Yes) return MacroEraseOutcome::Cancelled;
    DtmfLink link(seams.keying, seams.audio, seams.waiter, seams.dialogs, settings, config, timing);
    bool firstTaken = false;
    try {
        // A transmitter that cannot be keyed carries nothing: no tone plays.
        if (!link.KeyAndWaitKeyUp()) return MacroEraseOutcome::NotErased;
        const LinkCommand erase = EraseAllMacrosCommand(config, timing);
        // Port 1 is unlocked before the first tones of the erase. A failed unlock and a failed
        // first command both end as NotErased, because the erase has not been taken at that point.
        LinkResult result = link.SendPortUnlock(1);
        if (Succeeded(result)) result = Play(link, erase.dtmf.front());
        if (!Succeeded(result)) {
            link.ReleaseTransmitter();
            return MacroEraseOutcome::NotErased;
        }
        firstTaken = true;
        // Each command brings its own waiting time, and the second half must not start before the
        // first one's time is over.
        seams.waiter.Sleep(erase.dtmf.front().waitAfterMs);
        // Relies on the erase being at least two commands long: with a single one, front and back
        // would be the same and it would be sent twice. Anything between the two would not be
        // sent.
        result = Play(link, erase.dtmf.back());
        if (Succeeded(result)) result = link.SendLock();
        if (Succeeded(result)) seams.waiter.Sleep(erase.dtmf.back().waitAfterMs);
        const Configuration receive = ReceiveMacrosAfterErase();
        // Each port gets its own unlock, command and lock, since the unlock names the port. The
        // first failure ends the loop, and the outcome becomes PartlyErased.
        for (std::size_t p = 1; p <= kPortCount && Succeeded(result); ++p) {
            result = link.SendPortUnlock(static_cast<int>(p));
            if (Succeeded(result)) result = RunDtmf(link, seams.waiter, ReceiveMacrosCommand(receive, p).dtmf);
            if (Succeeded(result)) result = link.SendLock();
        }
        link.ReleaseTransmitter();
        return Succeeded(result) ? MacroEraseOutcome::Erased : MacroEraseOutcome::PartlyErased;
    } catch (const std::exception& error) {
        // The transmitter is released here as well, so that an exception does not leave it keyed.
        link.ReleaseTransmitter();
        ShowUnexpected(seams.dialogs, error, "EraseMacrosByDTMF");
        return firstTaken ? MacroEraseOutcome::PartlyErased : MacroEraseOutcome::NotErased;
    }
}

}  // namespace

MessageBoxRequest EraseAllMacrosQuestion() {
    return Box("This will IMMEDIATELY erase all macros and all port restrictions IN THE CONTROLLER\r\n\r\n"
               "Are you sure you want to proceed?\r\n"
               "YES to erase ALL, NO to return to editing",
               "ERASING ALL MACROS and PORT RESTRICTIONS", MessageButtons::YesNo, MessageIcon::Critical);
}

MessageBoxRequest EraseByDtmfQuestion() {
    return Box("MVK Prepared to send commands to controller to erase all macros\r\n"
               "Is your computer connected to the radio and is the radio tuned to the proper frequency for repeater "
               "control?\r\n\r\n"
               "YES to proceed and send the erase command, NO to cancel without sending the erase command",
               "ERASE ALL MACROS", MessageButtons::YesNo, MessageIcon::Question);
}

MessageBoxRequest MacrosErasedInControllerBox() {
    return Box("The macros were erased in the controller", "Erase All Macros", MessageButtons::Ok,
               MessageIcon::Information);
}

MessageBoxRequest MacroEraseFailureBox() {
    return Box("The program could not communicate with the controller and did not erase the macro data in the "
               "controller",
               "MACRO ERASE FAILURE", MessageButtons::Ok, MessageIcon::Critical);
}

MessageBoxRequest MacrosErasedBox() {
    return Box("All Macros have been erased, both in MVK and in the QM740. You should save your dat file now to "
               "reflect these changes",
               "MACROS ERASED", MessageButtons::Ok, MessageIcon::Critical);
}

// Gives the model the state of an erased controller. The change flags are set for each entry, even
// where the text was already the same, so callers should run this only after an erase and not as a
// general reset.
void EmptyMacrosAfterErase(Configuration& config) {
    for (std::size_t p = 1; p <= kPortCount; ++p) {
        config.RcvMacroActive[p] = config.RcvMacroInactive[p] = kReceiveMacroAfterErase;
        config.RcvMacroActiveChanged[p] = config.RcvMacroInactiveChanged[p] = true;
    }
    for (std::size_t n = 1; n <= kMacroCount; ++n) {
        config.Macro[n] = kNoneStored;
        config.MacroChanged[n] = config.MacroCodeChanged[n] = true;
    }
    for (std::size_t n = 1; n <= kShortMacroCount; ++n) {
        config.ShortMacro[n] = kNoneStored;
        config.ShortMacroChanged[n] = config.ShortMacroCodeChanged[n] = true;
    }
    // The extended macros are left alone when the controller has no external EEPROM.
    if (config.HasEEPROM) {
        for (std::size_t n = 1; n <= kExtendedMacroCount; ++n) {
            config.ExtendedMacro[n] = kNoneStored;
            config.ExtendedMacroChanged[n] = config.ExtendedMacroCodeChanged[n] = true;
        }
    }
    // The port permissions run over all macros of this configuration in one numbering, so the
    // limit comes from MacroCount and not from one of the three constants above.
    for (std::size_t n = 1; n <= MacroCount(config); ++n) {
        config.PortToAllow[n] = kAllPorts;
        config.PortToAllowChanged[n] = true;
    }
    config.DatSaved = false;
    // Macro edits that were waiting to be sent are no longer marked as pending, since the texts
    // they belonged to have just been replaced.
    config.MacrosPending = ProgramState::kNothingPending;
}

// Both routes receive the configuration as const, so until the outcome is known nothing in it
// changes. A user who says no, or an outcome that ModelEmptied does not accept, leaves it as it
// was.
MacroEraseOutcome EraseAllMacros(const LinkSeams& seams, const LinkSettings& settings, Configuration& config,
                                 const std::function<void()>& afterEmptied, const LinkTiming& timing) {
    if (seams.dialogs.Message(EraseAllMacrosQuestion()) != MessageAnswer::Yes) return MacroEraseOutcome::Cancelled;
    // Port number 0 means no serial connection, and the erase then goes out as tones.
    const MacroEraseOutcome outcome = settings.ComPort == 0 ? EraseMacrosByDTMF(seams, settings, config, timing)
                                                            : EraseMacros_Serial(seams, settings, config, timing);
    if (!ModelEmptied(outcome)) return outcome;
    EmptyMacrosAfterErase(config);
    // The callback is optional, and calling an empty std::function would throw. It runs after the
    // model is emptied and before the box, so a window that redraws in it already shows the new
    // state behind the message.
    if (afterEmptied) afterEmptied();
    seams.dialogs.Message(MacrosErasedBox());
    return outcome;
}

}  // namespace qm740
