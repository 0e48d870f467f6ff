/*
 * Defines the editor for the DTMF memories and the two tone timings, and supplies the test for a
 * terminator inside a memory text. The memories are split into two fields with the same name and
 * group, so that the part that needs the clock option can be disabled on its own. Each field
 * counts from 1, and an offset leads from there to the real memory number. A memory text meets
 * three checks: its form, the terminator now in use, and a new terminator still to be sent.
 */
#include "editors/logic/DtmfEditor.h"

#include "editors/EditorPresenter.h"
#include "editors/FieldChecks.h"
#include "tables/DtmfDigits.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

constexpr std::string_view kNoneStored = "NONE STORED";
// Ten characters with their blanks, and room for blanks typed twice; what
// is longer cannot become a memory and is refused as it is typed.
constexpr std::size_t kMemoryBoxLength = 40;

// Changes only the letters a to z, so the result does not depend on the locale.
std::string Capitals(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool HasClockOption(const Configuration& config) { return config.HasRTC; }

// The offset turns a field's own index into the memory number: with 20, index 1 reaches DTMF[21].
// As a template argument it gives each field an accessor that needs no stored state.
template <std::size_t Offset>
std::string& MemoryText(Configuration& config, std::size_t index) {
    return config.DTMF[index + Offset];
}
// Has to be used with the same offset as MemoryText, or an edit would flag a different memory from
// the one it changed.
template <std::size_t Offset>
bool& MemoryFlag(Configuration& config, std::size_t index) {
    return config.DTMFChanged[index + Offset];
}

// Shows the terminator trimmed and in capitals, the same form in which HoldsTerminator looks for
// it.
std::string TerminatorWarningText(const std::string&, const EditorPresenter& editor, std::size_t) {
    return "*** WARNING  WARNING  WARNING ***\r\n"
           "The DTMF string contains the character that is presently defined as your DTMF Terminator ('" +
           Capitals(Trimmed(editor.Config().Terminator)) +
           "')\r\n\r\n"
           "Change the Terminator before trying to upload the new DTMF strings or else change the DTMF strings";
}

std::string NewTerminatorRefusalText(const std::string&, const EditorPresenter& editor, std::size_t) {
    return "The DTMF string may not contain the character that is going to be uploaded to the controller as your "
           "new Terminator Digit ('" +
           Capitals(Trimmed(editor.Config().NewTerminator)) + "')";
}

// The offset given here must equal the one in the two accessors. It also goes into the box titles,
// where index 1 with offset 20 reads "DTMF Memory 21".
EditorField MemoryBoxes(std::size_t offset, std::size_t count, ModelText model, ModelFlag changed) {
    EditorField field = BoundField("DTMFSet", model, changed, count, FieldKind::Text, StoredForm::TrimmedUpper, 1);
    field.controlOffset = offset;
    field.pendingCode = kDtmfMemoryPendingCode;
    field.none.placeholder = std::string(kNoneStored);
    field.text.leaveForm = [](const std::string& value, std::size_t) { return SpaceOutDtmfDigits(value); };
    auto title = [offset](std::size_t index) { return "DTMF Memory " + std::to_string(index + offset); };
    field.text.check = FieldCheck{
        [](const std::string& value, const EditorPresenter&, std::size_t) { return ValidateDtmfMemory(value); },
        FixedText("Invalid DTMF String or DTMF String contains more characters than " +
                  std::to_string(kMaxDtmfMemoryDigits)),
        title};
    // The controller would end the string at its terminator: a warning, for
    // the user may be about to change the terminator.
    field.text.warningCheck = FieldCheck{
        [](const std::string& value, const EditorPresenter& editor, std::size_t) {
            // The placeholder is let through first because it is not a digit string, yet it holds
            // the letter D, which is also a DTMF digit. With D as terminator each empty memory
            // would otherwise bring up the warning.
            return value != kNoneStored && HoldsTerminator(value, editor.Config().Terminator) ? kInvalid : kValid;
        },
        nullptr, FixedText("DTMF Strings"), TerminatorWarningText};
    // A terminator waiting to be sent is the one the memories will meet.
    field.text.afterWarningCheck = FieldCheck{
        [](const std::string& value, const EditorPresenter& editor, std::size_t) {
            // With no new terminator waiting the text is empty, HoldsTerminator answers false and
            // the check passes.
            return value != kNoneStored && HoldsTerminator(value, editor.Config().NewTerminator) ? kInvalid : kValid;
        },
        nullptr, title, NewTerminatorRefusalText};
    field.text.insertionTarget = field.name;
    field.typing.maxLength = kMemoryBoxLength;
    field.typing.printableAsciiOnly = true;
    return field;
}

// Builds a single whole number from 1 to 255. An emptied box counts as "1", the lowest value the
// check accepts. The box takes up to eight digits, so a number such as 256 can be typed and is
// then answered by the check's message, not cut short.
EditorField Parameter(std::string name, ModelText model, ModelFlag changed, int pendingCode, const char* what,
                      int group) {
    EditorField field = BoundField(std::move(name), model, changed, 0, FieldKind::Text, StoredForm::Trimmed, group);
    field.pendingCode = pendingCode;
    field.typing.digitsOnly = true;
    field.text.emptyBoxValue = "1";
    field.typing.maxLength = 8;
    // Strict: a pasted "NONE" would go to the controller as it stands.
    field.text.check = StrictRangeCheck(1, 255,
                                   std::string("DTMF Paramaters: ") + what + " is invalid.  Must be integer number between ",
                                   FixedText(std::string("DTMF Paramters: ") + what));
    return field;
}

EditorDefinition BuildDtmfEditor() {
    EditorDefinition d;
    d.windowName = "DTMF";
    d.pendingCode = &ProgramState::DTMFPending;
    d.groupFlag = &ProgramState::DTMFModified;
    d.cancelSentence = "This will cancel all DTMF changes made since your last DTMF 'Apply' or DTMF 'Cancel Changes'";
    d.cancelTitle = "DTMF CANCEL CHANGES";
    d.fields.push_back(MemoryBoxes(0, kDtmfMemoriesWithoutRtc, MemoryText<0>, MemoryFlag<0>));
    // The count is what remains after the first 20 memories, so the two fields together cover each
    // memory once. The same constant has to appear as the offset, in both accessors and in the
    // subtraction.
    EditorField withClock = MemoryBoxes(kDtmfMemoriesWithoutRtc, kDTMFMemoryMax - kDtmfMemoriesWithoutRtc,
                                        MemoryText<kDtmfMemoriesWithoutRtc>, MemoryFlag<kDtmfMemoriesWithoutRtc>);
    // Without the clock option these are neither shown, edited nor applied:
    // their working copy stays the model's value.
    withClock.enable.when = HasClockOption;
    d.fields.push_back(std::move(withClock));
    d.fields.push_back(Parameter("DTMFDurSet", ModelItem<&PortSwitchValues::DTMFDur>,
                                 ModelItem<&PortSwitchValues::DTMFDurChanged>, kDtmfDurationPendingCode, "Duration", 2));
    d.fields.push_back(Parameter("DTMFDelaySet", ModelItem<&PortSwitchValues::DTMFDelay>,
                                 ModelItem<&PortSwitchValues::DTMFDelayChanged>, kDtmfDelayPendingCode, "Delay", 3));
    return d;
}

}  // namespace

// The terminator is trimmed and put in capitals, and the memory only put in capitals: "1 2 a"
// holds " A ". The test for an empty terminator is needed because find reports an empty text at
// position 0 of any string.
bool HoldsTerminator(std::string_view memory, std::string_view terminator) {
    const std::string wanted = Capitals(Trimmed(terminator));
    return !wanted.empty() && Capitals(memory).find(wanted) != std::string::npos;
}

const EditorDefinition& DtmfEditor() {
    static const EditorDefinition definition = BuildDtmfEditor();
    return definition;
}

}  // namespace qm740
