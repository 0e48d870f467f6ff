/*
 * Builds the description of the scheduler and clock window once and hands the same one to every
 * caller. Small helpers each make one kind of field, tying a control's name to its model value,
 * its changed flag, its choice list and its apply group; the builder then lists the fields in
 * order. The clock correction is the one typed value, so two free functions check and normalise
 * it. All parts of a setpoint share that setpoint's changed flag, and the whole daylight-saving
 * rule shares another. A closing apply rule reads these flags to decide whether the file still
 * counts as unsaved.
 */
#include "editors/logic/SchedulerEditor.h"

#include "editors/EditorPresenter.h"
#include "editors/FieldChecks.h"
#include "model/sections/DatNumberText.h"
#include "tables/MacroNumbers.h"
#include "tables/SchedulerTables.h"
#include "tables/Validators.h"

namespace qm740 {

// Takes off one leading letter at most and checks the rest as a number: "A59" is checked as "59",
// while "AA5" is checked as "A5" and refused. Empty text and a lone "A" leave no digits and are
// refused too.
int IsInvalidClockCorrection(const std::string& text) {
    const bool subtract = !text.empty() && (text.front() == 'A' || text.front() == 'a');
    // Strict: "NONE" would go to the controller as "1*5105NONE".
    return IsInvalidNumberStrict(subtract ? text.substr(1) : text, 0, 59);
}

// Invalid text comes back untouched, so the field's check still meets what the user typed. That
// test must stay first, because front() needs a non-empty text and only a valid one is sure to
// have a character. For "a07" the letter is cut off, "07" becomes "7" and the result is "A7"; a
// plain "07" gives "7".
std::string HeldClockCorrection(const std::string& typed) {
    if (IsInvalidClockCorrection(typed) != kValid) return typed;
    const bool subtract = typed.front() == 'A' || typed.front() == 'a';
    return (subtract ? "A" : "") + PlainNumberText(subtract ? typed.substr(1) : typed);
}

namespace {

using S = SchedulerValues;

// The external EEPROM decides which macro numbers are offered, so this list depends on the
// configuration.
const ListTable& MacroList(const Configuration& config) { return MacroNumbers(config.HasEEPROM); }
// This function and the ones below ignore the configuration; they take it only to fit the pointer
// type that a field's list needs.
const ListTable& DayList(const Configuration&) { return DayOfWeekTable(); }
const ListTable& MonthList(const Configuration&) { return MonthTable(); }
const ListTable& HourList(const Configuration&) { return SchedulerHourTable(); }
const ListTable& MinuteList(const Configuration&) { return Minutes(); }
const ListTable& SetpointWeekList(const Configuration&) { return SetpointWeekTable(); }
const ListTable& DstMonthList(const Configuration&) { return DSTMonthTable(); }
const ListTable& DstWeekList(const Configuration&) { return DSTWeekTable(); }
const ListTable& ClockHourList(const Configuration&) { return ClockHourTable(); }

// Apply groups. Fields use the first three; the last belongs to the apply rule alone.
constexpr int kSetpoints = 1, kDaylightSaving = 2, kClockOptions = 3, kAfterCopy = 4;

// A count of 0 stands for a value held once, such as the daylight-saving items; the setpoint
// fields pass kSetpointCount and have one value for each slot.
EditorField Choice(std::string name, ModelText model, ModelFlag changed, std::size_t count, StoredForm form,
                   const ListTable& (*list)(const Configuration&), int group) {
    EditorField field = BoundField(std::move(name), model, changed, count, FieldKind::Selection, form, group);
    field.list = list;
    return field;
}

// A change to any one part raises SetpointChanged for the slot, so a setpoint is flagged as a
// whole. The selector named here picks which slot the control shows.
EditorField Setpoint(std::string name, ModelText model, StoredForm form, const ListTable& (*list)(const Configuration&)) {
    EditorField field = Choice(std::move(name), model, ModelItem<&S::SetpointChanged>, kSetpointCount, form, list,
                               kSetpoints);
    field.selector.shownBy = "SetPointNumSet";
    return field;
}

EditorField CheckBox(std::string name, ModelText model, ModelFlag changed, std::size_t count, int group) {
    return BoundField(std::move(name), model, changed, count, FieldKind::Check, StoredForm::AsTyped, group);
}

// A flag still set from an earlier Apply or from the dat reader, and not yet
// sent, keeps the file unsaved even when this Apply changed nothing.
void MarkUnsentChanges(Configuration& config) {
    // These five flags are single values. If one is already set, the loop over the setpoints is
    // not entered.
    bool unsent = config.DSTChanged || config.SayYearChanged || config.TwentyFourChanged || config.SayHourChanged ||
                  config.ClockCorrectionChanged;
    // Setpoint slots count from 1, so the last index is kSetpointCount itself. The loop stops at
    // the first flag found.
    for (std::size_t n = 1; n <= kSetpointCount && !unsent; ++n) unsent = config.SetpointChanged[n];
    // With nothing waiting, both flags below keep their values: this rule can mark the file
    // unsaved but cannot mark it saved.
    if (!unsent) return;
    config.DatSaved = false;
    config.SchedulerModified = true;
}

EditorDefinition BuildSchedulerEditor() {
    EditorDefinition d;
    d.windowName = "Scheduler";
    d.pendingCode = &ProgramState::SchedulerPending;
    d.groupFlag = &ProgramState::SchedulerModified;
    d.cancelSentence =
        "This will cancel all Scheduler changes made since your last Scehduler 'Apply' or Scheduler 'Cancel'\r\n\r\n"
        "It does not cancel any 'Set Clock' or 'Date Format' changes because those were processed immediately upon "
        "your input";
    d.cancelTitle = "SCHEDULER CANCEL CHANGES";
    auto& f = d.fields;

    // The setpoint the selector shows; hours, minutes and macros with at
    // least two digits, the rest plain.
    f.push_back(Setpoint("HoursSet", ModelItem<&S::Hours>, StoredForm::TwoDigits, HourList));
    f.push_back(Setpoint("MinutesSet", ModelItem<&S::Minutes>, StoredForm::TwoDigits, MinuteList));
    f.push_back(Setpoint("DOWSet", ModelItem<&S::DOW>, StoredForm::Plain, DayList));
    f.push_back(Setpoint("MonthToRunSet", ModelItem<&S::MonthToRun>, StoredForm::Plain, MonthList));
    // The check box helper knows no selector, so this field is given the setpoint selector by
    // hand. Without it the box would not follow the setpoint that the other fields show.
    EditorField monthly = CheckBox("DOMEnable", ModelItem<&S::Monthly>, ModelItem<&S::SetpointChanged>,
                                   kSetpointCount, kSetpoints);
    monthly.selector.shownBy = "SetPointNumSet";
    f.push_back(std::move(monthly));
    EditorField week = Setpoint("WeekSet", ModelItem<&S::Week>, StoredForm::Plain, SetpointWeekList);
    // The week depends on the monthly box of the same setpoint.
    week.enable.by = "DOMEnable";
    f.push_back(std::move(week));
    f.push_back(Setpoint("MacroSet", ModelItem<&S::MacroToRun>, StoredForm::TwoDigits, MacroList));

    // The daylight-saving rule, its values without leading zeros; a
    // disabled start month greys what only a rule in force needs.
    const ModelFlag dst = ModelItem<&S::DSTChanged>;
    f.push_back(Choice("DSTMonthStartSet", ModelItem<&S::DSTMonthStart>, dst, 0, StoredForm::Plain, DstMonthList,
                       kDaylightSaving));
    // Takes the field list by reference, so it must not outlive this function. Each field it adds
    // depends on the start month.
    auto ruleInForce = [&f, dst](const char* name, ModelText model, const ListTable& (*list)(const Configuration&)) {
        EditorField field = Choice(name, model, dst, 0, StoredForm::Plain, list, kDaylightSaving);
        field.enable.by = "DSTMonthStartSet";
        f.push_back(std::move(field));
    };
    ruleInForce("DSTMonthStopSet", ModelItem<&S::DSTMonthStop>, DstMonthList);
    ruleInForce("DSTWeekStartSet", ModelItem<&S::DSTWeekStart>, DstWeekList);
    ruleInForce("DSTWeekStopSet", ModelItem<&S::DSTWeekStop>, DstWeekList);
    // The two hours are added without the lambda, so they do not depend on the start month.
    f.push_back(Choice("DSTStartHourSet", ModelItem<&S::DSTStartHour>, dst, 0, StoredForm::Plain, ClockHourList,
                       kDaylightSaving));
    f.push_back(Choice("DSTEndHourSet", ModelItem<&S::DSTEndHour>, dst, 0, StoredForm::Plain, ClockHourList,
                       kDaylightSaving));

    // The clock options.
    f.push_back(CheckBox("SayYearSet", ModelItem<&S::SayYear>, ModelItem<&S::SayYearChanged>, 0, kClockOptions));
    EditorField sayHour = CheckBox("HoursSelect", ModelItem<&S::SayHour>, ModelItem<&S::SayHourChanged>, 0,
                                   kClockOptions);
    // The box named here is added after this field. The link is by name, so it can be resolved
    // only once the list is complete.
    sayHour.enable.by = "TwentyFourSet";
    f.push_back(std::move(sayHour));
    f.push_back(CheckBox("TwentyFourSet", ModelItem<&S::TwentyFour>, ModelItem<&S::TwentyFourChanged>, 0,
                         kClockOptions));
    EditorField correction = BoundField("ClockCorrectionSet", ModelItem<&S::ClockCorrection>,
                                        ModelItem<&S::ClockCorrectionChanged>, 0, FieldKind::Text,
                                        StoredForm::Trimmed, kClockOptions);
    correction.pendingCode = kClockCorrectionPendingCode;
    // An emptied box counts as no correction, a value the check below accepts.
    correction.text.emptyBoxValue = "0";
    correction.typing.maxLength = 8;
    correction.text.leaveForm = [](const std::string& value, std::size_t) { return HeldClockCorrection(value); };
    correction.text.check = FieldCheck{
        [](const std::string& value, const EditorPresenter&, std::size_t) { return IsInvalidClockCorrection(value); },
        FixedText("Clock correction must be an integer between 0 and 59, with a leading 'A' allowed to indicate "
                  "negative correction"),
        FixedText("Clock Corrections")};
    // A controller with the RTC option takes no correction.
    correction.enable.when = [](const Configuration& config) { return !config.HasRTC; };
    f.push_back(std::move(correction));

    // This must run after the fields' groups have been copied to the model; run earlier, it would
    // miss the flags they raise.
    d.applyRules.push_back({kAfterCopy, MarkUnsentChanges});
    return d;
}

}  // namespace

// The definition is built on the first call and lives until the program ends, so callers may keep
// the reference.
const EditorDefinition& SchedulerEditor() {
    static const EditorDefinition definition = BuildSchedulerEditor();
    return definition;
}

}  // namespace qm740
