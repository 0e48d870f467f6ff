#pragma once
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <QWidget>

#include "editors/EditorPresenter.h"
#include "editors/ui/EditorHost.h"
#include "platform/ui/RefusedClick.h"
#include "tables/CaretText.h"

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qm740 {

class BodyScrollArea;

// The Qt half of every editor window. A subclass builds its controls, gives
// each the name of its field (an array element adds "(index)"), then calls
// BindControls() and Form_Load(). From then on this class shows the working
// copy (signals blocked, so showing never runs a handler), turns edited
// controls red or black (and sets their `differs` property), runs a text
// field's leave check when the focus moves to another control of the window,
// and does Apply and Cancel Changes through the presenter.
class EditorWindow : public QWidget {
    Q_OBJECT

public:
    EditorWindow(const EditorDefinition& definition, EditorHost host, QWidget* parent = nullptr);
    ~EditorWindow() override;

    EditorPresenter& Presenter() { return presenter_; }
    // The control of a field element (the first button of an option pair,
    // or the second with `second`).
    QWidget* Control(FieldRef at, bool second = false) const;

    void Apply_Click();
    void CancelChanges_Click();
    // Apply from outside the window.
    void DoApply() { Apply_Click(); }
    // Puts `text` into a text field's box as if the user had typed it: the
    // same edit, colour and pending-edit code.
    void TypeInto(FieldRef at, const std::string& text);
    // The window asks for no more than `largest` as its least size; a window
    // made smaller than its controls need scrolls them, while the button row
    // stays in view.
    void KeepMinimumWithin(QSize largest);

protected:
    // Where a subclass lays out its controls: it scrolls when the window is
    // smaller than they need.
    QWidget* Body() const { return body_; }
    // The row under the body for Apply, Cancel Changes and what goes with
    // them; it never scrolls.
    QHBoxLayout* ButtonRow() const { return buttonRow_; }
    // A column right of the body and its button row, as tall as both; it
    // never scrolls. The shares divide spare width between body and column.
    QVBoxLayout* SideColumn(int bodyShare, int sideShare);
    // The button row sits right under the controls, spare height below it,
    // rather than at the window's foot.
    void KeepButtonsUnderControls();
    // Finds every field's controls by name, fills the combos from their
    // lists and connects the edit handlers. Missing controls are a bug.
    void BindControls();
    // Load: working copy from the model, shown, all black, nothing pending.
    void Form_Load();
    void ShowAll();
    void ResetForeColors();
    // Clicking this control (Cancel Changes) runs no leave check.
    void SkipLeaveCheckFor(QWidget* control);
    // The window's "Apply" button and its cancel button (this window's
    // caption and name), running Apply_Click and
    // CancelChanges_Click unless the window gives handlers of its own. The
    // cancel button runs no leave check: it throws the pending edit away.
    // The window lays them out.
    struct EditButtons {
        QPushButton* apply;
        QPushButton* cancel;
    };
    EditButtons MakeApplyAndCancel(const QString& cancelCaption,
                                   const QString& cancelName = QStringLiteral("CancelChanges"),
                                   std::function<void()> onApply = {}, std::function<void()> onCancel = {});
    // `follower` (a label) is enabled exactly when the field element is.
    void FollowEnabled(QWidget* follower, FieldRef at);
    // The click whose press moved the focus out of a field that its leave
    // check refused is dropped (its press never reaches the control); this
    // catches what of it still comes through. Call first in every button
    // handler.
    bool ClickRefused(QObject* button) { return refusedClick_.Refuses(button); }
    // Brings every tab that holds the control to the front and focuses it.
    void RevealAndFocus(QWidget* control);
    // Puts a list's choice into the box of the presenter's insertion target,
    // at the caret and selection the box had when it last lost the focus
    // (its live ones while it has it), clamped to its text; the result is an
    // edit of that box. `insert` gets and gives the box's text and caret.
    void InsertAtTarget(const std::function<CaretText(const CaretText&)>& insert);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // A box that is no field refuses, as a field's box does, what grows it
    // past `maxLength` or brings in a refused character (with a beep).
    void GuardTextBox(QLineEdit* box, std::size_t maxLength, std::string refusedCharacters, bool printableAsciiOnly);
    // Shows the working copy of one field (its shown element for a field
    // shown by a selector), with its colour.
    void ShowField(std::size_t field);

    // Subclass hooks.
    virtual void AfterShow() {}
    virtual void AfterEdit(FieldRef) {}
    virtual void AfterCancel() {}
    // The focus entered a text field's box (after its placeholder gave way).
    virtual void AfterEnter(FieldRef) {}
    // The focus left a text field's box and its leave check ran (before its
    // box, when it failed).
    virtual void AfterLeave(FieldRef, bool /*passed*/) {}

    // A user's edit of a field element: the presenter's edit, `clicked`
    // coloured (`partner`, the other button of a pair, black), the hooks;
    // what a subclass calls for the controls of a Held field it binds.
    void OnEdited(FieldRef at, const std::string& value, QWidget* clicked, QWidget* partner);

    EditorHost host_;

private:
    void OnTextEdited(QLineEdit* box, FieldRef at, const QString& text);
    void OnFocusChanged(QWidget* old, QWidget* now);
    bool LeaveRefused(QWidget* old, QWidget* now);
    void EnterField(QWidget* now);
    // The window's activation came back (a box closed) with the focus to
    // the field box that had it.
    void ReturnToField(QWidget* now);
    void ShowText(FieldRef at);
    void ReshowTexts();
    void UpdateEnabled();
    // A field shown by a selector: the element it shows, else `at` itself.
    FieldRef Resolved(FieldRef at) const;
    // The elements whose controls show now: all, or the one a selector chose.
    std::vector<std::size_t> ShownElements(std::size_t field) const;

    EditorPresenter presenter_;
    QWidget* body_;
    BodyScrollArea* bodyArea_;
    QHBoxLayout* buttonRow_;
    QVBoxLayout* sideColumn_;
    std::vector<std::vector<QWidget*>> controls_;  // per field, per element slot
    std::vector<std::vector<QWidget*>> seconds_;   // second option buttons
    std::map<QWidget*, FieldRef> textFields_;
    std::map<QWidget*, QString> shownText_;  // each text box's text before the user's next edit
    std::map<const ListTable*, QComboBox*> filledLists_;  // the first combo filled from each list
    std::map<std::size_t, QComboBox*> selectors_;  // per field shown by a selector
    std::set<QWidget*> noLeaveCheck_;
    std::vector<std::pair<QWidget*, FieldRef>> followers_;
    RefusedClick refusedClick_;
    // Insertion targets' boxes: caret (selection start) and selection length
    // as they stood when the box last lost the focus.
    std::map<QWidget*, std::pair<qsizetype, qsizetype>> caretOnLeave_;
    bool checking_ = false;
    bool restoringFocus_ = false;
    // The focus is passing on from a page just hidden, until its tab strip
    // tells of the switch (or the event loop runs again).
    bool passingOn_ = false;
};

// Red when the value differs from the model, black when equal, while the
// control is enabled; a disabled control keeps the style's greyed text. The
// `differs` property tells tests the same.
void SetDiffersColour(QWidget* control, bool differs);

}  // namespace qm740
