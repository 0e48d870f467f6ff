#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/Configuration.h"
#include "platform/Dialogs.h"
#include "tables/ListTable.h"

namespace qm740 {

class EditorPresenter;

// Where a field's value and its changed flag live in the model. `index` is
// the element (1-based) of an indexed item; single values ignore it.
using ModelText = std::string& (*)(Configuration&, std::size_t index);
using ModelFlag = bool& (*)(Configuration&, std::size_t index);

// Accessors for a member of the configuration, indexed or single:
// ModelItem<&TimerValues::HangTime1> or ModelItem<&TimerValues::FanTime>.
template <auto Member>
auto& ModelItem(Configuration& config, std::size_t index) {
    auto& item = config.*Member;
    using Item = std::remove_cvref_t<decltype(item)>;
    if constexpr (std::is_same_v<Item, std::string> || std::is_same_v<Item, bool>) {
        (void)index;
        return item;
    } else {
        return item[index];
    }
}

enum class FieldKind {
    Text,       // a text box: the typed text, once its leave check has passed
    Selection,  // a combo box: the chosen entry's code
    Check,      // a check box: "1" ticked, "0" clear
    Option,     // a pair of option buttons: "0" the first, "1" the second (see optionValues)
    Held,       // no control of its own: the window edits it from its own controls through Edit
};

// How a control's value becomes model text.
enum class StoredForm {
    AsTyped,       // the text as it stands
    Trimmed,       // blanks around it removed
    TrimmedUpper,  // blanks removed, upper-cased
    Plain,         // a list code: its number in decimal
    TwoDigits,     // a list code: its number with at least two digits ("05")
    FileText,      // free text as the dat file gives it back (see StableIniValue)
    FileTextUpper, // the same, upper-cased
};

// A text field's check: 0 valid, 8 not; the box shown when it fails.
struct FieldCheck {
    std::function<int(const std::string& value, const EditorPresenter& editor, std::size_t index)> validate;
    std::function<std::string(std::size_t index)> message;
    std::function<std::string(std::size_t index)> title;
    // When set, the box's text instead of `message`: one that names what the
    // value met in the model (the controller's terminator).
    std::function<std::string(const std::string& value, const EditorPresenter& editor, std::size_t index)> textFor;
    explicit operator bool() const { return static_cast<bool>(validate); }
};

// A text box's checks and the forms its value takes on the way to the model.
struct FieldTextRules {
    FieldCheck check;
    std::string emptyBoxValue;  // what an empty box becomes before its check ("" none)
    bool plainDecimalAfterCheck = false;  // store a value that passes as the reader does
    // Load holds the model value in the field's stored form, as a window does
    // whose show writes the model into the box and hears the box's change (an
    // ID box: trimmed and in capitals). A value that this rewrites shows
    // black but differs, so the next Apply stores and flags it.
    bool loadsInStoredForm = false;
    // Apply also checks the element when this field's same element differs
    // (a check that reads that field's value).
    std::string crossCheckWith;
    // Rewrites the value as the focus leaves the box, before its check: the
    // form the dat reader gives it, or a default that depends on the element.
    std::function<std::string(const std::string& value, std::size_t index)> leaveForm;
    // A limit checked at every edit (its box shown at once, the value kept as
    // typed) and again after `check` when the box is left or Apply runs.
    FieldCheck limitCheck;
    // A limit on the characters of the value: an edit then checks only the
    // text it put in, so a character pasted once is said once, not again at
    // every later keystroke while it is still in the box.
    bool limitCheckedOnAddedText = false;
    // Leave checks after `check` and `limitCheck` passed. `warningCheck`
    // failing shows its box but ACCEPTS the value (said once for each value
    // an element takes, so leaving the box again or applying does not repeat
    // it); `afterWarningCheck` then refuses as `check` does.
    FieldCheck warningCheck;
    FieldCheck afterWarningCheck;
    // The text field a list's insertion goes into once this field's box has
    // had the focus (the field's own name for the text box itself, which
    // then means this very field even when others share its name).
    std::string insertionTarget;
};

// What a text box lets the user type or paste.
struct FieldTyping {
    std::size_t maxLength = 16;
    bool digitsOnly = false;
    // The box upper-cases letters as they are typed or pasted, so it shows
    // what the working copy holds (texts the program puts in are upper-cased
    // by the box too).
    bool upperCase = false;
    // Characters a text box refuses when typed or pasted (with a beep), and
    // that an edit never brings into the working copy; with
    // printableAsciiOnly, everything outside " " to "~" too.
    std::string refusedCharacters;
    bool printableAsciiOnly = false;
};

// When a field is disabled (and its edits ignored), and what it shows and
// holds meanwhile.
struct FieldEnableRules {
    // Disabled while the field `by` of the same element holds "0" (or, with
    // byValue, anything but that).
    std::string by;
    std::string byValue;
    // The working value the field takes whenever `by` disables it, by an
    // edit or at Load (a Yaesu model that only a Yaesu radio has); "" keeps
    // the value.
    std::string valueWhileDisabled;
    // Disabled while the model's option fails this test; with
    // blankWhileDisabled its box shows nothing meanwhile (display only: the
    // working copy keeps the model's value).
    bool (*when)(const Configuration&) = nullptr;
    bool blankWhileDisabled = false;
};

// Texts a box shows for "nothing".
struct FieldNoneTexts {
    // A word that stands for "nothing" ("NONE STORED"): entering a box that
    // holds it empties the box (an edit), leaving it empty puts it back.
    std::string placeholder;
    // The placeholder swaps are the window's own, not the user's: entering
    // the box empties it, and a box left blank in any way (another control,
    // another tab page, another window) shows the placeholder again; neither
    // touches the pending-edit code.
    bool quietPlaceholder = false;
    // Text fields: the box shows `text` (which may be empty) for the value
    // `value`, and takes exactly that text, or an empty box, back as `value`
    // (with textOnly, an empty box stays empty for the text rules'
    // emptyBoxValue to fill).
    std::string text;
    std::string value;
    bool textOnly = false;
};

// One control that shows whichever element a selector has chosen.
struct FieldSelector {
    // One control shows the element that the selector `shownBy` (a combo of
    // element numbers, itself no field) has chosen; the control takes the
    // field's name alone. Empty: one control per element.
    std::string shownBy;
    // That one control's name when it is not the field's name: an element
    // of a control array ("Delay1Set(1)", the first tab's box).
    std::string shownControl;
    // Apply and Cancel Changes bring the selector back to element 1 (its
    // first row), as the window's show does; otherwise they keep the
    // element it chose.
    bool firstShownAfterReload = false;
};

// Option pairs: the second button (the field's name is the first) and the
// values of the first and the second button.
struct FieldOptionPair {
    std::string secondName;
    std::string values[2] = {"0", "1"};
};

// One field of an editor window: a control (or a control array, one element
// per index) bound to one model item.
struct EditorField {
    std::string name;  // the control's name; an array element adds "(index)"
    ModelText model = nullptr;
    ModelFlag changed = nullptr;  // several fields may share one flag
    std::size_t count = 0;        // elements 1..count; 0 for a single control
    std::size_t controlOffset = 0;  // element i is control name(i + offset)
    FieldKind kind = FieldKind::Text;
    StoredForm form = StoredForm::Trimmed;
    int pendingCode = 0;  // what an edit sets the pending-edit code to
    FieldTextRules text;
    FieldTyping typing;
    FieldEnableRules enable;
    FieldNoneTexts none;
    FieldSelector selector;
    FieldOptionPair option;
    // Selections: the list the combo holds. A Held field with a list takes
    // only its codes (a group of option buttons the window binds itself).
    std::function<const ListTable&(const Configuration&)> list;
    // Selections: a model value that selects an entry of the list is held
    // as the model gives it ("05" stays "05" though the entry's code is
    // "5"), and choosing that same entry again keeps it so; only another
    // entry changes the value. An Apply with nothing chosen flags nothing.
    bool keepsModelFormOfItsEntry = false;
    // Arrays whose count follows an option: elements 1..elementCount(config)
    // (`count` the most), counted when the editor is made. The others are
    // neither loaded, edited, checked nor copied (the model keeps them), and
    // a window binds no control to them.
    std::size_t (*elementCount)(const Configuration&) = nullptr;
    // A field with no model item of its own (model and changed null) that
    // holds a part of a value another field stores (a frequency's digits,
    // its offset digit): it compares with that part of the model.
    std::string (*modelPart)(const Configuration&, std::size_t index) = nullptr;
    // A Held field whose working value Apply builds from other fields'
    // working values (the parts above) before it copies.
    std::function<std::string(const EditorPresenter& editor, std::size_t index)> composed;
    // Apply: a differing value sets `changed`, and with setsGroupFlag the
    // editor's group flag and DatSaved false; groups run in ascending order,
    // each element by element (all fields of element 1, then of 2 ...).
    bool setsGroupFlag = true;
    bool ProgramState::*groupFlag = nullptr;  // this field's own group flag instead of the editor's
    int applyGroup = 0;
};

// A field bound to `model` and `changed`, with what every editor's field
// builders set; the builders add their kind's own settings to it.
inline EditorField BoundField(std::string name, ModelText model, ModelFlag changed, std::size_t count, FieldKind kind,
                              StoredForm form, int group) {
    EditorField field;
    field.name = std::move(name);
    field.model = model;
    field.changed = changed;
    field.count = count;
    field.kind = kind;
    field.form = form;
    field.applyGroup = group;
    return field;
}

// A rule of an editor's Apply that runs before the fields of `beforeGroup`.
struct ApplyRule {
    int beforeGroup = 0;
    void (*run)(Configuration&) = nullptr;
};

// A check of the working copy as a whole, run by Apply after every field
// check: the box when it fails (shown alone, without the Apply failure box),
// nullopt when it passes; the focus then goes to `focusControl`.
struct CrossCheck {
    std::function<std::optional<MessageBoxRequest>(const EditorPresenter& editor)> check;
    std::string focusControl;
};

// Everything that makes one editor window: its fields, its pending-edit
// code and group flag, its Apply rules and its Cancel Changes question.
struct EditorDefinition {
    std::string windowName;
    int ProgramState::*pendingCode = nullptr;
    bool ProgramState::*groupFlag = nullptr;
    std::vector<EditorField> fields;
    std::vector<ApplyRule> applyRules;
    std::vector<CrossCheck> crossChecks;
    // Checks of the working copy that only warn: run by Apply once the
    // cross-checks passed, their boxes shown while Apply goes on.
    std::vector<std::function<std::optional<MessageBoxRequest>(const EditorPresenter& editor)>> applyWarnings;
    std::string cancelSentence;  // "This will cancel all ..."
    std::string cancelTitle;     // "... CANCEL CHANGES"
};

// The control name of element `index` of a field ("HangTimer1(2)", "FanTimer").
std::string ControlName(std::string_view name, std::size_t count, std::size_t index, std::size_t offset = 0);

}  // namespace qm740
