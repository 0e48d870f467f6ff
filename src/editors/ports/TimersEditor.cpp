/*
 * Describes the timers window as data: fields that tie boxes, lists and check boxes to
 * TimerValues, each with its changed flag, limits and messages. Helper functions build the common
 * kinds of field, and BuildTimersEditor adds them in five apply groups, from the per-port timers
 * to the controller-wide values. Some fields depend on others, and they refer to them by field
 * name: the inactivity macro, the tail message timer and counter, and the ID speech timer. Those
 * names must therefore change together.
 */
#include "editors/ports/TimersEditor.h"

#include "editors/EditorPresenter.h"
#include "editors/FieldChecks.h"
#include "tables/MacroNumbers.h"
#include "tables/TimerTables.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

// The lists are functions of the configuration, not fixed tables, because the macro numbers on
// offer depend on HasEEPROM. The two below ignore the argument and merely share the signature.
const ListTable& MacroList(const Configuration& config) { return MacroNumbers(config.HasEEPROM); }
const ListTable& ResetPointList(const Configuration&) { return CourtesyTonePositions(); }
const ListTable& TailMessageList(const Configuration&) { return TailMessageChoices(); }

// A timer box: digits only, an empty box counts as "0".
EditorField Timer(std::string name, ModelText model, ModelFlag changed, std::size_t count, int code, FieldCheck check,
                  int group) {
    EditorField field = BoundField(std::move(name), model, changed, count, FieldKind::Text, StoredForm::Trimmed, group);
    // The timer boxes of this window use distinct codes, among them 100, 200 and 300 for the hang
    // timers, so a new timer needs one that is not taken.
    field.pendingCode = code;
    field.text.check = std::move(check);
    field.text.emptyBoxValue = "0";
    field.typing.digitsOnly = true;
    return field;
}

// A timer with one element per port in apply group 1. The limits are 16-bit signed values, so
// 32767 is the highest maximum that can be passed.
EditorField PortTimer(std::string name, ModelText model, ModelFlag changed, int code, std::int16_t minimum,
                      std::int16_t maximum, std::string messageHead, std::string titleTail) {
    return Timer(std::move(name), model, changed, 3, code,
                 RangeCheck(minimum, maximum, std::move(messageHead), NumberedTitle("Port ", std::move(titleTail))), 1);
}

// A selection from a list. The form has to suit the list: the macro numbers are held as TwoDigits,
// the reset points and tail message choices as Plain.
EditorField Choice(std::string name, ModelText model, ModelFlag changed, std::size_t count, StoredForm form,
                   const ListTable& (*list)(const Configuration&), int group) {
    EditorField field = BoundField(std::move(name), model, changed, count, FieldKind::Selection, form, group);
    field.list = list;
    return field;
}

// Count 0 makes this a single controller-wide box rather than one per port.
EditorField CheckBox(std::string name, ModelText model, ModelFlag changed, int group) {
    return BoundField(std::move(name), model, changed, 0, FieldKind::Check, StoredForm::AsTyped, group);
}

// "0" (off) or 15 to 32767: no time-out shorter than 15 seconds.
FieldCheck TimeOutCheck() {
    // RangeCheck supplies the message and title for 15 to 32767, and the next statement swaps in a
    // validator that also lets the "off" value through.
    FieldCheck check = RangeCheck(15, 32767, "Invalid Timeout Timer, must be between ", NumberedTitle("Port ", ": Timeout Timer"));
    check.validate = [](const std::string& value, const EditorPresenter&, std::size_t) {
        // The comparison is with the exact text "0": that passes at once, while every other value
        // has to pass the range test. So "14" is refused and "15" accepted.
        return (value == "0" || IsInvalidNumber(value, 15, 32767) == kValid) ? kValid : kInvalid;
    };
    return check;
}

// The speech timer may not outlast the pending ID interval of its port as
// the window holds it, applied or not.
FieldCheck IdSpeakCheck() {
    return FieldCheck{
        [](const std::string& value, const EditorPresenter& editor, std::size_t port) {
            // Looks up the pending ID timer by its field name for the same port. Renaming that
            // field in BuildTimersEditor without changing this string would break the comparison.
            return ValidateTimerValue(value, editor.Working("PIDTimer", port));
        },
        FixedText("Invalid Pending ID Speech Timer, cannot be more than value of Pending ID Timer"),
        NumberedTitle("Port ", ": Pending ID Speech Timer")};
}

FieldCheck TailCounterCheck() {
    // The message head is left empty because the text is replaced below: the port number belongs
    // in the middle of the sentence, which a fixed head cannot give.
    FieldCheck check = RangeCheck(0, 254, "", FixedText("Tail Counter"));
    check.message = [](std::size_t port) {
        // The limits are written out here a second time, so a change to the range above must be
        // repeated in this text.
        return "Tail Counter Port " + std::to_string(port) + " invalid.  Must be between 0 and 254";
    };
    return check;
}

EditorDefinition BuildTimersEditor() {
    using T = TimerValues;
    EditorDefinition d;
    d.windowName = "Timers";
    d.pendingCode = &ProgramState::TimersPending;
    d.groupFlag = &ProgramState::TimersModified;
    d.cancelSentence = "This will cancel all Timer changes made since your last Timer 'Apply' or Timer 'Cancel'";
    d.cancelTitle = "TIMER CANCEL CHANGES";
    auto& f = d.fields;

    // Group 1: each port's timers and tail message program, port by port.
    f.push_back(PortTimer("HangTimer1", ModelItem<&T::HangTime1>, ModelItem<&T::HangTime1Changed>, 100, 0, 255,
                          "Invalid Hang Timer, must be whole number between ", ": Hang Timer"));
    f.push_back(PortTimer("HangTimer2", ModelItem<&T::HangTime2>, ModelItem<&T::HangTime2Changed>, 200, 0, 255,
                          "Invalid Hang Timer 2, must be whole number between ", ": Hang Timer"));
    f.push_back(PortTimer("HangTimer3", ModelItem<&T::HangTime3>, ModelItem<&T::HangTime3Changed>, 300, 0, 255,
                          "Invalid Hang Timer 3, must be whole number between ", ": Hang Timer"));
    f.push_back(Timer("TimeOutTimer", ModelItem<&T::TimeOut>, ModelItem<&T::TimeOutChanged>, 3, 2, TimeOutCheck(), 1));
    f.push_back(Choice("TOTResetSet", ModelItem<&T::TOTReset>, ModelItem<&T::TOTResetChanged>, 3, StoredForm::Plain,
                       ResetPointList, 1));
    // The box takes any characters; its check refuses what is not a number,
    // "NONE" too: the controller would be sent the marker as the timer's
    // value, and 0 (what the other timers hold for it) is no reset time.
    EditorField resetTimer =
        Timer("TOTResetTimerSet", ModelItem<&T::TOTResetTimer>, ModelItem<&T::TOTResetTimerChanged>, 3,
              kTOTResetTimerPendingCode,
              StrictRangeCheck(10, 200, "Invalid Timeout Reset Timer, must be between ",
                               NumberedTitle("Port ", ": Timeout Reset Timer")),
              1);
    resetTimer.typing.digitsOnly = false;
    f.push_back(std::move(resetTimer));
    f.push_back(PortTimer("IIDTimer", ModelItem<&T::IIDTime>, ModelItem<&T::IIDTimeChanged>, 3, 0, 255,
                          "Invalid IID Timer, must be between ", ": Initial ID Timer"));
    f.push_back(PortTimer("PIDTimer", ModelItem<&T::PIDTime>, ModelItem<&T::PIDTimeChanged>, 4, 0, 255,
                          "Invalid PID Timer, must be between ", ": Pending ID Timer"));
    f.push_back(PortTimer("InactiveTimer", ModelItem<&T::InActiveTime>, ModelItem<&T::InActiveTimeChanged>, 5, 0,
                          255, "Invalid Inactivity Timer, must be between ", ": Inactivity Timer"));
    EditorField inactivityMacro = Choice("InActivityMacroSet", ModelItem<&T::InActivityMacro>,
                                         ModelItem<&T::InActivityMacroChanged>, 3, StoredForm::TwoDigits, MacroList, 1);
    // Links the macro list to the inactivity timer by field name, so the macro's availability
    // follows that timer.
    inactivityMacro.enable.by = "InactiveTimer";
    f.push_back(std::move(inactivityMacro));
    f.push_back(PortTimer("DTMFTimer", ModelItem<&T::DTMFTime>, ModelItem<&T::DTMFTimeChanged>, 6, 0, 99,
                          "Invalid DTMF Timer, must be between ", ": DTMF Mute Timer"));
    f.push_back(PortTimer("CTCSSTimer", ModelItem<&T::CTCSSTime>, ModelItem<&T::CTCSSTimeChanged>, 7, 0, 255,
                          "Invalid CTCSS Timer, must be between ", ": Encode Timer"));
    // The limit here is 32000, not the 255 of most timers around it; the kerchunk time-out below
    // goes back to 255.
    f.push_back(PortTimer("KerchunkTimer", ModelItem<&T::KerchunkTime>, ModelItem<&T::KerchunkTimeChanged>, 8, 0,
                          32000, "Invalid Kerchunk Timer, must be between ", ": Kerchunk Timer"));
    f.push_back(PortTimer("KerchunkTimeoutSet", ModelItem<&T::KerchunkTimeout>, ModelItem<&T::KerchunkTimeoutChanged>,
                          9, 0, 255, "Invalid Kerchunk Timeout Timer, must be between ", ": Kerchunk Timeout"));
    // Uses Timer directly rather than PortTimer, because its upper limit is not a constant but the
    // port's pending ID timer.
    EditorField idSpeak =
        Timer("IDSpeakTimer", ModelItem<&T::IDSpeakTime>, ModelItem<&T::IDSpeakTimeChanged>, 3, 10, IdSpeakCheck(), 1);
    // Names the other half of the comparison in IdSpeakCheck. The two values constrain each other:
    // lowering the pending ID timer can make an unchanged speech timer too long.
    idSpeak.text.crossCheckWith = "PIDTimer";
    f.push_back(std::move(idSpeak));
    EditorField announce = PortTimer("AnnounceTimer", ModelItem<&T::AnnounceTime>, ModelItem<&T::AnnounceTimeChanged>,
                                     11, 0, 3600, "TailMessage Timer invalid, must be between ", ": TailMessage Timer");
    // TailMessageNumSet is added further down, after the two fields that depend on it. The link is
    // by name, so the order of the fields in the list does not have to follow the dependency.
    announce.enable.by = "TailMessageNumSet";
    f.push_back(std::move(announce));
    EditorField tailCounter = Timer("TailCounterSet", ModelItem<&T::TailCounter>, ModelItem<&T::TailCounterChanged>, 3,
                                    16, TailCounterCheck(), 1);
    tailCounter.enable.by = "TailMessageNumSet";
    f.push_back(std::move(tailCounter));
    f.push_back(Choice("TailMessageNumSet", ModelItem<&T::TailMessageNum>, ModelItem<&T::TailMessageNumChanged>, 3,
                       StoredForm::Plain, TailMessageList, 1));

    // Group 2: the macros of tail messages 1 to 3, one control array of
    // nine: message m of port n is element n + 3 (m - 1).
    const ModelText tailMacros[] = {ModelItem<&T::P1MessageNum>, ModelItem<&T::P2MessageNum>,
                                    ModelItem<&T::P3MessageNum>};
    // All three passes use the same control array and the same changed flag, so a change to any of
    // a port's three macros raises that port's one flag. For m = 1 the offset is 3, so index 3 of
    // P2MessageNum is element 6, which is message 2 of port 3.
    for (std::size_t m = 0; m < 3; ++m) {
        EditorField macro = Choice("MessageNumSet", tailMacros[m], ModelItem<&T::TailMessagesChanged>, 3,
                                   StoredForm::TwoDigits, MacroList, 2);
        macro.controlOffset = 3 * m;
        f.push_back(std::move(macro));
    }

    // Group 3: aux audio timers, held as the dat reader holds them.
    EditorField aux = Timer("AuxTimer", ModelItem<&T::AuxTime>, ModelItem<&T::AuxTimeChanged>, 3, 12,
                            RangeCheck(0, 32767, "Aux Timer invalid, must be between ", NumberedTitle("Aux Audio Timer ")),
                            3);
    // Leading zeros are dropped once the value has passed its check, so "007" is held as "7".
    aux.text.plainDecimalAfterCheck = true;
    f.push_back(std::move(aux));

    // Group 4: each general timer with its macro.
    EditorField general =
        Timer("GeneralTimerSet", ModelItem<&T::GeneralTimer>, ModelItem<&T::GeneralTimerChanged>, 6, 15,
              RangeCheck(0, 32767, "General Timer invalid, must be between ", NumberedTitle("General Timer ")), 4);
    // Overrides the Trimmed form that Timer sets, so this value is stored as it was typed.
    general.form = StoredForm::AsTyped;
    f.push_back(std::move(general));
    // Shares GeneralTimerChanged with the timer above, so changing either the time or the macro
    // marks the pair as changed. Both have six elements, and both belong to group 4 so that they
    // are applied together.
    f.push_back(Choice("GeneralTimerMacroSet", ModelItem<&T::GeneralTimerMacro>, ModelItem<&T::GeneralTimerChanged>, 6,
                       StoredForm::TwoDigits, MacroList, 4));

    // Group 5: the controller-wide values.
    f.push_back(Timer("FanTimer", ModelItem<&T::FanTime>, ModelItem<&T::FanTimeChanged>, 0, 13,
                      RangeCheck(0, 255, "Fan Timer invalid, must be between ", FixedText("Fan Timer")), 5));
    f.push_back(CheckBox("FanSelect", ModelItem<&T::FanSelect>, ModelItem<&T::FanSelectChanged>, 5));
    // Count 0, like the fan timer: one value for the whole controller, with a fixed title because
    // there is no port number to show.
    f.push_back(Timer("XmtDelaySet", ModelItem<&T::XmtDelay>, ModelItem<&T::XmtDelayChanged>, 0, 14,
                      RangeCheck(0, 32767, "Speech/CW Delay Before Transmit invalid, must be between ",
                                 FixedText("Speech/CW Delay Before Transmit")),
                      5));
    f.push_back(CheckBox("TimeoutLinkSet", ModelItem<&T::TimeoutLink>, ModelItem<&T::TimeoutLinkChanged>, 5));
    return d;
}

}  // namespace

// The definition does not depend on a configuration, so one instance serves every caller; what
// varies, such as the macro list, is looked up through the functions it holds.
const EditorDefinition& TimersEditor() {
    static const EditorDefinition definition = BuildTimersEditor();
    return definition;
}

}  // namespace qm740
