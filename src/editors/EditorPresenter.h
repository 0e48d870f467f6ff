#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editors/EditorField.h"
#include "model/Configuration.h"
#include "platform/Dialogs.h"

namespace qm740 {

// One element of one field: `field` indexes the definition's fields,
// `index` is the element (0 for a single control).
struct FieldRef {
    std::size_t field = 0;
    std::size_t index = 0;
    friend bool operator==(const FieldRef&, const FieldRef&) = default;
};

// The first check an Apply found failing, and its box.
struct FieldFailure {
    FieldRef at;
    MessageBoxRequest box;
    // A cross-check's failure: the control that gets the focus, and no
    // Apply failure box after its own.
    std::string focusControl;
    bool applyFailBox = true;
};

// The window-independent half of an editor window: it owns the working copy,
// says which elements differ from the model, keeps the editor's pending-edit
// code in the configuration (where the main window's guard reads it), runs
// the leave checks, and does Apply and Cancel Changes. It shows nothing: the
// boxes come back as data.
class EditorPresenter {
public:
    EditorPresenter(const EditorDefinition& definition, Configuration& config);

    const EditorDefinition& Definition() const { return definition_; }
    const Configuration& Config() const { return config_; }
    const EditorField& Field(std::size_t field) const { return definition_.fields.at(field); }
    std::size_t FieldCount() const { return definition_.fields.size(); }
    std::optional<std::size_t> FindField(std::string_view name) const;
    // The elements of a field: {0} for a single control, else 1..count (or
    // its elementCount when the editor was made).
    std::vector<std::size_t> Elements(std::size_t field) const;

    // Copies the model into the working copy, as the window shows it (a list
    // code is held in its list's form, so a model "5" becomes "05" in a
    // two-digit macro list), and sets the pending-edit code to none.
    void Load();

    const std::string& Working(FieldRef at) const;
    const std::string& Working(std::string_view name, std::size_t index) const;
    // The model's value of the element (of a modelPart field, its part).
    std::string ModelValue(FieldRef at) const;
    bool Differs(FieldRef at) const;
    // False while the field's `enable.by` field holds "0" or its
    // `enable.when` option test fails.
    bool IsEnabled(FieldRef at) const;
    // The text a text field's box shows: nothing while it is disabled with
    // blankWhileDisabled, its none text for its none value, else the value.
    std::string Shown(FieldRef at) const;
    // A field whose one control shows the element its `selector.shownBy`
    // chose: that element (1 after Load, kept by Apply and Cancel Changes
    // unless the field says firstShownAfterReload).
    // Choosing one, for every field the same selector drives, is no edit.
    std::size_t ShownElement(std::size_t field) const { return shownElement_.at(field); }
    void ShowElement(std::size_t field, std::size_t index);
    // The list row a selection shows: the row whose code has the working
    // value's number; -1 when the list has none.
    int SelectedRow(FieldRef at) const;
    // The same for any value of the field.
    int RowOf(const EditorField& field, const std::string& value) const;

    // A user edit: the control's value as the control gives it (the text, the
    // chosen entry's code, "1"/"0" for a check box, "0"/"1" for the first or
    // second option button). Sets the pending-edit code; an edit of a
    // disabled element is ignored but still sets it. The box of a text
    // field's limit check when the edit leaves the value over it.
    std::optional<MessageBoxRequest> Edit(FieldRef at, const std::string& controlValue);

    // The focus entered a text field's box: a box that holds the field's
    // placeholder is emptied (an edit), and a list's insertion now goes to
    // the field's insertion target. True when the working value changed.
    bool Enter(FieldRef at);
    // Where a list's insertion goes: the element of a text field named as an
    // insertion target that was entered last (after Load, element 1 of the
    // first field that is its own target; kept by Apply and Cancel Changes,
    // so the box that last had the focus goes on taking the list's choices);
    // none when no field is one.
    std::optional<FieldRef> InsertionTarget() const { return insertionTarget_; }
    // A text field with a placeholder whose working value is blank takes the
    // placeholder back, without its check and leaving the pending-edit code
    // alone (a box of a quietPlaceholder field left blank); a disabled box is
    // left as it is. True when the working value changed.
    bool PutPlaceholderBack(FieldRef at);

    // The check of a text field as the focus leaves it: an empty box takes
    // its empty-box value (or placeholder), the leave form rewrites it, the
    // check then the limit check run, and a value that passes is stored in
    // the form the dat reader gives it. The box to show when it fails.
    std::optional<MessageBoxRequest> Leave(FieldRef at);
    // The box of a field's warningCheck that the last Leave or Apply raised
    // (the first of an Apply's), handed out once; the value was accepted.
    std::optional<MessageBoxRequest> TakeWarning() { return std::exchange(warning_, std::nullopt); }

    // Checks the last edited field, then every text field that differs
    // (or whose cross-checked field differs); the first failure stops the
    // Apply with nothing copied and the pending-edit code kept. Otherwise
    // copies in the definition's order, sets the flags, reloads.
    std::optional<FieldFailure> Apply();
    static MessageBoxRequest ApplyFailBox();
    // The boxes of the definition's applyWarnings that the last Apply met
    // (none when it stopped before them).
    const std::vector<MessageBoxRequest>& ApplyWarnings() const { return applyWarnings_; }

    MessageBoxRequest CancelBox() const;
    // After the user answered Yes: back to the model, nothing pending; the
    // selectors keep the elements they chose and the insertion target stays.
    void CancelChanges() { Reload(); }

    int Pending() const { return config_.*definition_.pendingCode; }
    std::optional<FieldRef> LastEdited() const { return lastEdited_; }

private:
    std::size_t Slot(FieldRef at) const;
    // Load, keeping what the window chose: the elements its selectors show
    // and the insertion target.
    void Reload();
    std::string& WorkingSlot(FieldRef at) { return working_.at(at.field).at(Slot(at)); }
    std::string Stored(const EditorField& field, const std::string& controlValue) const;
    std::optional<MessageBoxRequest> LeaveCheck(FieldRef at);
    std::string ListForm(const EditorField& field, int row) const;
    void CopyField(FieldRef at);
    void SetPending(int code) { config_.*definition_.pendingCode = code; }
    bool InReach(FieldRef at) const;
    // Fields disabled by their `enable.by` take their valueWhileDisabled.
    void SettleDisabled();

    const EditorDefinition& definition_;
    Configuration& config_;
    std::vector<std::vector<std::string>> working_;  // per field, per element
    std::vector<std::optional<std::size_t>> enabledBy_;
    std::vector<std::optional<std::size_t>> crossChecked_;
    std::vector<int> applyGroups_;
    std::optional<FieldRef> lastEdited_;
    std::optional<MessageBoxRequest> warning_;
    std::vector<std::vector<std::optional<std::string>>> warnedValue_;  // per field, per element
    std::optional<FieldRef> insertionTarget_;
    std::vector<std::size_t> shownElement_;
    std::vector<std::size_t> elementCount_;  // per field
    std::vector<MessageBoxRequest> applyWarnings_;
};

}  // namespace qm740
