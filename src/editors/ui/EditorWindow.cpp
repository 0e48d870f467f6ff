#include "editors/ui/EditorWindow.h"

#include <stdexcept>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include "editors/ui/ListFill.h"
#include "model/LeadingNumber.h"
#include "platform/qt/NumericOnly.h"

namespace qm740 {

namespace {

std::size_t SlotOf(const EditorField& field, std::size_t index) { return field.count == 0 ? 0 : index - 1; }

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Blocks a control's signals while the program sets its value.
class Quiet {
public:
    explicit Quiet(QObject* object) : object_(object), was_(object->blockSignals(true)) {}
    ~Quiet() { object_->blockSignals(was_); }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    QObject* object_;
    bool was_;
};

// The page of a tab widget inside `window` that holds `widget`, innermost
// first; null when none does.
QWidget* TabPageOf(QWidget* widget, const QWidget* window) {
    for (QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (stack && qobject_cast<QTabWidget*>(stack->parentWidget())) return w;
    }
    return nullptr;
}

}  // namespace

void SetDiffersColour(QWidget* control, bool differs) {
    if (!control) return;
    QPalette palette = control->palette();
    const QColor colour = differs ? QColor(255, 0, 0) : QColor(0, 0, 0);
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) palette.setColor(role, colour);
    control->setPalette(palette);
    control->setProperty("differs", differs);
}

EditorWindow::EditorWindow(const EditorDefinition& definition, EditorHost host, QWidget* parent)
    : QWidget(parent), host_(std::move(host)), presenter_(definition, host_.config) {
    setObjectName(Q(definition.windowName));
    connect(qApp, &QApplication::focusChanged, this, &EditorWindow::OnFocusChanged);
}

EditorWindow::~EditorWindow() {
    // Deleting the controls moves the focus; a half-destroyed window must
    // not hear of it.
    disconnect(qApp, nullptr, this, nullptr);
}

QWidget* EditorWindow::Control(FieldRef at, bool second) const {
    const auto& controls = second ? seconds_ : controls_;
    return controls.at(at.field).at(SlotOf(presenter_.Field(at.field), at.index));
}

void EditorWindow::BindControls() {
    const std::size_t count = presenter_.FieldCount();
    controls_.assign(count, {});
    seconds_.assign(count, {});
    for (std::size_t f = 0; f < count; ++f) {
        const EditorField& field = presenter_.Field(f);
        for (std::size_t index : presenter_.Elements(f)) {
            const FieldRef at{f, index};
            auto find = [&](const std::string& name) {
                QWidget* control = findChild<QWidget*>(Q(ControlName(name, field.count, index, field.controlOffset)));
                if (!control) throw std::logic_error("editor control missing: " + name);
                return control;
            };
            QWidget* control = find(field.name);
            controls_[f].push_back(control);
            seconds_[f].push_back(field.kind == FieldKind::Option ? find(field.secondName) : nullptr);
            switch (field.kind) {
                case FieldKind::Text: {
                    auto* box = qobject_cast<QLineEdit*>(control);
                    if (field.digitsOnly) SetNumericOnly(box);
                    textFields_[box] = at;
                    connect(box, &QLineEdit::textEdited, this,
                            [this, box, at](const QString& text) { OnTextEdited(box, at, text); });
                    break;
                }
                case FieldKind::Selection: {
                    auto* combo = qobject_cast<QComboBox*>(control);
                    // Combos of one list share the entries of the first
                    // (the timers window has eighteen macro lists).
                    const ListTable* list = &field.list(host_.config);
                    if (auto filled = filledLists_.find(list); filled != filledLists_.end()) {
                        combo->setModel(filled->second->model());
                    } else {
                        FillList(combo, *list);
                        filledLists_[list] = combo;
                    }
                    connect(combo, &QComboBox::activated, this, [this, combo, at](int row) {
                        OnEdited(at, std::to_string(combo->itemData(row).toInt()), combo, nullptr);
                    });
                    break;
                }
                case FieldKind::Check: {
                    auto* box = qobject_cast<QCheckBox*>(control);
                    connect(box, &QCheckBox::clicked, this,
                            [this, box, at](bool ticked) { OnEdited(at, ticked ? "1" : "0", box, nullptr); });
                    break;
                }
                case FieldKind::Option: {
                    QWidget* second = seconds_[f].back();
                    connect(qobject_cast<QRadioButton*>(control), &QRadioButton::clicked, this,
                            [this, control, second, at] { OnEdited(at, "0", control, second); });
                    connect(qobject_cast<QRadioButton*>(second), &QRadioButton::clicked, this,
                            [this, control, second, at] { OnEdited(at, "1", second, control); });
                    break;
                }
            }
        }
    }
}

void EditorWindow::Form_Load() {
    presenter_.Load();
    ShowAll();
    ResetForeColors();
}

void EditorWindow::ShowText(FieldRef at) {
    auto* box = qobject_cast<QLineEdit*>(Control(at));
    const QString text = Q(presenter_.Working(at));
    shownText_[box] = text;
    if (box->text() == text) return;
    Quiet quiet(box);
    box->setText(text);
}

void EditorWindow::ShowAll() {
    for (std::size_t f = 0; f < presenter_.FieldCount(); ++f) {
        const EditorField& field = presenter_.Field(f);
        for (std::size_t index : presenter_.Elements(f)) {
            const FieldRef at{f, index};
            QWidget* control = Control(at);
            Quiet quiet(control);
            const std::string& value = presenter_.Working(at);
            switch (field.kind) {
                case FieldKind::Text: ShowText(at); break;
                case FieldKind::Selection:
                    // A value that no entry carries leaves the combo unselected.
                    qobject_cast<QComboBox*>(control)->setCurrentIndex(presenter_.SelectedRow(at) - 1);
                    break;
                case FieldKind::Check: qobject_cast<QCheckBox*>(control)->setChecked(LeadingNumber(value) == 1); break;
                case FieldKind::Option: {
                    QWidget* second = Control(at, true);
                    Quiet quietSecond(second);
                    qobject_cast<QRadioButton*>(value == "1" ? second : control)->setChecked(true);
                    break;
                }
            }
        }
    }
    UpdateEnabled();
    AfterShow();
}

void EditorWindow::ResetForeColors() {
    for (std::size_t f = 0; f < controls_.size(); ++f) {
        for (QWidget* control : controls_[f]) SetDiffersColour(control, false);
        for (QWidget* control : seconds_[f]) SetDiffersColour(control, false);
    }
}

void EditorWindow::UpdateEnabled() {
    for (std::size_t f = 0; f < presenter_.FieldCount(); ++f) {
        if (presenter_.Field(f).enabledBy.empty()) continue;
        for (std::size_t index : presenter_.Elements(f)) Control({f, index})->setEnabled(presenter_.IsEnabled({f, index}));
    }
    for (auto& [follower, at] : followers_) follower->setEnabled(presenter_.IsEnabled(at));
}

void EditorWindow::SkipLeaveCheckFor(QWidget* control) { noLeaveCheck_.insert(control); }

void EditorWindow::FollowEnabled(QWidget* follower, FieldRef at) {
    followers_.emplace_back(follower, at);
    follower->setEnabled(presenter_.IsEnabled(at));
}

bool EditorWindow::Refuses(const EditorField& field, const QString& before, const QString& after) const {
    if (after.size() > before.size() && static_cast<std::size_t>(after.size()) > field.maxLength) return true;
    if (!field.digitsOnly) return false;
    // What the edit put in: the part between what it kept at both ends.
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    for (qsizetype i = prefix; i < after.size() - suffix; ++i)
        if (!after[i].isDigit() || after[i].unicode() > 127) return true;
    return false;
}

void EditorWindow::OnTextEdited(QLineEdit* box, FieldRef at, const QString& text) {
    const EditorField& field = presenter_.Field(at.field);
    const QString shown = shownText_[box];
    if (Refuses(field, shown, text)) {
        // A paste of letters into a digits box, or of far too much text.
        Quiet quiet(box);
        box->setText(shown);
        host_.dialogs.Beep();
        return;
    }
    shownText_[box] = text;
    OnEdited(at, text.toStdString(), box, nullptr);
}

void EditorWindow::OnEdited(FieldRef at, const std::string& value, QWidget* clicked, QWidget* partner) {
    presenter_.Edit(at, value);
    SetDiffersColour(clicked, presenter_.Differs(at));
    if (partner) SetDiffersColour(partner, false);
    UpdateEnabled();
    AfterEdit(at);
}

void EditorWindow::ReshowTexts() {
    for (auto& [box, at] : textFields_) ShowText(at);
}

bool EditorWindow::ClickRefused(QObject* button) {
    if (button && button == refusedTarget_) {
        refusedTarget_ = nullptr;
        return true;
    }
    return false;
}

void EditorWindow::RevealAndFocus(QWidget* control) {
    for (QWidget* w = control; w && w != this; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack) continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) tabs->setCurrentWidget(w);
    }
    restoringFocus_ = true;
    control->setFocus(Qt::OtherFocusReason);
    restoringFocus_ = false;
}

void EditorWindow::OnFocusChanged(QWidget* old, QWidget* now) {
    if (checking_ || restoringFocus_ || !old || !now || old == now) return;
    const auto it = textFields_.find(old);
    if (it == textFields_.end() || !isAncestorOf(now) || noLeaveCheck_.count(now)) return;
    // Choosing another tab hides the field's page, and the focus moves on
    // by itself: that is no leaving of the field for a control the user
    // chose (Apply still checks every changed field).
    if (!old->isVisibleTo(this)) return;
    QWidget* oldPage = TabPageOf(old, this);
    QWidget* newPage = TabPageOf(now, this);
    if (oldPage && newPage && oldPage != newPage && oldPage->parentWidget() == newPage->parentWidget()) return;
    refusedTarget_ = nullptr;
    const FieldRef at = it->second;
    checking_ = true;
    const auto box = presenter_.Leave(at);
    // The check may have put "0" into an empty box or rewritten the value
    // the way the file will hold it.
    ShowText(at);
    SetDiffersColour(old, presenter_.Differs(at));
    UpdateEnabled();
    if (box) {
        host_.dialogs.Message(*box);
        refusedTarget_ = now;
        RevealAndFocus(old);
    }
    checking_ = false;
}

void EditorWindow::Apply_Click() {
    if (ClickRefused(sender())) return;
    const auto failure = presenter_.Apply();
    if (failure) {
        ReshowTexts();
        checking_ = true;
        host_.dialogs.Message(failure->box);
        RevealAndFocus(Control(failure->at));
        host_.dialogs.Message(EditorPresenter::ApplyFailBox());
        checking_ = false;
        return;
    }
    ShowAll();
    ResetForeColors();
}

void EditorWindow::CancelChanges_Click() {
    if (ClickRefused(sender())) return;
    if (host_.dialogs.Message(presenter_.CancelBox()) != MessageAnswer::Yes) return;
    presenter_.CancelChanges();
    ShowAll();
    ResetForeColors();
    AfterCancel();
}

}  // namespace qm740
