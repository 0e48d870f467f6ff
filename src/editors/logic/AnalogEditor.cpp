/*
 * Describes the analog meter editor as data: which configuration item each field edits, which flag
 * records its change, and how its text is checked. Calibration and AlarmChoice make the repeated
 * fields, while the unit, the reference voltage and the trip value are set up singly. Fields of
 * one meter share a change flag, and so do the fields of one meter alarm, so an edit to one marks
 * the whole meter or alarm. The definition is built on first use and shared afterwards.
 */
#include "editors/logic/AnalogEditor.h"

#include "editors/EditorPresenter.h"
#include "editors/FieldChecks.h"
#include "tables/MacroNumbers.h"
#include "tables/MeterTables.h"

namespace qm740 {

namespace {

using A = AnalogRemoteValues;

constexpr int kMeters = 1, kReference = 2, kAlarms = 3;
constexpr const char* kAlarmSelector = "MeterAlarmNumSet";

const ListTable& UnitList(const Configuration&) { return MeterUnitTable(); }
const ListTable& AlarmTypeList(const Configuration&) { return MeterAlarmTypeTable(); }
const ListTable& MeterList(const Configuration&) { return MeterNumbers(); }
const ListTable& MacroList(const Configuration& config) { return MacroNumbers(config.HasEEPROM); }

// The reference voltage's flag is the one after the eight meters'.
bool& VrefChanged(Configuration& config, std::size_t) { return config.MeterChanged[kMeterCount + 1]; }

// Makes one of a meter's four calibration boxes. The pending code tells them apart, and the title
// also opens the message: "Real Low" gives "Real Low invalid, must be between 0 and 32767".
EditorField Calibration(std::string name, ModelText model, int pendingCode, const char* title) {
    EditorField field = BoundField(std::move(name), model, ModelItem<&A::MeterChanged>, kMeterCount, FieldKind::Text,
                                   StoredForm::Trimmed, kMeters);
    field.pendingCode = pendingCode;
    field.typing.digitsOnly = true;
    // Zero lies within the permitted range, so clearing the box is a valid entry.
    field.text.emptyBoxValue = "0";
    // Eight characters are more than 32767 needs, so the length does not enforce the range;
    // "40000" can be typed and is left to the check.
    field.typing.maxLength = 8;
    field.text.check = StrictRangeCheck(0, 32767, std::string(title) + " invalid, must be between ", FixedText(title));
    return field;
}

// Makes the three list choices of the alarm on show. The form differs by caller: type and meter
// are Plain, the macro has TwoDigits.
EditorField AlarmChoice(std::string name, ModelText model, StoredForm form,
                        const ListTable& (*list)(const Configuration&)) {
    EditorField field = BoundField(std::move(name), model, ModelItem<&A::MeterAlarmChanged>, kMeterAlarmCount,
                                   FieldKind::Selection, form, kAlarms);
    field.list = list;
    field.selector.shownBy = kAlarmSelector;
    return field;
}

EditorDefinition BuildAnalogEditor() {
    EditorDefinition d;
    d.windowName = "Analog";
    d.pendingCode = &ProgramState::AnalogPending;
    d.groupFlag = &ProgramState::AnalogModified;
    d.cancelSentence =
        "This will cancel all Analog changes made since your last Analog 'Apply' or Analog 'Cancel Changes'";
    d.cancelTitle = "ANALOG CANCEL CHANGES";
    auto& f = d.fields;

    // Meter by meter: the unit and the two calibration pairs, one flag.
    EditorField unit = BoundField("MeterType", ModelItem<&A::Meter>, ModelItem<&A::MeterChanged>, kMeterCount,
                                  FieldKind::Selection, StoredForm::Plain, kMeters);
    unit.list = UnitList;
    f.push_back(std::move(unit));
    f.push_back(Calibration("RealLowSetting", ModelItem<&A::RealLow>, kRealLowPendingCode, "Real Low"));
    f.push_back(Calibration("MeterLowSetting", ModelItem<&A::MeterLow>, kMeterLowPendingCode, "Meter Low"));
    f.push_back(Calibration("RealHighSetting", ModelItem<&A::RealHigh>, kRealHighPendingCode, "Real High"));
    f.push_back(Calibration("MeterHighSetting", ModelItem<&A::MeterHigh>, kMeterHighPendingCode, "Meter High"));

    // Strict: a pasted "NONE" would go to the controller as it stands.
    EditorField vref = BoundField("VrefSetting", ModelItem<&A::Vref>, VrefChanged, 0, FieldKind::Text,
                                  StoredForm::Trimmed, kReference);
    vref.pendingCode = kVrefPendingCode;
    vref.typing.digitsOnly = true;
    vref.text.emptyBoxValue = "0";
    vref.typing.maxLength = 8;
    vref.text.check = StrictRangeCheck(0, 520, "VREF invalid, must be between ", FixedText("VREF"));
    f.push_back(std::move(vref));

    // The alarm the selector shows: type and meter plain, the macro with at
    // least two digits, the trip value in capitals as the reader holds it.
    f.push_back(AlarmChoice("MeterAlarmTypeSet", ModelItem<&A::MeterAlarmType>, StoredForm::Plain, AlarmTypeList));
    f.push_back(AlarmChoice("MeterNumSet", ModelItem<&A::MeterNum>, StoredForm::Plain, MeterList));
    // Set up by hand because it is a text box, but it must use the same flag, count and selector
    // as the AlarmChoice fields to follow the same alarm.
    EditorField trip = BoundField("MeterSetPointSet", ModelItem<&A::MeterSetPoint>, ModelItem<&A::MeterAlarmChanged>,
                                  kMeterAlarmCount, FieldKind::Text, StoredForm::TrimmedUpper, kAlarms);
    trip.selector.shownBy = kAlarmSelector;
    trip.pendingCode = kTripValuePendingCode;
    trip.text.emptyBoxValue = "0";
    // digitsOnly is not set here, unlike in the other boxes, because a negative trip value starts
    // with 'A', as in "A500".
    trip.typing.maxLength = 8;
    trip.text.check = FieldCheck{
        [](const std::string& value, const EditorPresenter&, std::size_t) { return ValidateMeterValue(value); },
        FixedText("Trip Value invalid, must be between 0 and 35000 with a leading 'A' allowed to indicate negative"),
        FixedText("Meter Trip Value")};
    f.push_back(std::move(trip));
    // MacroList depends on HasEEPROM, so the macros on offer follow the configuration, whereas the
    // other lists here ignore it.
    f.push_back(AlarmChoice("MeterMacroSet", ModelItem<&A::MeterMacro>, StoredForm::TwoDigits, MacroList));
    return d;
}

}  // namespace

const EditorDefinition& AnalogEditor() {
    static const EditorDefinition definition = BuildAnalogEditor();
    return definition;
}

}  // namespace qm740
