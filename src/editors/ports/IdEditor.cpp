/*
 * Describes the ID editor as data: sixteen fields per port, each tying a control name to a model
 * array, a changed flag and the rules for its text. VoiceBox and CwBox build on WordBox, and every
 * builder starts from BoundField and then adds what its kind of control needs. IdEditor() hands
 * out the one finished definition, whose checks and apply rule run later against the working
 * values and the configuration. On Apply, MarkIdGroups folds the per-port flags into two group
 * flags, one for the IDs and one for the extras.
 */
#include "editors/ports/IdEditor.h"

#include <array>
#include <string>

#include "editors/EditorPresenter.h"
#include "editors/FieldChecks.h"
#include "tables/IdModes.h"
#include "tables/Validators.h"
#include "tables/WordListRules.h"

namespace qm740 {

namespace {

using I = IdentificationValues;

// Room for the longest voice ID (22 words of up to 16 letters) and blanks
// typed between them; a paste far beyond it is refused, not checked.
constexpr std::size_t kVoiceBoxLength = 512;
// This bounds only what the box accepts. The limit quoted to the user is kMaxCwIdCharacters, which
// ValidateCwId checks separately.
constexpr std::size_t kCwBoxLength = 256;

// The modes are the same for every configuration, so the parameter is there only to fit the
// signature that field.list expects.
const ListTable& IdModeList(const Configuration&) { return IdModes(); }

// Adapts a validator that looks at the text alone to the three-argument form of a field check. The
// presenter and the index are ignored, so the result cannot depend on other fields or on the port.
// The validator is held as a plain function pointer, so it must be a free function or a lambda
// without captures.
FieldCheck WordListCheck(int (*validate)(std::string_view), std::string message, std::string titleHead) {
    return FieldCheck{[validate](const std::string& value, const EditorPresenter&, std::size_t) { return validate(value); },
                      FixedText(std::move(message)), NumberedTitle(std::move(titleHead))};
}

// A voice, pending or CW ID box: in capitals as typed, rewritten
// with single blanks as it is left, and a list's insertion goes into it.
EditorField WordBox(std::string name, ModelText model, ModelFlag changed, int code, FieldCheck check,
                    std::size_t maxLength) {
    // The name is copied here, not moved as in NumberBox, because insertionTarget needs it again
    // below.
    EditorField field = BoundField(name, model, changed, kPortCount, FieldKind::Text, StoredForm::TrimmedUpper, 1);
    field.pendingCode = code;
    field.text.check = std::move(check);
    field.text.leaveForm = [](const std::string& value, std::size_t) { return NormalizeSpaces(value); };
    field.text.insertionTarget = name;
    field.typing.maxLength = maxLength;
    field.typing.upperCase = true;
    field.text.loadsInStoredForm = true;
    return field;
}

// The number k appears only in the wording, while code identifies the box. A pending ID shares its
// k with the initial ID, so a bad PendingID2Set and a bad InitialID2Set both get a title starting
// "Voice ID2 Port ".
EditorField VoiceBox(std::string name, ModelText model, ModelFlag changed, int code, std::size_t k) {
    // Only the first ID's message has ever said "contents" in lower case.
    const std::string message = std::string("Invalid Voice ID ") + (k == 1 ? "contents" : "Contents") +
                                " or contains more than " + std::to_string(kMaxVoiceIdWords) + " words";
    // Twenty-two words of 16 letters with single blanks between them take 352 + 21 = 373
    // characters, so a limit of 512 leaves 139 for extra blanks.
    return WordBox(std::move(name), model, changed, code,
                   WordListCheck(ValidateVoiceId, message, "Voice ID" + std::to_string(k) + " Port "),
                   kVoiceBoxLength);
}

// Both CW boxes share one message, and k only tells them apart in the title.
EditorField CwBox(std::string name, ModelText model, ModelFlag changed, int code, std::size_t k) {
    const std::string message =
        "Invalid CW ID Contents or contains more than " + std::to_string(kMaxCwIdCharacters) + " characters";
    return WordBox(std::move(name), model, changed, code,
                   WordListCheck(ValidateCwId, message, "CW ID" + std::to_string(k) + " Port "), kCwBoxLength);
}

// A CW number box: digits only; an empty box takes `emptyValue`.
EditorField NumberBox(std::string name, ModelText model, ModelFlag changed, int code, std::string emptyValue,
                      FieldCheck check) {
    EditorField field = BoundField(std::move(name), model, changed, kPortCount, FieldKind::Text, StoredForm::Trimmed, 1);
    field.pendingCode = code;
    field.text.check = std::move(check);
    // The replacement should itself pass the check. The callers keep to this: "5" and "200" are
    // the lower bounds of their ranges, and "0" is the value the second tone accepts besides its
    // range.
    field.text.emptyBoxValue = std::move(emptyValue);
    field.typing.digitsOnly = true;
    return field;
}

// 200 to 3500 Hz, or 0 for no second tone.
FieldCheck SecondToneCheck() {
    return FieldCheck{[](const std::string& value, const EditorPresenter&, std::size_t) {
                          // Despite its name, IsInvalidNumber returns kValid for a good value. The
                          // second call has the range 0 to 0 and so admits zero alone: "0" fails
                          // the first test and passes the second, "200" passes the first, and
                          // "150" fails both. Any failure is reported as plain kInvalid, with a
                          // fixed message because one range could not describe both cases.
                          return IsInvalidNumber(value, 200, 3500) == kValid || IsInvalidNumber(value, 0, 0) == kValid
                                     ? kValid
                                     : kInvalid;
                      },
                      FixedText("Entry must be whole number between 200 and 3500, or 0"),
                      NumberedTitle("CW Tone 2 Port ")};
}

// A check box has no free text to get wrong, so it gets neither a check nor a pending code.
EditorField CheckBox(std::string name, ModelText model, ModelFlag changed) {
    return BoundField(std::move(name), model, changed, kPortCount, FieldKind::Check, StoredForm::AsTyped, 1);
}

EditorField Extras(std::string name, ModelText model, ModelFlag changed) {
    EditorField field =
        BoundField(std::move(name), model, changed, kPortCount, FieldKind::Selection, StoredForm::Plain, 1);
    field.list = IdModeList;
    // The extras count toward their own group, not the IDModified named in the definition.
    // MarkIdGroups keeps the same split.
    field.groupFlag = &ProgramState::IDExtrasModified;
    return field;
}

// Apply marks the groups from the flags as they stand: an item applied
// before and not yet uploaded makes the file unsaved again.
void MarkIdGroups(Configuration& c) {
    // Ports are numbered from 1, so element 0 of the flag arrays is not read.
    for (std::size_t port = 1; port <= kPortCount; ++port) {
        // These are the sixteen items of a port less the three extras. A new field's flag has to
        // be added here and the array size raised, or applying that field alone would not mark the
        // file as unsaved.
        const std::array<bool, 13> id{c.VoiceID1Changed[port],   c.VoiceID2Changed[port],   c.VoiceID3Changed[port],
                                      c.PendingID1Changed[port], c.PendingID2Changed[port], c.PendingID3Changed[port],
                                      c.CWID1Changed[port],      c.CWID2Changed[port],      c.CWSpeedChanged[port],
                                      c.CWTone1Changed[port],    c.CWTone2Changed[port],    c.SpeechEnableChanged[port],
                                      c.ConstantIDChanged[port]};
        // Flags are only ever raised here. A port without changes leaves the group flags as they
        // were, so one changed port is enough and the order of ports does not matter.
        for (bool flag : id)
            if (flag) {
                c.IDModified = true;
                c.DatSaved = false;
            }
        // With only ID2ExtrasChanged[1] set, IDExtrasModified becomes true and DatSaved false,
        // while IDModified keeps its value.
        if (c.ID1ExtrasChanged[port] || c.ID2ExtrasChanged[port] || c.ID3ExtrasChanged[port]) {
            c.IDExtrasModified = true;
            c.DatSaved = false;
        }
    }
}

EditorDefinition BuildIdEditor() {
    EditorDefinition d;
    d.windowName = "ID";
    d.pendingCode = &ProgramState::IDPending;
    d.groupFlag = &ProgramState::IDModified;
    d.cancelSentence = "This will cancel all ID changes made to all ports since your last ID 'Apply' or 'Cancel'";
    d.cancelTitle = "ID CANCEL CHANGES";
    auto& f = d.fields;

    // One group: port by port, the sixteen items of each.
    f.push_back(VoiceBox("InitialID1Set", ModelItem<&I::VoiceID1>, ModelItem<&I::VoiceID1Changed>, 1, 1));
    f.push_back(VoiceBox("InitialID2Set", ModelItem<&I::VoiceID2>, ModelItem<&I::VoiceID2Changed>, 2, 2));
    f.push_back(VoiceBox("InitialID3Set", ModelItem<&I::VoiceID3>, ModelItem<&I::VoiceID3Changed>, 3, 3));
    // The pending IDs take named codes, while the literal codes run from 1 to 3 above and go on
    // from 4 to 8 below. List order is therefore not code order.
    f.push_back(VoiceBox("PendingID1Set", ModelItem<&I::PendingID1>, ModelItem<&I::PendingID1Changed>,
                         kPendingID1PendingCode, 1));
    f.push_back(VoiceBox("PendingID2Set", ModelItem<&I::PendingID2>, ModelItem<&I::PendingID2Changed>,
                         kPendingID2PendingCode, 2));
    f.push_back(VoiceBox("PendingID3Set", ModelItem<&I::PendingID3>, ModelItem<&I::PendingID3Changed>,
                         kPendingID3PendingCode, 3));
    f.push_back(CwBox("CWID1Set", ModelItem<&I::CWID1>, ModelItem<&I::CWID1Changed>, 4, 1));
    f.push_back(CwBox("CWID2Set", ModelItem<&I::CWID2>, ModelItem<&I::CWID2Changed>, 5, 2));
    f.push_back(NumberBox("CWSpeedSet", ModelItem<&I::CWSpeed>, ModelItem<&I::CWSpeedChanged>, 6, "5",
                          RangeCheck(5, 50, "Entry must be whole number between ", NumberedTitle("CW Speed Port "))));
    f.push_back(NumberBox("CWTone1Set", ModelItem<&I::CWTone1>, ModelItem<&I::CWTone1Changed>, 7, "200",
                          RangeCheck(200, 3500, "Entry must be whole number between ", NumberedTitle("CW Tone 1 Port "))));
    f.push_back(NumberBox("CwTone2Set", ModelItem<&I::CWTone2>, ModelItem<&I::CWTone2Changed>, 8, "0", SecondToneCheck()));
    f.push_back(CheckBox("SpeechEnabled", ModelItem<&I::SpeechEnable>, ModelItem<&I::SpeechEnableChanged>));
    f.push_back(CheckBox("ConstantIDSet", ModelItem<&I::ConstantID>, ModelItem<&I::ConstantIDChanged>));
    f.push_back(Extras("ID1ExtrasSet", ModelItem<&I::ID1Extras>, ModelItem<&I::ID1ExtrasChanged>));
    f.push_back(Extras("ID2ExtrasSet", ModelItem<&I::ID2Extras>, ModelItem<&I::ID2ExtrasChanged>));
    f.push_back(Extras("ID3ExtrasSet", ModelItem<&I::ID3Extras>, ModelItem<&I::ID3ExtrasChanged>));

    d.applyRules.push_back({2, MarkIdGroups});
    return d;
}

}  // namespace

// The definition is built on the first call and lives until the program ends, so callers may keep
// the reference.
const EditorDefinition& IdEditor() {
    static const EditorDefinition definition = BuildIdEditor();
    return definition;
}

// Decides by the start of the name, with case counting. "InitialID2Set" gives Vocabulary and
// "CWID1Set" gives Cw, but "CWSpeedSet" gives None because the prefix tested is "CWID", not "CW".
// A new word box needs one of these prefixes or a branch of its own.
IdWordList WordListOf(std::string_view fieldName) {
    if (fieldName.starts_with("InitialID") || fieldName.starts_with("PendingID")) return IdWordList::Vocabulary;
    if (fieldName.starts_with("CWID")) return IdWordList::Cw;
    return IdWordList::None;
}

}  // namespace qm740
