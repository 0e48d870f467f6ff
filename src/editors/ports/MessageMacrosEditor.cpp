/*
 * Describes the message macro window as data: an EditorDefinition whose two fields bind runs of
 * numbered text boxes to the macro texts and changed flags in the Configuration. Both runs come
 * from one builder and differ in their offset into the model and in the clock condition on the
 * second. The definition names the pending code and group flag in ProgramState that the window
 * works with. The remaining functions supply the page captions, the refusal text and the insertion
 * of a vocabulary word at the caret.
 */
#include "editors/ports/MessageMacrosEditor.h"

#include "editors/EditorPresenter.h"
#include "model/OptionCounts.h"
#include "tables/Validators.h"
#include "tables/WordListRules.h"

namespace qm740 {

namespace {

constexpr std::string_view kNoneStored = "NONE STORED";

// Nine words of the longest the vocabulary has, with room for the runs of
// blanks a user may type; anything longer is refused as it is typed.
constexpr std::size_t kMessageBoxLength = 255;

// Derived from the macro count rather than from a flag of its own: a count of 40 gives false, a
// count of 70 gives true.
bool HasClockOption(const Configuration& config) { return MessageMacroCount(config) > kMessageMacrosWithoutRtc; }

// The offset is fixed at compile time, so the accessor takes just the configuration and the
// field's own index. With offset 40, index 1 reaches MessageMacro[41]. It returns a reference, so
// writing through it changes the model.
template <std::size_t Offset>
std::string& MessageMacroText(Configuration& config, std::size_t index) {
    return config.MessageMacro[index + Offset];
}
template <std::size_t Offset>
bool& MessageMacroFlag(Configuration& config, std::size_t index) {
    return config.MessageMacroChanged[index + Offset];
}

// Builds the boxes for macros first to first + count - 1. The offsets inside the two accessors
// must equal first - 1, or a box would show one macro and store another. first must be at least 1,
// because the unsigned subtraction would wrap at 0.
EditorField MessageBoxes(std::size_t first, std::size_t count, ModelText model, ModelFlag changed) {
    EditorField field =
        BoundField("MessageSet", model, changed, count, FieldKind::Text, StoredForm::TrimmedUpper, 1);
    const std::size_t offset = first - 1;
    field.controlOffset = offset;
    field.pendingCode = kMessageMacroPendingCode;
    // The title adds the offset back, so index 1 of the second field is reported as "Message Macro
    // 41", the number the user sees on the box.
    field.text.check = FieldCheck{
        [](const std::string& value, const EditorPresenter&, std::size_t) { return ValidateMessageMacroText(value); },
        [](std::size_t) { return MessageMacroWarningText(); },
        [offset](std::size_t index) { return "Message Macro " + std::to_string(index + offset); }};
    field.none.placeholder = std::string(kNoneStored);
    field.none.quietPlaceholder = true;
    field.typing.upperCase = true;
    field.text.leaveForm = [](const std::string& value, std::size_t) { return NormalizeSpaces(value); };
    field.text.insertionTarget = field.name;
    field.typing.maxLength = kMessageBoxLength;
    field.typing.printableAsciiOnly = true;
    return field;
}

EditorDefinition BuildMessageMacrosEditor() {
    EditorDefinition d;
    d.windowName = "MessageMacros";
    d.pendingCode = &ProgramState::MessageMacrosPending;
    d.groupFlag = &ProgramState::MessageMacrosModified;
    d.cancelSentence =
        "This will cancel all Message Macro changes made since your last Message Macro 'Apply' or Message Macro "
        "'Cancel'";
    d.cancelTitle = "MESSAGE MACRO CANCEL CHANGES";
    d.fields.push_back(MessageBoxes(1, kMessageMacrosWithoutRtc, MessageMacroText<0>, MessageMacroFlag<0>));
    // Starts at macro 41, and both accessors carry the same 40 that the builder derives from it.
    // Change the three together.
    EditorField withClock = MessageBoxes(kMessageMacrosWithoutRtc + 1, kMessageMacroMax - kMessageMacrosWithoutRtc,
                                         MessageMacroText<kMessageMacrosWithoutRtc>,
                                         MessageMacroFlag<kMessageMacrosWithoutRtc>);
    // Without the clock option these are neither shown, edited nor applied:
    // their working copy stays the model's value.
    withClock.enable.when = HasClockOption;
    d.fields.push_back(std::move(withClock));
    return d;
}

}  // namespace

const EditorDefinition& MessageMacrosEditor() {
    static const EditorDefinition definition = BuildMessageMacrosEditor();
    return definition;
}

std::string MessageMacroPageCaption(std::size_t page) {
    const std::size_t first = page * kMessageMacrosPerTab + 1;
    return std::to_string(first) + "-" + std::to_string(first + kMessageMacrosPerTab - 1);
}

std::string MessageMacroWarningText() {
    return "Invalid Message Macro Contents or Message Macro contains 'DVR20' (not allowed in Message Macros) or "
           "Message Macro contains more than " +
           std::to_string(kMaxMessageMacroWords) + " words";
}

// The marker must match exactly to count as empty. It is then replaced by a blank box with a fresh
// caret; otherwise the word would land inside the text "NONE STORED".
CaretText InsertMessageMacroWord(const CaretText& box, std::string_view word) {
    if (box.text == kNoneStored) return InsertWordAtCursor(CaretText{}, word);
    return InsertWordAtCursor(box, word);
}

}  // namespace qm740
