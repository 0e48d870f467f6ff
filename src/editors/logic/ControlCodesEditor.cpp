/*
 * Builds the definition of one settings editor and gives its window the helpers for the toll
 * restriction list and the macro subset. Small builder functions turn a model text and its change
 * flag into an EditorField, and BuildSpecialCodesEditor collects these in groups 1 to 4, then adds
 * a cross check between the halves of the subset and a rule that runs on Apply. The toll and
 * subset helpers change nothing but the presenter's working copy, through Edit, and read it back
 * through Working. They find their fields by name, so the presenter passed in has to be one that
 * runs this definition.
 */
#include "editors/logic/ControlCodesEditor.h"

#include <algorithm>

#include "editors/FieldChecks.h"
#include "model/IniValueText.h"
#include "tables/ControlCharacters.h"
#include "tables/MacroNumbers.h"
#include "tables/PortChoices.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

using A = AccessAutopatchValues;

// The three list functions share one signature so that Choice can take any of them as a plain
// function pointer. The port lists ignore the configuration; the macro list depends on whether the
// external EEPROM is fitted.
const ListTable& RegeneratePorts(const Configuration&) { return PortChoiceList(kPortChoicesNone99); }
const ListTable& PatchPorts(const Configuration&) { return PortChoiceList(kPortChoicesNoneZero); }
const ListTable& SpeechMacros(const Configuration& config) { return MacroNumbersWithNone(config.HasEEPROM); }

bool HasAutopatch(const Configuration& config) { return config.HasAP1; }

// The items' own flags say what changed; only the autodial memories and the
// toll restrictions also set the autopatch group flag.
EditorField Own(EditorField field) {
    // The autodial and toll fields are built from BoundField without passing through here, and so
    // keep the group flag setting that BoundField gave them.
    field.setsGroupFlag = false;
    return field;
}

// The common base of the boxes that hold digits. A count of 0 means a single item, addressed with
// index 0; a row of items passes its length, as the regenerate prefixes do with kPortCount.
EditorField DigitBox(std::string name, ModelText model, ModelFlag changed, std::size_t count, int code,
                     FieldCheck check, int group) {
    EditorField field =
        BoundField(std::move(name), model, changed, count, FieldKind::Text, StoredForm::TrimmedUpper, group);
    field.pendingCode = code;
    field.text.check = std::move(check);
    return Own(std::move(field));
}

// Adds the autopatch condition to a single-item DigitBox in group 4. The four prefixes, the answer
// code, the rings and the time-out all come through here, so a change to the disabled look reaches
// all seven.
EditorField AutopatchBox(std::string name, ModelText model, ModelFlag changed, int code, FieldCheck check) {
    EditorField field = DigitBox(std::move(name), model, changed, 0, code, std::move(check), 4);
    field.enable.when = HasAutopatch;
    field.enable.blankWhileDisabled = true;
    return field;
}

// The four autopatch prefixes share these limits and this message, so a limit changed here changes
// for all of them.
EditorField AutopatchPrefix(std::string name, ModelText model, ModelFlag changed, int code) {
    return AutopatchBox(std::move(name), model, changed, code,
                        DigitStringCheck(1, 5, "Autopatch: Prefix invalid.  Must be between ",
                                         FixedText("Autopatch Prefix")));
}

// Rings and time-out take digits only ("NONE" would reach the controller as
// it stands) and are held as plain numbers, as the reader holds them.
EditorField AutopatchNumber(std::string name, ModelText model, ModelFlag changed, int code, std::int32_t maximum,
                            std::string messageHead, std::string title) {
    EditorField field = AutopatchBox(std::move(name), model, changed, code,
                                     StrictRangeCheck(1, maximum, std::move(messageHead), FixedText(std::move(title))));
    // Replaces the TrimmedUpper form that DigitBox has just set, so it has to follow the
    // AutopatchBox call. Digits have no capitals, and trimming is enough.
    field.form = StoredForm::Trimmed;
    field.text.plainDecimalAfterCheck = true;
    return field;
}

// "0" stands for no prefix: the box shows "NONE" for it and takes "NONE" or
// an empty box back as "0".
EditorField OptionalPrefix(std::string name, ModelText model, ModelFlag changed, int code, std::int16_t longest,
                           std::string messageHead, std::string title) {
    // The stock digit check is kept for its message and title, and only its validate function is
    // wrapped. That function is copied into digits before check.validate is overwritten, because
    // the new one still has to call the old one.
    FieldCheck check = DigitStringCheck(1, longest, std::move(messageHead), FixedText(std::move(title)));
    auto digits = check.validate;
    check.validate = [digits](const std::string& value, const EditorPresenter& editor, std::size_t index) {
        // Just the exact text "0" skips the digit check; "00" or "12" still goes through it.
        return value == "0" ? kValid : digits(value, editor, index);
    };
    EditorField field = DigitBox(std::move(name), model, changed, 0, code, std::move(check), 4);
    field.none.text = "NONE";
    field.none.value = "0";
    return field;
}

// The list is stored as a function and not as a table, because its content can depend on the
// options of the configuration, as SpeechMacros does.
EditorField Choice(std::string name, ModelText model, ModelFlag changed, std::size_t count, StoredForm form,
                   const ListTable& (*list)(const Configuration&), int group) {
    EditorField field = BoundField(std::move(name), model, changed, count, FieldKind::Selection, form, group);
    field.list = list;
    return Own(std::move(field));
}

EditorField CheckBox(std::string name, ModelText model, ModelFlag changed) {
    return Own(BoundField(std::move(name), model, changed, 0, FieldKind::Check, StoredForm::AsTyped, 4));
}

// Two option buttons share one model text. The value at position 0 belongs to the first name and
// the value at position 1 to the second: CompassSet stands for "1" and DegreesSet for "0".
EditorField OptionPair(std::string first, std::string second, ModelText model, ModelFlag changed,
                       const char* firstValue, const char* secondValue) {
    EditorField field = Own(BoundField(std::move(first), model, changed, 0, FieldKind::Option, StoredForm::AsTyped, 4));
    field.option.secondName = std::move(second);
    field.option.values[0] = firstValue;
    field.option.values[1] = secondValue;
    return field;
}

// For values that have no box of their own in the table. The window's code changes them through
// functions such as ChooseMacroSubsetStart.
EditorField Held(std::string name, ModelText model, ModelFlag changed, std::size_t count, StoredForm form, int group) {
    return Own(BoundField(std::move(name), model, changed, count, FieldKind::Held, form, group));
}

// Both ends must be macros the controller has: without the external EEPROM
// the file's reader would cut a subset reaching past 90 back to 90.
std::optional<MessageBoxRequest> MacroSubsetRefusal(const EditorPresenter& editor) {
    const std::string& subset = editor.Working(kMacroSubsetField, 0);
    const auto highest = static_cast<std::int16_t>(HighestMacroNumber(editor.Config().HasEEPROM));
    // The range check has to come first: substr(3) throws on a text shorter than three characters,
    // and the && keeps it from running on a text the range check turned down. For "010090" the
    // part tested against the highest number is "090". The start needs no such test, since it may
    // not be greater than the end. IsInvalidNumber answers kValid for a good number, whatever its
    // name suggests.
    if (ValidateMacroRange(subset) == kValid && IsInvalidNumber(subset.substr(3), 1, highest) == kValid)
        return std::nullopt;
    return MessageBoxRequest{
        "Start and End must be valid macro numbers and Start must be less than or equal to End", "Macro Subset",
        MessageButtons::Ok, MessageIcon::Exclamation, std::nullopt};
}

// An Apply leaves the file unsaved whenever one of these flags is set, also
// by an earlier Apply whose items have not gone out yet.
void MarkUnsavedWhileFlagged(Configuration& c) {
    // The autodial memories and toll restrictions have no term of their own here; they count
    // through AutopatchModified, the group flag. An item added to group 4 needs its own flag in
    // this list, because Own keeps it from setting the group flag.
    const bool flagged = c.APHangUpPrefixChanged || c.APOffHookPrefixChanged || c.APAutoDialPrefixChanged ||
                         c.APTimerExtendPrefixChanged || c.AnswerCodeChanged || c.RingNumberChanged ||
                         c.APTimeOutChanged || c.EnablePatchChanged || c.PatchMuteChanged ||
                         c.DTMFTestPrefixChanged || c.PreAccessPrefixChanged || c.PreProgramPrefixChanged ||
                         c.MacroSubsetChanged || c.MacroSubsetEnableChanged || c.DTMFMuteDigitSelectChanged ||
                         c.WindDirectionSelectChanged || c.ISDSelectChanged || c.DR1SelectChanged ||
                         c.VoiceResponseChanged || c.AutopatchModified || c.DTMFRegenChanged[1] ||
                         c.DTMFRegenChanged[2] || c.DTMFRegenChanged[3];
    // The rule only clears DatSaved. With no flag set it leaves the value alone, so an Apply
    // without changes does not make an unsaved file look saved.
    if (flagged) c.DatSaved = false;
}

// Has to stay above the highest group number in use, which is 4, for the rule to come after all
// groups.
constexpr int kAfterEveryGroup = 99;

constexpr const char* kControlCharacterReason =
    "Line breaks, tabs and other control characters cannot be stored in the dat file or sent to the controller";

// A function and not a constant, because the autodial field needs the same check twice, once as
// its normal check and once as its limit check. The verdict depends on the text alone, not on the
// slot or the configuration.
FieldCheck AutoDialCharacters() {
    return FieldCheck{[](const std::string& value, const EditorPresenter&, std::size_t) {
                          return HoldsControlCharacter(value) ? kInvalid : kValid;
                      },
                      FixedText(std::string("Phone Number invalid.  ") + kControlCharacterReason),
                      NumberedTitle("AutoDial Slot ")};
}

// Fields that need extra settings are held in a local until these are complete and are then moved
// into the table. The pending code and the group flag are given as pointers to members, so the
// definition refers to no particular configuration and one copy can serve them all.
EditorDefinition BuildSpecialCodesEditor() {
    EditorDefinition d;
    d.windowName = "SpecialCodes";
    d.pendingCode = &ProgramState::SpecialCodesPending;
    d.groupFlag = &ProgramState::AutopatchModified;
    d.cancelSentence =
        "This will cancel all Special Codes/Autopatch changes made since your last Special Codes/Autopatch 'Apply' "
        "or Special Codes/Autopatch 'Cancel Changes'";
    d.cancelTitle = "SPECIAL CODES/AUTOPATCH CANCEL CHANGES";
    auto& f = d.fields;

    // Group 1: the autodial memories, one box showing the chosen slot.
    EditorField autoDial = BoundField("AutoDialNumberSet", ModelItem<&A::AutoDial>, ModelItem<&A::AutoDialChanged>,
                                      kAutoDialCount, FieldKind::Text, StoredForm::FileTextUpper, 1);
    autoDial.selector.shownBy = "AutoDialSlotSet";
    autoDial.selector.firstShownAfterReload = true;
    autoDial.enable.when = HasAutopatch;
    autoDial.typing.maxLength = kFreeTextLength;
    // Said at once when pasted (once for that paste), and again when the box
    // is left or applied.
    autoDial.text.check = AutoDialCharacters();
    autoDial.text.limitCheck = AutoDialCharacters();
    autoDial.text.limitCheckedOnAddedText = true;
    f.push_back(std::move(autoDial));

    // Group 2: the toll restrictions, edited through the list.
    EditorField toll = BoundField(kTollRestrictField, ModelItem<&A::TollRestrict>, ModelItem<&A::TollRestrictChanged>,
                                  kTollRestrictCount, FieldKind::Held, StoredForm::FileText, 2);
    toll.typing.refusedCharacters = kTollRefusedCharacters;
    toll.typing.maxLength = kFreeTextLength;
    f.push_back(std::move(toll));

    // Group 3: the regenerate rows; one flag covers the three values of a row.
    f.push_back(DigitBox("DTMFRegenPrefixSet", ModelItem<&A::DTMFRegenPrefix>, ModelItem<&A::DTMFRegenChanged>,
                         kPortCount, 4,
                         DigitStringCheck(1, 6, "User DTMF Regenerate: User DTMF Prefix invalid.  Must be between ",
                                          FixedText("User DTMF Prefix")),
                         3));
    f.push_back(Choice("DTMFPortSet", ModelItem<&A::DTMFPort>, ModelItem<&A::DTMFRegenChanged>, kPortCount,
                       StoredForm::Plain, RegeneratePorts, 3));
    f.push_back(Choice("DTMFSpeechSet", ModelItem<&A::DTMFSpeech>, ModelItem<&A::DTMFRegenChanged>, kPortCount,
                       StoredForm::TwoDigits, SpeechMacros, 3));

    // Group 4: everything else, each item with its own flag.
    f.push_back(AutopatchPrefix("APHangUpPrefixSet", ModelItem<&A::APHangUpPrefix>,
                                ModelItem<&A::APHangUpPrefixChanged>, 5));
    f.push_back(AutopatchPrefix("APOffHookPrefixSet", ModelItem<&A::APOffHookPrefix>,
                                ModelItem<&A::APOffHookPrefixChanged>, 51));
    f.push_back(AutopatchPrefix("APAutoDialPrefixSet", ModelItem<&A::APAutoDialPrefix>,
                                ModelItem<&A::APAutoDialPrefixChanged>, 52));
    f.push_back(AutopatchPrefix("APTimerExtendPrefixSet", ModelItem<&A::APTimerExtendPrefix>,
                                ModelItem<&A::APTimerExtendPrefixChanged>, 53));
    f.push_back(AutopatchBox("AnswerCodeSet", ModelItem<&A::AnswerCode>, ModelItem<&A::AnswerCodeChanged>, 6,
                             DigitStringCheck(1, 15, "Autopatch: Answer Code invalid.  Must be between ",
                                              FixedText("Answer Code"))));
    f.push_back(AutopatchNumber("RingNumberSet", ModelItem<&A::RingNumber>, ModelItem<&A::RingNumberChanged>, 7, 8,
                                "Autopatch: Number Of Rings To Answer invalid.  Must be between ", "Ring Numbers"));
    // 32767 is the largest signed 16-bit number.
    f.push_back(AutopatchNumber("APTimeOutSet", ModelItem<&A::APTimeOut>, ModelItem<&A::APTimeOutChanged>, 8, 32767,
                                "Autopatch: Timeout invalid.  Must be between ", "AP Timeout"));
    EditorField enablePatch = Choice("EnablePatchSet", ModelItem<&A::EnablePatch>, ModelItem<&A::EnablePatchChanged>,
                                     0, StoredForm::Plain, PatchPorts, 4);
    // Choice sets no enable condition, so the autopatch condition is added here, and again for the
    // mute box below.
    enablePatch.enable.when = HasAutopatch;
    f.push_back(std::move(enablePatch));
    EditorField patchMute = CheckBox("PatchMuteSet", ModelItem<&A::PatchMute>, ModelItem<&A::PatchMuteChanged>);
    patchMute.enable.when = HasAutopatch;
    f.push_back(std::move(patchMute));
    // Built with DigitBox and not AutopatchBox: the pad test prefix does not depend on the
    // autopatch option and gets no enable condition.
    f.push_back(DigitBox("DTMFTestPrefixSet", ModelItem<&A::DTMFTestPrefix>, ModelItem<&A::DTMFTestPrefixChanged>, 0,
                         9,
                         DigitStringCheck(1, 5, "DTMF Pad Test: Prefix invalid.  Must be between ",
                                          FixedText("DTMF Pad Test")),
                         4));
    f.push_back(OptionalPrefix("PreAccessSet", ModelItem<&A::PreAccessPrefix>, ModelItem<&A::PreAccessPrefixChanged>,
                               10, 3, "Pre Access Code invalid.  Must be between ", "Pre Access Code"));
    f.push_back(OptionalPrefix("PreProgramSet", ModelItem<&A::PreProgramPrefix>,
                               ModelItem<&A::PreProgramPrefixChanged>, 11, 4,
                               "Pre Program Prefix invalid.  Must be between ", "Pre Program Prefix"));
    // The subset is one text of six digits, the start followed by the end: "010090" runs from
    // macro 10 to macro 90. It is kept as it stands because the leading zeros are part of the
    // layout that Half cuts apart.
    f.push_back(Held(kMacroSubsetField, ModelItem<&A::MacroSubset>, ModelItem<&A::MacroSubsetChanged>, 0,
                     StoredForm::AsTyped, 4));
    f.push_back(CheckBox("MacroSubsetEnable", ModelItem<&A::MacroSubsetEnable>, ModelItem<&A::MacroSubsetEnableChanged>));
    f.push_back(OptionPair("FirstDigitSet", "SecondDigitSet", ModelItem<&A::DTMFMuteDigitSelect>,
                           ModelItem<&A::DTMFMuteDigitSelectChanged>, "1", "2"));
    f.push_back(OptionPair("CompassSet", "DegreesSet", ModelItem<&A::WindDirectionSelect>,
                           ModelItem<&A::WindDirectionSelectChanged>, "1", "0"));
    f.push_back(CheckBox("DR1ModeSelect", ModelItem<&A::DR1Select>, ModelItem<&A::DR1SelectChanged>));
    f.push_back(CheckBox("VoiceResponseSet", ModelItem<&A::VoiceResponse>, ModelItem<&A::VoiceResponseChanged>));

    // Choosing a start or an end does not compare the two, so a working subset such as "050010"
    // can exist while the user is still choosing. This check is where such a pair is refused.
    d.crossChecks.push_back({MacroSubsetRefusal, "cboMacroSubsetStart"});
    d.applyRules.push_back({kAfterEveryGroup, MarkUnsavedWhileFlagged});
    return d;
}

// The name must be a field of the presenter's definition, because the result of FindField is
// dereferenced without a test. Both callers' names are the constants used to build the table.
std::size_t FieldIndex(const EditorPresenter& editor, const char* name) { return *editor.FindField(name); }

// Pads with zeros and never cuts: 7 gives "007", 45 gives "045", and 1900 would stay "1900". The
// number must not be negative, or the zeros would land before the minus sign.
std::string ThreeDigits(int number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits;
}

// From "010090" the start is "010" and the end is "090". A text of three characters or fewer has
// no separate end and serves as both halves, and an empty one gives two empty halves. So choosing
// start 5 on an empty subset makes "005", which then shows as the end too until an end is chosen.
std::string Half(const std::string& subset, bool start) {
    if (start) return subset.substr(0, std::min<std::size_t>(3, subset.size()));
    return subset.size() > 3 ? subset.substr(subset.size() - 3) : subset;
}

// Strips blanks only, so a lone tab is left standing and TollAdd can answer it with a box. The
// early return is needed because substr throws when it is given npos as its start.
std::string TrimmedBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const EditorDefinition& SpecialCodesEditor() {
    static const EditorDefinition definition = BuildSpecialCodesEditor();
    return definition;
}

std::string TollRestrictLine(std::size_t slot, const std::string& text) {
    return ThreeDigits(static_cast<int>(slot)) + " | " + text;
}

// The tests run from silent to spoken. A missing option or a blank entry returns an empty outcome
// (slot 0 and no box), a control character returns a box, an entry that would be stored as nothing
// is silent again, and only then is a free slot looked for.
TollAddOutcome TollAdd(EditorPresenter& editor, const std::string& entry) {
    if (!editor.Config().HasAP1 || TrimmedBlanks(entry).empty()) return {};
    const std::size_t field = FieldIndex(editor, kTollRestrictField);
    // Looks at the entry as typed, ahead of the stored-form test below, so that the user is told
    // about a control character and the entry does not just vanish.
    if (HoldsControlCharacter(entry)) {
        TollAddOutcome refused;
        refused.box = MessageBoxRequest{std::string("Toll restriction invalid.  ") + kControlCharacterReason +
                                            "\r\n\r\nToll restriction was NOT added",
                                        "Toll Restrict", MessageButtons::Ok, MessageIcon::Exclamation, std::nullopt};
        return refused;
    }
    std::string kept;
    // Works out what is left without the vertical bar, in order to judge the entry. Without this
    // an entry of bars alone could be reported as added while its slot stayed empty.
    for (char c : entry)
        if (c != '|') kept += c;
    if (StableIniValue(kept).empty()) return {};
    // Slots count from 1, which leaves 0 free to mean that nothing was added. An empty working
    // text marks a free slot, so gaps are filled first: with slots 1 to 7 taken and 3 deleted, the
    // next entry goes into 3.
    for (std::size_t slot = 1; slot <= kTollRestrictCount; ++slot) {
        if (!editor.Working({field, slot}).empty()) continue;
        editor.Edit({field, slot}, entry);
        // The text is read back from the working copy and not taken from entry, because Edit may
        // have changed it on its way into the stored form. The list line has to show what is
        // really held.
        return {slot, editor.Working({field, slot}), std::nullopt};
    }
    TollAddOutcome full;
    full.box = MessageBoxRequest{"You have used all " + std::to_string(kTollRestrictCount) +
                                     " of your Toll Restrictions (Blacklist).  You cannot enter additional "
                                     "restrictions until you delete one or more existing restrictions\r\n\r\n"
                                     "Toll restriction was NOT added",
                                 "Toll Restrict", MessageButtons::Ok, MessageIcon::Exclamation, std::nullopt};
    return full;
}

// Empties the slot in place and moves no later entry up, so the slot numbers on the other lines of
// the list stay right. A slot outside 1 to kTollRestrictCount is ignored.
void TollDelete(EditorPresenter& editor, std::size_t slot) {
    if (slot < 1 || slot > kTollRestrictCount) return;
    editor.Edit({FieldIndex(editor, kTollRestrictField), slot}, "");
}

MessageBoxRequest NothingSelectedForDeleteBox() {
    return {"Nothing was selected for delete", "Toll Restrict", MessageButtons::Ok, MessageIcon::Exclamation,
            std::nullopt};
}

std::string MacroSubsetStart(const EditorPresenter& editor) {
    return Half(editor.Working(kMacroSubsetField, 0), true);
}

std::string MacroSubsetEnd(const EditorPresenter& editor) { return Half(editor.Working(kMacroSubsetField, 0), false); }

void ChooseMacroSubsetStart(EditorPresenter& editor, int macro) {
    // Numbers that do not fit three digits are ignored, since a longer or shorter half would shift
    // the place where Half cuts. Whether the macro exists in this controller is left to
    // MacroSubsetRefusal.
    if (macro < 1 || macro > 999) return;
    // The other half is read from the working copy, so an end chosen earlier but not yet applied
    // is kept: "010090" with start 20 becomes "020090".
    editor.Edit({FieldIndex(editor, kMacroSubsetField), 0}, ThreeDigits(macro) + MacroSubsetEnd(editor));
}

void ChooseMacroSubsetEnd(EditorPresenter& editor, int macro) {
    if (macro < 1 || macro > 999) return;
    editor.Edit({FieldIndex(editor, kMacroSubsetField), 0}, MacroSubsetStart(editor) + ThreeDigits(macro));
}

// Compares the halves one at a time, so that a change to one does not mark the other. With
// "010090" in the model and "010045" in the working copy, only the end differs.
bool MacroSubsetStartDiffers(const EditorPresenter& editor) {
    return MacroSubsetStart(editor) != Half(editor.Config().MacroSubset, true);
}

bool MacroSubsetEndDiffers(const EditorPresenter& editor) {
    return MacroSubsetEnd(editor) != Half(editor.Config().MacroSubset, false);
}

}  // namespace qm740
