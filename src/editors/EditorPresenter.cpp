/*
 * Keeps a text copy of every field element an editor window edits, apart from the configuration
 * until Apply writes it back. Load must run before the other calls that use values: it fills
 * `working_` from the model and gives `warnedValue_` its rows. Edit then puts control values
 * through Stored into the working copy, and Leave rewrites and checks one box. Apply runs the same
 * leave check over the changed text fields, then the cross-checks, copies group by group and loads
 * again. The pending-edit code lives in the configuration itself, so Edit and Load change it there
 * at once.
 */
#include "editors/EditorPresenter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "model/IniValueText.h"
#include "model/LeadingNumber.h"
#include "model/sections/DatNumberText.h"
#include "tables/ControlCharacters.h"

namespace qm740 {

// The number in brackets is the element's index moved by the offset: index 1 with offset 9 gives
// "(10)". A count of 0 means a single control, whose name stays bare whatever index and offset
// say.
std::string ControlName(std::string_view name, std::size_t count, std::size_t index, std::size_t offset) {
    std::string control(name);
    if (count > 0) control += "(" + std::to_string(index + offset) + ")";
    return control;
}

namespace {

// Strips spaces only; tabs and other white space stay. A text of nothing but spaces returns early,
// since `substr` would throw on a start of `npos`.
std::string TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A free text as the model keeps it, in a form that saves and loads back
// unchanged. One the file cannot hold is kept as typed where the field's
// check will refuse it: turning its line breaks into blanks would change it
// behind the user's back. A field with no check of its own (its entries come
// through a road that refused them already) drops such characters rather
// than write a file that will not load.
std::string StoredFreeText(const EditorField& field, const std::string& text) {
    if (!HoldsControlCharacter(text)) return StableIniValue(text);
    return field.text.check ? text : StableIniValue(WithoutControlCharacters(text));
}

// In UTF-8 each byte after a character's first has the top bits 10, so 0xA9 is a continuation and
// 0xC3 is not.
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The text an edit of `before` into `after` put in: what lies between the
// longest start and end the two share, widened to whole UTF-8 characters.
// An edit that only took text away from the end (Backspace on the last
// character) shares all of `after` as its start: nothing was put in, and
// there is no character at `start` to widen to.
std::string_view AddedByEdit(std::string_view before, std::string_view after) {
    // Inserting X into "abc" to make "abXc" stops `start` at 2; the shared "c" then moves `end`
    // from 4 to 3, which leaves "X".
    std::size_t start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start]) ++start;
    std::size_t end = after.size();
    // Both bounds keep the shared end from reaching back into the shared start. For "aa" to "aaa",
    // `start` is 2 and `kept` is 2, so the loop does not run and the added "a" is found; without
    // the bound on `kept` the result would be empty.
    for (std::size_t kept = before.size(); end > start && kept > start && before[kept - 1] == after[end - 1]; --kept)
        --end;
    while (start > 0 && start < after.size() && IsUtf8Continuation(after[start])) --start;
    while (end < after.size() && IsUtf8Continuation(after[end])) ++end;
    // The view points into `after`, so the caller copies it before that text changes. Widening
    // matters when only a later byte differs: C3 A9 turned into C3 A8 gives both bytes, not a lone
    // A8.
    return after.substr(start, end - start);
}

}  // namespace

// Both arguments are held by reference and must outlive the presenter. The working texts are empty
// until Load.
EditorPresenter::EditorPresenter(const EditorDefinition& definition, Configuration& config)
    : definition_(definition), config_(config) {
    const auto& fields = definition_.fields;
    working_.resize(fields.size());
    enabledBy_.resize(fields.size());
    crossChecked_.resize(fields.size());
    warnedValue_.resize(fields.size());
    shownElement_.assign(fields.size(), 1);
    elementCount_.resize(fields.size());
    for (std::size_t f = 0; f < fields.size(); ++f) {
        // A single control has count 0 but still needs one slot to hold its value.
        working_[f].resize(std::max<std::size_t>(fields[f].count, 1));
        // The reach is asked for once, here, and a later change of the option does not move it.
        // The cap at `count` keeps every element inside the field's row: a count of 10 and an
        // answer of 12 give 10.
        elementCount_[f] = fields[f].elementCount ? std::min(fields[f].count, fields[f].elementCount(config_))
                                                  : fields[f].count;
        // Names are resolved to positions once. A name that matches no field leaves the entry
        // empty, and IsEnabled then puts no such condition on the field.
        if (!fields[f].enable.by.empty()) enabledBy_[f] = FindField(fields[f].enable.by);
        if (!fields[f].text.crossCheckWith.empty()) crossChecked_[f] = FindField(fields[f].text.crossCheckWith);
        applyGroups_.push_back(fields[f].applyGroup);
    }
    // A rule's group is listed even if no field belongs to it, so the rule still runs.
    for (const ApplyRule& rule : definition_.applyRules) applyGroups_.push_back(rule.beforeGroup);
    // Sorting sets the order in which Apply handles the groups, and `unique` drops only
    // neighbouring duplicates: 2, 0, 2 and a rule's 1 become 0, 1, 2.
    std::sort(applyGroups_.begin(), applyGroups_.end());
    applyGroups_.erase(std::unique(applyGroups_.begin(), applyGroups_.end()), applyGroups_.end());
}

// The match is exact, and the first field in definition order wins if two share a name.
std::optional<std::size_t> EditorPresenter::FindField(std::string_view name) const {
    for (std::size_t f = 0; f < definition_.fields.size(); ++f)
        if (definition_.fields[f].name == name) return f;
    return std::nullopt;
}

// Array elements count from 1. A reach of 0 gives an empty list, so loops over it pass the field
// by.
std::vector<std::size_t> EditorPresenter::Elements(std::size_t field) const {
    if (Field(field).count == 0) return {0};
    const std::size_t count = elementCount_.at(field);
    std::vector<std::size_t> elements(count);
    for (std::size_t i = 0; i < count; ++i) elements[i] = i + 1;
    return elements;
}

// Turns an element index into a position in the field's row: element 3 of an array sits at 2. The
// limit is the full `count`, not the reach, so an element beyond the reach can be addressed
// although Load does not fill it.
std::size_t EditorPresenter::Slot(FieldRef at) const {
    const std::size_t count = Field(at.field).count;
    if (count == 0) {
        if (at.index != 0) throw std::out_of_range("single field given an index");
        return 0;
    }
    if (at.index < 1 || at.index > count) throw std::out_of_range("field element outside 1.." + std::to_string(count));
    return at.index - 1;
}

// The result refers to the live slot and follows later edits; a caller that needs the old text
// must copy it, as Edit does with `before`.
const std::string& EditorPresenter::Working(FieldRef at) const { return working_.at(at.field).at(Slot(at)); }

// An unknown name throws `invalid_argument`, while a wrong index throws `out_of_range` from Slot.
const std::string& EditorPresenter::Working(std::string_view name, std::size_t index) const {
    const auto field = FindField(name);
    if (!field) throw std::invalid_argument("no field " + std::string(name));
    return Working({*field, index});
}

// `modelPart` wins over `model` when a field has both. A single field is asked for index 0
// whatever the caller passed.
std::string EditorPresenter::ModelValue(FieldRef at) const {
    const EditorField& field = Field(at.field);
    const std::size_t index = field.count == 0 ? 0 : at.index;
    return field.modelPart ? field.modelPart(config_, index) : field.model(config_, index);
}

// Index 0 of an array is out of reach too, so Edit and LeaveCheck can turn such a reference away
// before Slot would throw.
bool EditorPresenter::InReach(FieldRef at) const {
    return Field(at.field).count == 0 || (at.index >= 1 && at.index <= elementCount_.at(at.field));
}

// Runs once through the fields in definition order, so a value settled here already counts for
// fields further down that depend on it. A field without a resolved `enable.by` is left alone,
// even if its `enable.when` test fails.
void EditorPresenter::SettleDisabled() {
    for (std::size_t f = 0; f < definition_.fields.size(); ++f) {
        if (Field(f).enable.valueWhileDisabled.empty() || !enabledBy_[f]) continue;
        for (std::size_t index : Elements(f))
            if (!IsEnabled({f, index})) WorkingSlot({f, index}) = Field(f).enable.valueWhileDisabled;
    }
}

// Compares the texts exactly, not the numbers: a working "05" differs from a model "5".
bool EditorPresenter::Differs(FieldRef at) const {
    const EditorField& field = Field(at.field);
    if (field.modelPart) return Working(at) != ModelValue(at);
    return Working(at) != field.model(config_, field.count == 0 ? 0 : at.index);
}

// The enabling field is read from the working copy, so ticking a box takes effect before Apply;
// `enable.when` looks at the configuration instead.
bool EditorPresenter::IsEnabled(FieldRef at) const {
    if (Field(at.field).enable.when && !Field(at.field).enable.when(config_)) return false;
    const auto& source = enabledBy_.at(at.field);
    if (!source) return true;
    // An array field follows the element of the same index in its source, while a single source
    // governs all its elements.
    const std::size_t index = Field(*source).count == 0 ? 0 : at.index;
    // Without a `byValue`, anything but "0" enables, an empty text included; with one, only that
    // exact text does.
    const std::string& enabling = Field(at.field).enable.byValue;
    return enabling.empty() ? Working({*source, index}) != "0" : Working({*source, index}) == enabling;
}

// Changes only what is displayed; the working value stays. Stored does the reverse for the none
// text when it is typed.
std::string EditorPresenter::Shown(FieldRef at) const {
    const EditorField& field = Field(at.field);
    if (field.enable.blankWhileDisabled && !IsEnabled(at)) return {};
    const std::string& value = Working(at);
    if (!field.none.value.empty() && value == field.none.value) return field.none.text;
    return value;
}

void EditorPresenter::ShowElement(std::size_t field, std::size_t index) {
    // A selector chooses the element of every field it drives.
    const std::string& selector = Field(field).selector.shownBy;
    // Without a selector only the field itself changes. A driven field that is too short keeps its
    // element: index 5 moves a field of 6 but not one of 4.
    for (std::size_t f = 0; f < FieldCount(); ++f) {
        if (f != field && (selector.empty() || Field(f).selector.shownBy != selector)) continue;
        const std::size_t count = Field(f).count;
        if (count > 0 && index >= 1 && index <= count) shownElement_.at(f) = index;
    }
}

int EditorPresenter::SelectedRow(FieldRef at) const { return RowOf(Field(at.field), Working(at)); }

int EditorPresenter::RowOf(const EditorField& field, const std::string& value) const {
    if (field.kind != FieldKind::Selection || !field.list) return -1;
    // The combo selects by the value's number ("05" and "5" both select 5);
    // a value that is no number ("NONE") selects nothing rather than the
    // entry of 0.
    const auto first = value.find_first_not_of(' ');
    // After leading blanks the value must start with a digit, so "-5" and ".5" select nothing.
    if (first == std::string::npos || value[first] < '0' || value[first] > '9') return -1;
    const double number = LeadingNumber(value);
    // A fraction matches no row, and the size limit keeps the conversion to `long long` defined.
    // Going through an integer gives the list "5" to look up, where a `double` would print as
    // "5.000000".
    if (number != std::floor(number) || std::fabs(number) > 1e9) return -1;
    return field.list(config_).IndexOfNumber(std::to_string(static_cast<long long>(number)));
}
// The entry's code passes through Stored, so a picked value obeys the same form as a typed one.
// Load calls this only for rows above 0; a negative row would turn into a huge index in the cast.
std::string EditorPresenter::ListForm(const EditorField& field, int row) const {
    const std::string& code = field.list(config_).Row(static_cast<std::size_t>(row)).code;
    return Stored(field, code);
}

// The order counts: refused characters go first, then the none value is recognised, and only what
// is left gets the field's form.
std::string EditorPresenter::Stored(const EditorField& field, const std::string& typed) const {
    std::string controlValue;
    controlValue.reserve(typed.size());
    for (char c : typed) {
        const auto u = static_cast<unsigned char>(c);
        // Works byte by byte, so a character of several UTF-8 bytes disappears whole.
        if (field.typing.printableAsciiOnly && (u < 0x20 || u > 0x7E)) continue;
        if (field.typing.refusedCharacters.find(c) != std::string::npos) continue;
        controlValue += c;
    }
    // This compares before any trimming or upper-casing, so the none text must match exactly, and
    // a box of blanks does not count as empty here. With a none text "None" for the value "0",
    // "None" stores "0" while "none" goes on to the form.
    if (!field.none.value.empty() && ((!field.none.text.empty() && controlValue == field.none.text) ||
                                     (controlValue.empty() && !field.none.textOnly)))
        return field.none.value;
    switch (field.form) {
        case StoredForm::AsTyped: return controlValue;
        case StoredForm::Trimmed: return TrimBlanks(controlValue);
        case StoredForm::TrimmedUpper: {
            std::string text = TrimBlanks(controlValue);
            // The `unsigned char` parameter is needed because `toupper` is undefined for negative
            // values.
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            return text;
        }
        case StoredForm::Plain: return PlainNumberText(controlValue);
        case StoredForm::TwoDigits: return TwoDigitNumberText(controlValue);
        case StoredForm::FileText: return StoredFreeText(field, controlValue);
        case StoredForm::FileTextUpper: {
            std::string text = StoredFreeText(field, controlValue);
            // Only a to z are raised, independent of the locale, which leaves the bytes of UTF-8
            // characters intact.
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c); });
            return text;
        }
    }
    return controlValue;
}

void EditorPresenter::Load() {
    for (std::size_t f = 0; f < definition_.fields.size(); ++f) {
        const EditorField& field = definition_.fields[f];
        for (std::size_t index : Elements(f)) {
            const FieldRef at{f, index};
            // The slot is filled first because SelectedRow below reads the working value.
            WorkingSlot(at) = field.text.loadsInStoredForm ? Stored(field, ModelValue(at)) : ModelValue(at);
            // Showing a list value selects its entry, and the selection is
            // what the window holds from then on.
            if (field.kind == FieldKind::Selection && !field.keepsModelFormOfItsEntry) {
                const int row = SelectedRow(at);
                if (row > 0) WorkingSlot(at) = ListForm(field, row);
            }
        }
    }
    lastEdited_.reset();
    warning_.reset();
    // Forgets which values were already warned about, so the same value warns again after a Load.
    for (std::size_t f = 0; f < definition_.fields.size(); ++f)
        warnedValue_[f].assign(working_[f].size(), std::nullopt);
    shownElement_.assign(definition_.fields.size(), 1);
    insertionTarget_.reset();
    for (std::size_t f = 0; f < definition_.fields.size() && !insertionTarget_; ++f)
        if (!definition_.fields[f].text.insertionTarget.empty() && definition_.fields[f].text.insertionTarget == definition_.fields[f].name)
            insertionTarget_ = FieldRef{f, Field(f).count == 0 ? 0u : 1u};
    // Has to wait until all fields are loaded, since whether one is enabled depends on the working
    // value of another.
    SettleDisabled();
    SetPending(ProgramState::kNothingPending);
}

namespace {

// For boxes whose wording does not depend on the value. The result always holds a box, so callers
// return it directly once a check has failed.
std::optional<MessageBoxRequest> FailureBox(const FieldCheck& check, std::size_t index) {
    return MessageBoxRequest{check.message(index), check.title(index), MessageButtons::Ok, MessageIcon::Exclamation,
                             std::nullopt};
}

std::optional<MessageBoxRequest> FailureBox(const FieldCheck& check, const std::string& value,
                                            const EditorPresenter& editor, std::size_t index) {
    // A check with `textFor` words its message from the refused value; the others use the fixed
    // message.
    if (!check.textFor) return FailureBox(check, index);
    return MessageBoxRequest{check.textFor(value, editor, index), check.title(index), MessageButtons::Ok,
                             MessageIcon::Exclamation, std::nullopt};
}

}  // namespace

bool EditorPresenter::Enter(FieldRef at) {
    const EditorField& field = Field(at.field);
    // The insertion target moves before the placeholder test, so it follows the focus even when
    // the box keeps its text.
    if (field.text.insertionTarget == field.name)
        insertionTarget_ = at;
    else if (!field.text.insertionTarget.empty())
        if (const auto target = FindField(field.text.insertionTarget))
            insertionTarget_ = FieldRef{*target, Field(*target).count == 0 ? 0 : at.index};
    if (field.kind != FieldKind::Text || field.none.placeholder.empty() || Working(at) != field.none.placeholder) return false;
    // Edit sets both the pending code and the last edited field. For a quiet placeholder both are
    // put back, so merely entering the box does not count as an edit.
    const int pending = Pending();
    const auto lastEdited = lastEdited_;
    Edit(at, "");
    if (field.none.quietPlaceholder) {
        SetPending(pending);
        lastEdited_ = lastEdited;
    }
    return true;
}

bool EditorPresenter::PutPlaceholderBack(FieldRef at) {
    const EditorField& field = Field(at.field);
    // A disabled box is never written: its working copy stays the model's.
    if (field.kind != FieldKind::Text || field.none.placeholder.empty() || !IsEnabled(at) ||
        !TrimBlanks(Working(at)).empty())
        return false;
    // Written straight to the slot, because Edit would set the pending code and mark the box as
    // last edited.
    WorkingSlot(at) = field.none.placeholder;
    return true;
}

std::optional<MessageBoxRequest> EditorPresenter::Edit(FieldRef at, const std::string& controlValue) {
    const EditorField& field = Field(at.field);
    // A list, check box or option button can only give one of its own
    // values; anything else is no edit.
    const bool fromList = field.kind == FieldKind::Selection || (field.kind == FieldKind::Held && field.list);
    // Rows below 1 count as no entry, the same rule Load uses when it takes only rows above 0.
    if (fromList && (!field.list || field.list(config_).IndexOfNumber(controlValue) < 1)) return std::nullopt;
    // An element the editor does not reach (beyond its option's count).
    if (!InReach(at)) return std::nullopt;
    if (field.kind == FieldKind::Check && controlValue != "0" && controlValue != "1") return std::nullopt;
    if (field.kind == FieldKind::Option && controlValue != field.option.values[0] &&
        controlValue != field.option.values[1])
        return std::nullopt;
    // Set before the enabled test, so it happens for disabled elements too. Kinds other than Text
    // and Held write 0, which replaces the code an earlier edit left.
    SetPending(field.kind == FieldKind::Text || field.kind == FieldKind::Held ? field.pendingCode : 0);
    if (!IsEnabled(at)) return std::nullopt;
    // The value is kept as typed even over the limit: what the box shows is
    // what Apply will check, never a cut copy of it.
    const std::string before = WorkingSlot(at);
    WorkingSlot(at) = Stored(field, controlValue);
    // Picking the entry the model already names keeps the model's spelling. With a model "5" and a
    // list code "05", choosing that entry stores "5" again, so Differs stays false and Apply sets
    // no flags for it.
    if (field.keepsModelFormOfItsEntry && field.kind == FieldKind::Selection) {
        const std::string model = ModelValue(at);
        const int row = RowOf(field, model);
        if (row > 0 && row == SelectedRow(at)) WorkingSlot(at) = model;
    }
    lastEdited_ = at;
    // This edit may just have switched other fields off.
    SettleDisabled();
    if (field.kind != FieldKind::Text || !field.text.limitCheck) return std::nullopt;
    // Limiting the check to the added text judges only what this edit brought in: "12" to "123"
    // checks "3".
    const std::string checked =
        field.text.limitCheckedOnAddedText ? std::string(AddedByEdit(before, Working(at))) : Working(at);
    if (field.text.limitCheck.validate(checked, *this, at.index) != 0) return FailureBox(field.text.limitCheck, at.index);
    return std::nullopt;
}

// Clearing the warning is kept out of LeaveCheck because Apply calls that once per field and must
// keep the first warning of the run.
std::optional<MessageBoxRequest> EditorPresenter::Leave(FieldRef at) {
    warning_.reset();
    return LeaveCheck(at);
}

std::optional<MessageBoxRequest> EditorPresenter::LeaveCheck(FieldRef at) {
    const EditorField& field = Field(at.field);
    // A field without a `check` skips its limit and warning checks here as well.
    if (field.kind != FieldKind::Text || !field.text.check || !InReach(at)) return std::nullopt;
    // A disabled box nobody typed into keeps the model's value as it is:
    // its empty-box value or leave rewrite would invent one (a macro code
    // of a macro the controller does not have) that the file cannot hold.
    if (!IsEnabled(at) && Working(at) == ModelValue(at)) return std::nullopt;
    // A reference into the working copy: the rewrites below stay in the box even when a check then
    // fails.
    std::string& value = WorkingSlot(at);
    // This goes before the placeholder, which then applies only if the value is still blank.
    if (!field.text.emptyBoxValue.empty() && TrimBlanks(value).empty()) value = field.text.emptyBoxValue;
    if (!field.none.placeholder.empty() && TrimBlanks(value).empty()) value = field.none.placeholder;
    // The rewrite comes first so that the checks judge the text that will be stored.
    if (field.text.leaveForm) value = field.text.leaveForm(value, at.index);
    if (field.text.check.validate(value, *this, at.index) != 0) return FailureBox(field.text.check, value, *this, at.index);
    if (field.text.limitCheck && field.text.limitCheck.validate(value, *this, at.index) != 0)
        return FailureBox(field.text.limitCheck, value, *this, at.index);
    if (field.text.warningCheck && field.text.warningCheck.validate(value, *this, at.index) != 0) {
        // Only the latest warned value is remembered per element. Leaving with 500 twice warns
        // once; changing to a warned 600 and back to 500 warns again. An unset entry differs from
        // every text.
        auto& warned = warnedValue_.at(at.field).at(Slot(at));
        if (warned != value) {
            if (!warning_) warning_ = FailureBox(field.text.warningCheck, value, *this, at.index);
            warned = value;
        }
    }
    // Can still refuse a value that the warning check let through, whether or not a warning was
    // raised.
    if (field.text.afterWarningCheck && field.text.afterWarningCheck.validate(value, *this, at.index) != 0)
        return FailureBox(field.text.afterWarningCheck, value, *this, at.index);
    // Left until last so that the checks see the text before it is turned into plain form.
    if (field.text.plainDecimalAfterCheck) value = PlainNumberText(value);
    return std::nullopt;
}

MessageBoxRequest EditorPresenter::ApplyFailBox() {
    return {"Changes were NOT applied due to errors", "APPLY FAIL", MessageButtons::Ok, MessageIcon::Exclamation,
            std::nullopt};
}

MessageBoxRequest EditorPresenter::CancelBox() const {
    return {definition_.cancelSentence + "\r\n\r\nYes to proceed, No to return to editing without cancelling",
            definition_.cancelTitle, MessageButtons::YesNo, MessageIcon::Question, std::nullopt};
}

// Nothing is written to the model until the field checks and cross-checks have passed, so an early
// return leaves it as it was. Rewrites made by LeaveCheck do stay in the working copy.
std::optional<FieldFailure> EditorPresenter::Apply() {
    applyWarnings_.clear();
    // The field being edited first: its box is the one the user expects.
    std::vector<FieldRef> toCheck;
    if (lastEdited_) toCheck.push_back(*lastEdited_);
    for (std::size_t f = 0; f < definition_.fields.size(); ++f) {
        const EditorField& field = definition_.fields[f];
        if (field.kind != FieldKind::Text || !field.text.check) continue;
        for (std::size_t index : Elements(f)) {
            const FieldRef at{f, index};
            // An unchanged element is not checked, so a model value that would fail its own check
            // does not block the Apply.
            bool check = Differs(at);
            if (!check && crossChecked_[f]) {
                // Two fields judged against each other: if only the partner changed, this one may
                // no longer fit.
                const std::size_t other = *crossChecked_[f];
                check = Differs({other, Field(other).count == 0 ? 0 : index});
            }
            // The last edited element is already at the front of the list and is not checked
            // twice.
            if (check && !(lastEdited_ && *lastEdited_ == at)) toCheck.push_back(at);
        }
    }
    warning_.reset();
    for (const FieldRef& at : toCheck)
        if (auto box = LeaveCheck(at)) return FieldFailure{at, std::move(*box)};
    // These run whether or not anything changed, after LeaveCheck has rewritten the boxes. Such a
    // failure carries a control name instead of a field, so `at` keeps its default and says
    // nothing.
    for (const CrossCheck& cross : definition_.crossChecks)
        if (auto box = cross.check(*this)) return FieldFailure{{}, std::move(*box), cross.focusControl, false};
    // Collected only once everything has passed; these boxes do not stop the Apply.
    for (const auto& warning : definition_.applyWarnings)
        if (auto box = warning(*this)) applyWarnings_.push_back(std::move(*box));
    // Values stored whole are built from their parts.
    for (std::size_t f = 0; f < definition_.fields.size(); ++f)
        if (definition_.fields[f].composed)
            for (std::size_t index : Elements(f)) WorkingSlot({f, index}) = definition_.fields[f].composed(*this, index);

    // Groups go in ascending order, and within a group its rules change the configuration before
    // its fields are copied.
    for (int group : applyGroups_) {
        for (const ApplyRule& rule : definition_.applyRules)
            if (rule.beforeGroup == group && rule.run) rule.run(config_);
        // The longest field sets the number of rounds, and each round copies one element of every
        // field that has it. With A of 2 and B of 3 elements the order is A1, B1, A2, B2, B3.
        std::size_t elements = 0;
        for (const EditorField& field : definition_.fields)
            if (field.applyGroup == group) elements = std::max<std::size_t>(elements, std::max<std::size_t>(field.count, 1));
        for (std::size_t e = 1; e <= elements; ++e) {
            for (std::size_t f = 0; f < definition_.fields.size(); ++f) {
                const EditorField& field = definition_.fields[f];
                if (field.applyGroup != group) continue;
                // A single field is copied in the first round only, and array elements beyond the
                // reach are never written.
                if (field.count == 0 ? e == 1 : e <= elementCount_[f]) CopyField({f, field.count == 0 ? 0 : e});
            }
        }
    }
    // Load clears `warning_`, so it is carried across the reload for TakeWarning to hand out.
    auto warning = std::move(warning_);
    Reload();
    warning_ = std::move(warning);
    return std::nullopt;
}

// Load resets the shown elements and the insertion target, so both are saved before it and put
// back after.
void EditorPresenter::Reload() {
    const auto shown = shownElement_;
    const auto target = insertionTarget_;
    Load();
    shownElement_ = shown;
    for (std::size_t f = 0; f < definition_.fields.size(); ++f)
        if (definition_.fields[f].selector.firstShownAfterReload) ShowElement(f, 1);
    insertionTarget_ = target;
}

void EditorPresenter::CopyField(FieldRef at) {
    const EditorField& field = Field(at.field);
    if (!field.model) return;  // a part: the field it belongs to stores it
    // The flags are set before the value is written, because afterwards the texts would be equal
    // and the change could no longer be seen.
    if (Differs(at)) {
        field.changed(config_, at.index) = true;
        if (field.setsGroupFlag) {
            // A field's own group flag takes the place of the definition's. `DatSaved` is cleared
            // only for fields that set a group flag.
            config_.*(field.groupFlag ? field.groupFlag : definition_.groupFlag) = true;
            config_.DatSaved = false;
        }
    }
    field.model(config_, at.index) = Working(at);
}

}  // namespace qm740
