/*
 * Builds the definition of the alarms and remote base editor once and shares it. Small factories
 * stack up: RemoteField sets the group flag, MemoryField adds the selector and the memory count,
 * and OptionGroup and MemoryTextBox specialise that. A stored frequency is split by
 * FrequencyDigits and OffsetDigit into two fields that have no model item of their own, and a Held
 * field joins them again through StoredFrequency. Checks work at three levels: on one text box,
 * between radio type and Yaesu model, and across all five values of a memory.
 */
#include "editors/logic/AlarmsRemoteEditor.h"

#include <array>
#include <optional>
#include <vector>

#include "editors/EditorPresenter.h"
#include "editors/FieldChecks.h"
#include "model/FactoryDefaults.h"
#include "model/OptionCounts.h"
#include "tables/LookupText.h"
#include "tables/MacroNumbers.h"
#include "tables/RadioTables.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

// Compared exactly, in capitals, by the box checks, by the splitting and joining of frequencies
// and by InconsistentMemories, so they must all agree on this one spelling.
constexpr std::string_view kNone = "NONE";
// Memories 1 to 10 are always in use; above them a memory may be unused.
constexpr std::size_t kLastFixedMemory = 10;
// Used only for padding short entries; a longer entry is not cut but goes to the check as typed.
constexpr std::size_t kFrequencyDigits = 6;

using A = AnalogRemoteValues;
using T = TimerValues;

// Each BoundField call here ends with one of these, which keeps the alarm, radio and memory fields
// in separate groups.
constexpr int kAlarms = 1, kRadio = 2, kMemories = 3;

const ListTable& MacroList(const Configuration& config) { return MacroNumbers(config.HasEEPROM); }
const ListTable& RadioTypeList(const Configuration&) { return RadioTypeTable(); }
const ListTable& YaesuList(const Configuration&) { return YaesuModelTable(); }
const ListTable& OffsetList(const Configuration&) {
    // Static because the function returns a reference. The codes are the very digits appended to a
    // stored frequency: "146520" with "+ Plus" is stored as "1465203".
    static const ListTable table({{"- Minus", "1"}, {"Simplex", "2"}, {"+ Plus", "3"}});
    return table;
}
const ListTable& CtcssModeList(const Configuration&) {
    static const ListTable table({{"Off", "0"}, {"Encode", "1"}, {"Decode", "2"}});
    return table;
}
const ListTable& RadioModeList(const Configuration&) {
    static const ListTable table({{"LSB", "1"}, {"USB", "2"}, {"CW", "3"}, {"FM", "4"}, {"AM", "5"}});
    return table;
}

// Serves as the modelPart of the frequency box: it shows the stored text of memory n without its
// last character. ModelOffsetDigit does the same for the offset group, so both read the one
// FreqString item.
std::string ModelFrequencyDigits(const Configuration& config, std::size_t n) {
    return FrequencyDigits(config.FreqString[n]);
}
std::string ModelOffsetDigit(const Configuration& config, std::size_t n) { return OffsetDigit(config.FreqString[n]); }

// An empty text is not counted as digits, although the search alone would find nothing wrong with
// it.
bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        // The break goes in only once there is text, so the result never starts with one. An empty
        // entry further on still adds a break: "WARNING", "", "Data" comes out with a blank line
        // between the two words.
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return text;
}

std::string MemoryBox(std::size_t n, const std::string& message) {
    return Lines({"Remote Base Memory " + std::to_string(n), message});
}

// The alarm the selector shows: its enable box and its two macro lists.
EditorField AlarmField(std::string name, FieldKind kind, ModelText model, ModelFlag changed) {
    // The two macro lists keep their code in two-digit form; the enable box keeps its value as
    // typed and needs no list.
    EditorField field = BoundField(std::move(name), model, changed, kLogicAlarmCount, kind,
                                   kind == FieldKind::Selection ? StoredForm::TwoDigits : StoredForm::AsTyped, kAlarms);
    if (kind == FieldKind::Selection) field.list = MacroList;
    field.selector.shownBy = "AlarmNumSet";
    return field;
}

EditorField RemoteField(EditorField field) {
    // Overrides the definition's own groupFlag, AlarmsModified, so that remote base edits are
    // recorded apart from alarm edits. A remote base field built without this call would fall
    // under the alarms' flag.
    field.groupFlag = &ProgramState::RemoteModified;
    return field;
}

// A value of the memory the selector shows.
EditorField MemoryField(std::string name, ModelText model, FieldKind kind, StoredForm form) {
    // A null model means the field edits only part of a stored value. It then gets no change flag
    // either; the composed FreqString field has both the model item and RemoteMemoryChanged.
    EditorField field = RemoteField(BoundField(std::move(name), model, model ? ModelItem<&A::RemoteMemoryChanged> : nullptr,
                                               kRemoteMemoryMax, kind, form, kMemories));
    field.selector.shownBy = "OtherMemoryNum";
    // kRemoteMemoryMax is the upper limit; the number of memories in use comes from
    // RemoteMemoryCount, as it depends on the configuration.
    field.elementCount = RemoteMemoryCount;
    return field;
}

// Takes a null model for the offset, whose value comes from modelPart instead. The list supplies
// the option codes, and Plain keeps them without padding.
EditorField OptionGroup(const char* name, ModelText model, const ListTable& (*list)(const Configuration&)) {
    EditorField field = MemoryField(name, model, FieldKind::Held, StoredForm::Plain);
    field.list = list;
    return field;
}

// A memory's text box: an empty box means "NONE", which only the memories
// above the fixed ones may hold.
EditorField MemoryTextBox(std::string name, ModelText model, int pendingCode) {
    EditorField field = MemoryField(std::move(name), model, FieldKind::Text, StoredForm::Trimmed);
    field.pendingCode = pendingCode;
    field.none.value = std::string(kNone);
    field.typing.maxLength = 16;
    return field;
}

EditorField FrequencyBox() {
    // No model item is given, because the box holds only the digits; the offset belongs to another
    // field and the two are stored together.
    EditorField field = MemoryTextBox("OtherFreqStringSet", nullptr, kFrequencyPendingCode);
    field.modelPart = ModelFrequencyDigits;
    // Runs before the value is compared elsewhere, so an emptied box has to become "NONE" here.
    // "52525" becomes "052525", while "NONE", text with other characters and entries of six or
    // more digits pass through unchanged.
    field.text.leaveForm = [](const std::string& value, std::size_t) {
        if (value.empty()) return std::string(kNone);
        // Short frequencies gain leading zeros to the six digits the
        // controller reads.
        if (AllDigits(value) && value.size() < kFrequencyDigits)
            return std::string(kFrequencyDigits - value.size(), '0') + value;
        return value;
    };
    // "NONE" has to be settled before the digit check, since it is not numeric. It is refused for
    // memory 10 and accepted for memory 11.
    field.text.check.validate = [](const std::string& value, const EditorPresenter&, std::size_t n) {
        if (value == kNone) return n > kLastFixedMemory ? kValid : kInvalid;
        return IsAllDigits(value, static_cast<int>(n));
    };
    // Sees the value and can therefore tell a missing frequency from a malformed one; the plain
    // message below gets only the memory number and keeps to the general wording.
    field.text.check.textFor = [](const std::string& value, const EditorPresenter&, std::size_t n) {
        return MemoryBox(n, value == kNone
                                ? "Remote Base Memory: Frequency is required for Remote Base Memories 1-10"
                                : "Remote Base Memory: Frequency is invalid.  Must be numeric");
    };
    field.text.check.message = [](std::size_t n) {
        return MemoryBox(n, "Remote Base Memory: Frequency is invalid.  Must be numeric");
    };
    field.text.check.title = FixedText("Remote Base Frequency");
    return field;
}

EditorField CtcssBox() {
    EditorField field = MemoryTextBox("OtherCTCSSSet", ModelItem<&A::CTCSS>, kCtcssPendingCode);
    field.text.leaveForm = [](const std::string& value, std::size_t) {
        if (value.empty()) return std::string(kNone);
        // A single digit gains a leading zero, so "5" becomes "05"; "12" and anything with a
        // letter stay as they are.
        if (value.size() == 1 && AllDigits(value)) return "0" + value;
        return value;
    };
    // Unlike the frequency box, this one passes "NONE" on to the validator together with the
    // memory number, so the rule for the fixed memories is applied there and not here.
    field.text.check.validate = [](const std::string& value, const EditorPresenter&, std::size_t n) {
        return ValidateCtcssCode(value, static_cast<int>(n));
    };
    field.text.check.textFor = [](const std::string& value, const EditorPresenter&, std::size_t n) {
        return MemoryBox(n, value == kNone ? "Remote Base Memory: CTCSS is required for Remote Base Memories 1-10"
                                           : "Remote Base Memory: CTCSS code invalid, must be between numeric and "
                                             "must be valid for the radio");
    };
    field.text.check.message = [](std::size_t n) {
        return MemoryBox(n, "Remote Base Memory: CTCSS code invalid, must be between numeric and must be valid for "
                            "the radio");
    };
    field.text.check.title = FixedText("Remote Base CTCSS");
    return field;
}

// Only the code is raised to capitals, so the prefix must already be in capitals, as PrefixBox's
// TrimmedUpper form gives it. With prefix "12D" and code "d" the result is true. The test for an
// empty code matters because find would report an empty string as present in every prefix.
bool Contains(const std::string& prefix, const std::string& code) {
    return !code.empty() && prefix.find(UpperAscii(code)) != std::string::npos;
}

EditorField PrefixBox() {
    // The count of 0 marks a single value with no element number, as for the radio type and model,
    // which are read with index 0.
    EditorField field = RemoteField(BoundField("RemoteBasePrefixSet", ModelItem<&A::RemoteBasePrefix>,
                                               ModelItem<&A::RemoteBasePrefixChanged>, 0, FieldKind::Text,
                                               StoredForm::TrimmedUpper, kRadio));
    field.pendingCode = kRemoteBasePrefixPendingCode;
    // "0" is no prefix; an emptied box takes the factory prefix instead.
    field.none.text = "No Prefix";
    field.none.value = "0";
    field.none.textOnly = true;
    field.text.emptyBoxValue = std::string(kDefaultRemoteBasePrefix);
    field.text.check = FieldCheck{
        [](const std::string& value, const EditorPresenter&, std::size_t) { return IsInvalidDigitString(value, 1, 5); },
        FixedText("Remote Base Setup: Remote Base Prefix is invalid.  Must be 1-5 valid DTMF characters"),
        FixedText("Remote Base Prefix")};
    // Looks at the terminator in force now; afterWarningCheck below looks at the one waiting to be
    // uploaded. They are kept apart because a prefix may clash with either, and each case has its
    // own wording.
    field.text.warningCheck = FieldCheck{
        [](const std::string& value, const EditorPresenter& editor, std::size_t) {
            return Contains(value, editor.Config().Terminator) ? kInvalid : kValid;
        },
        FixedText("The Remote Base Prefix string contains your DTMF Terminator"), FixedText("Remote Base Prefix")};
    // Replaces the fixed text because the box names the terminator, which is read from the
    // configuration when the message is made, not when the editor is built.
    field.text.warningCheck.textFor = [](const std::string&, const EditorPresenter& editor, std::size_t) {
        return Lines({"*** WARNING  WARNING  WARNING ***",
                      "The Remote Base Prefix string contains the character that is presently defined as your DTMF "
                      "Terminator ('" + UpperAscii(editor.Config().Terminator) + "')",
                      "",
                      "Change the Terminator before trying to upload the new Remote Base Prefix or else change the "
                      "Remote Base Terminator",
                      "Failure to do so will result in loss of your new Remote Base Prefix"});
    };
    field.text.afterWarningCheck = FieldCheck{
        [](const std::string& value, const EditorPresenter& editor, std::size_t) {
            return Contains(value, editor.Config().NewTerminator) ? kInvalid : kValid;
        },
        FixedText("The Remote Base Prefix string may not contain your new Terminator Digit"),
        FixedText("Remote Base Prefix")};
    field.text.afterWarningCheck.textFor = [](const std::string&, const EditorPresenter& editor, std::size_t) {
        return "The Remote Base Prefix string may not contain the character that is going to be uploaded to the "
               "controller as your new Terminator Digit ('" +
               UpperAscii(editor.Config().NewTerminator) + "')";
    };
    return field;
}

std::optional<MessageBoxRequest> YaesuWithoutModel(const EditorPresenter& editor) {
    // Code "3" is the Yaesu radio and "0" the entry for no model. Both are working values, so the
    // check covers edits that are not yet applied.
    if (editor.Working("RadioType", 0) != "3" || editor.Working("YaesuType", 0) != "0") return std::nullopt;
    return MessageBoxRequest{"Yaesu Type required with Radio Type: Yaesu", "Yaesu Type", MessageButtons::Ok,
                             MessageIcon::Exclamation, std::nullopt};
}

// A memory with some of its values given and some "NONE" is not uploaded;
// the user is told which, and Apply goes on.
std::optional<MessageBoxRequest> InconsistentMemories(const EditorPresenter& editor) {
    static const std::array<const char*, 5> kValues = {"OtherFreqStringSet", kOffsetField, "OtherCTCSSSet",
                                                       kCtcssModeField, kRadioModeField};
    // The frequency field stands in for all five: each is made by MemoryField and so has the same
    // elements. The name must remain one that BuildAlarmsRemoteEditor registers, since the result
    // is dereferenced without a test.
    const auto frequency = editor.FindField(kValues[0]);
    std::string numbers;
    std::string example;
    for (std::size_t n : editor.Elements(*frequency)) {
        std::array<std::string, 5> values;
        std::size_t none = 0;
        for (std::size_t v = 0; v < kValues.size(); ++v) {
            values[v] = editor.Working(kValues[v], n);
            if (values[v] == kNone) ++none;
        }
        // A memory is consistent when none or all five of its values are "NONE". With frequency
        // "146520", offset "2", CTCSS "NONE", CTCSS mode "0" and radio mode "4" the count is 1, so
        // the memory is listed.
        if (none == 0 || none == kValues.size()) continue;
        if (!numbers.empty()) numbers += ", ";
        numbers += std::to_string(n);
        // Overwritten for each inconsistent memory, so the box lists all their numbers but spells
        // out only the last: for memories 12 and 15 it reads "12, 15" and shows the values of 15.
        example = Lines({"Remote Base Memory = " + std::to_string(n), "  Freq = '" + values[0] + "'",
                         "  Offset = '" + values[1] + "'", "  CTCSS = '" + values[2] + "'",
                         "  CTCSS Mode = '" + values[3] + "'", "  Radio Mode = '" + values[4] + "'"});
    }
    if (numbers.empty()) return std::nullopt;
    const std::string text = Lines(
        {"WARNING", "",
         "Data for Remote Base Memories is inconsistent.  Some of the parameters for a memory have been entered and "
         "some have not been entered (value of 'NONE').",
         "For example: ", example, "",
         "Data for the following Remote Base Memories is inconsistent and data for these individual memories will not "
         "be uploaded to the controller:",
         numbers});
    return MessageBoxRequest{text, "Remote Base Error", MessageButtons::Ok, MessageIcon::Exclamation, std::nullopt};
}

EditorDefinition BuildAlarmsRemoteEditor() {
    EditorDefinition d;
    d.windowName = "Alarms_Remote";
    d.pendingCode = &ProgramState::AlarmsRemotePending;
    d.groupFlag = &ProgramState::AlarmsModified;
    d.cancelSentence =
        "This will cancel all Alarm/RemoteBase changes made since your last Alarm/Remote Base 'Apply' or Alarm/Remote "
        "Base 'Cancel Changes'";
    d.cancelTitle = "ALARM/REMOTE BASE CANCEL CHANGES";
    auto& f = d.fields;

    f.push_back(AlarmField("UseLowMacroSet", FieldKind::Selection, ModelItem<&T::AlarmLowMacroNum>,
                           ModelItem<&T::AlarmLowMacroNumChanged>));
    f.push_back(AlarmField("UseHighMacroSet", FieldKind::Selection, ModelItem<&T::AlarmHighMacroNum>,
                           ModelItem<&T::AlarmHighMacroNumChanged>));
    f.push_back(AlarmField("LogicAlarmEnabled", FieldKind::Check, ModelItem<&T::Alarm>, ModelItem<&T::AlarmChanged>));

    // The radio: type and Yaesu model share one flag; only a Yaesu radio
    // has a model, any other is "Non-Yaesu".
    EditorField radio = RemoteField(BoundField("RadioType", ModelItem<&A::RadioType>, ModelItem<&A::RadioTypeChanged>,
                                               0, FieldKind::Selection, StoredForm::Plain, kRadio));
    radio.list = RadioTypeList;
    f.push_back(std::move(radio));
    EditorField yaesu = RemoteField(BoundField("YaesuType", ModelItem<&A::YaesuType>, ModelItem<&A::RadioTypeChanged>,
                                               0, FieldKind::Selection, StoredForm::Plain, kRadio));
    yaesu.list = YaesuList;
    // The model can be chosen only while the radio type is "3"; otherwise it counts as "0". This
    // is why YaesuWithoutModel must test the radio type first: "0" is wrong only for a Yaesu.
    yaesu.enable.by = "RadioType";
    yaesu.enable.byValue = "3";
    yaesu.enable.valueWhileDisabled = "0";
    f.push_back(std::move(yaesu));
    f.push_back(PrefixBox());

    // The memory the selector shows. Its stored frequency is edited in two
    // parts and stored whole.
    f.push_back(FrequencyBox());
    f.push_back(OptionGroup(kOffsetField, nullptr, OffsetList));
    // Applies to the offset group just pushed, so nothing may be added between these two lines.
    f.back().modelPart = ModelOffsetDigit;
    f.push_back(CtcssBox());
    f.push_back(OptionGroup(kCtcssModeField, ModelItem<&A::CTCSSMode>, CtcssModeList));
    f.push_back(OptionGroup(kRadioModeField, ModelItem<&A::RadioMode>, RadioModeList));
    EditorField stored = MemoryField(kStoredFrequencyField, ModelItem<&A::FreqString>, FieldKind::Held,
                                     StoredForm::AsTyped);
    // Uses working values, so an edit to either part shows up in the joined frequency. The names
    // must match those of the two part fields exactly.
    stored.composed = [](const EditorPresenter& editor, std::size_t n) {
        return StoredFrequency(editor.Working("OtherFreqStringSet", n), editor.Working(kOffsetField, n));
    };
    f.push_back(std::move(stored));

    d.crossChecks.push_back({YaesuWithoutModel, "RadioType"});
    d.applyWarnings.push_back(InconsistentMemories);
    return d;
}

}  // namespace

std::string FrequencyDigits(const std::string& stored) {
    // "NONE" must pass whole: cut like a frequency it would become "NON" and "E", and neither part
    // would be recognised as unused. "1465202" gives "146520" here and "2" from OffsetDigit.
    if (stored == kNone || stored.empty()) return stored;
    return stored.substr(0, stored.size() - 1);
}

std::string OffsetDigit(const std::string& stored) {
    // The empty case has to return early, because size() - 1 would wrap round and substr would
    // throw.
    if (stored == kNone || stored.empty()) return stored;
    return stored.substr(stored.size() - 1);
}

std::string StoredFrequency(const std::string& digits, const std::string& offset) {
    // A frequency without its offset (or the other way round) is no memory
    // the controller can take; the memory is stored unused.
    if (digits == kNone || offset == kNone) return std::string(kNone);
    // The offset goes last because the splitting functions take the final character as the offset:
    // "146520" and "1" give "1465201".
    return digits + offset;
}

const EditorDefinition& AlarmsRemoteEditor() {
    // Built on the first call and shared from then on, so the returned reference stays valid until
    // the program ends.
    static const EditorDefinition definition = BuildAlarmsRemoteEditor();
    return definition;
}

}  // namespace qm740
