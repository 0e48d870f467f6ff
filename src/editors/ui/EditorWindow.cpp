#include "editors/ui/EditorWindow.h"

#include <algorithm>
#include <stdexcept>

#include <QApplication>
#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

#include "editors/ui/BodyScrollArea.h"
#include "editors/ui/ListFill.h"
#include "model/LeadingNumber.h"
#include "platform/ScopeExit.h"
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

// What a user's edit of a box put in (the part between what it kept at both
// ends) is refused when the box grew past its length or the part holds a
// character the box does not take.
bool RefusedEdit(const QString& before, const QString& after, std::size_t maxLength, bool digitsOnly,
                 bool printableAsciiOnly, const std::string& refusedCharacters) {
    if (after.size() > before.size() && static_cast<std::size_t>(after.size()) > maxLength) return true;
    if (!digitsOnly && !printableAsciiOnly && refusedCharacters.empty()) return false;
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    for (qsizetype i = prefix; i < after.size() - suffix; ++i) {
        const char16_t c = after[i].unicode();
        if (digitsOnly && (c > 127 || !after[i].isDigit())) return true;
        if (printableAsciiOnly && (c < 0x20 || c > 0x7E)) return true;
        if (c <= 127 && refusedCharacters.find(static_cast<char>(c)) != std::string::npos) return true;
    }
    return false;
}

// Upper-cases the letters a user types or pastes, in place: the box's
// edit signal then carries the upper-case text. Only a to z, so the text
// keeps its length and the caret its place.
class UpperAsTypedValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (QChar& c : input)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
        return Acceptable;
    }
};

}  // namespace

void SetDiffersColour(QWidget* control, bool differs) {
    if (!control) return;
    QPalette palette = control->palette();
    const QColor colour = differs ? QColor(255, 0, 0) : QColor(0, 0, 0);
    // The disabled group keeps what the style gives it, so a greyed control
    // looks greyed whatever its value.
    const QPalette styled = QApplication::palette(control);
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, colour);
        palette.setColor(QPalette::Inactive, role, colour);
        palette.setColor(QPalette::Disabled, role, styled.color(QPalette::Disabled, role));
    }
    control->setPalette(palette);
    control->setProperty("differs", differs);
}

EditorWindow::EditorWindow(const EditorDefinition& definition, EditorHost host, QWidget* parent)
    : QWidget(parent), host_(std::move(host)), presenter_(definition, host_.config) {
    setObjectName(Q(definition.windowName));
    // The body scrolls; the button row under it and the side column beside
    // them stay in view. The body's own layout gives the margins, and the
    // parts outside it line up with them.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bodyArea_ = new BodyScrollArea;
    body_ = bodyArea_->Body();
    layout->addWidget(bodyArea_, 0, 0);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);
    const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this);
    buttonRow_ = new QHBoxLayout;
    buttonRow_->setContentsMargins(margin, 0, margin, margin);
    layout->addLayout(buttonRow_, 1, 0);
    sideColumn_ = new QVBoxLayout;
    sideColumn_->setContentsMargins(0, margin, margin, margin);
    layout->addLayout(sideColumn_, 0, 1, 2, 1);
    connect(qApp, &QApplication::focusChanged, this, &EditorWindow::OnFocusChanged);
}

EditorWindow::~EditorWindow() {
    // Deleting the controls moves the focus; a half-destroyed window must
    // not hear of it.
    disconnect(qApp, nullptr, this, nullptr);
}

QWidget* EditorWindow::Control(FieldRef at, bool second) const {
    const EditorField& field = presenter_.Field(at.field);
    if (field.kind == FieldKind::Held) return nullptr;
    const auto& controls = second ? seconds_ : controls_;
    return controls.at(at.field).at(field.selector.shownBy.empty() ? SlotOf(field, at.index) : 0);
}

std::vector<std::size_t> EditorWindow::ShownElements(std::size_t field) const {
    if (presenter_.Field(field).selector.shownBy.empty()) return presenter_.Elements(field);
    return {presenter_.ShownElement(field)};
}

FieldRef EditorWindow::Resolved(FieldRef at) const {
    if (presenter_.Field(at.field).selector.shownBy.empty()) return at;
    return {at.field, presenter_.ShownElement(at.field)};
}

void EditorWindow::BindControls() {
    // A tab switch ends as its strip tells of it.
    for (auto* tabs : findChildren<QTabWidget*>())
        connect(tabs, &QTabWidget::currentChanged, this, [this] { passingOn_ = false; });
    const std::size_t count = presenter_.FieldCount();
    controls_.assign(count, {});
    seconds_.assign(count, {});
    for (std::size_t f = 0; f < count; ++f) {
        const EditorField& field = presenter_.Field(f);
        if (field.kind == FieldKind::Held) continue;
        const bool shared = !field.selector.shownBy.empty();
        if (shared) {
            auto* selector = findChild<QComboBox*>(Q(field.selector.shownBy));
            if (!selector) throw std::logic_error("editor selector missing: " + field.selector.shownBy);
            selectors_[f] = selector;
            connect(selector, &QComboBox::activated, this, [this, selector, f](int row) {
                presenter_.ShowElement(f, static_cast<std::size_t>(selector->itemData(row).toInt()));
                ShowField(f);
                UpdateEnabled();
            });
        }
        for (std::size_t index : presenter_.Elements(f)) {
            if (shared && index > 1) break;  // one control for every element
            const FieldRef at{f, index};
            auto find = [&](const std::string& name) {
                const bool named = shared && name == field.name && !field.selector.shownControl.empty();
                QWidget* control = findChild<QWidget*>(Q(named    ? field.selector.shownControl
                                                         : shared ? name
                                                                  : ControlName(name, field.count, index, field.controlOffset)));
                if (!control) throw std::logic_error("editor control missing: " + name);
                return control;
            };
            QWidget* control = find(field.name);
            controls_[f].push_back(control);
            seconds_[f].push_back(field.kind == FieldKind::Option ? find(field.option.secondName) : nullptr);
            switch (field.kind) {
                case FieldKind::Text: {
                    auto* box = qobject_cast<QLineEdit*>(control);
                    if (field.typing.digitsOnly) SetNumericOnly(box);
                    if (field.typing.upperCase) box->setValidator(new UpperAsTypedValidator(box));
                    textFields_[box] = at;
                    connect(box, &QLineEdit::textEdited, this,
                            [this, box, at](const QString& text) { OnTextEdited(box, Resolved(at), text); });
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
                        OnEdited(Resolved(at), std::to_string(combo->itemData(row).toInt()), combo, nullptr);
                    });
                    break;
                }
                case FieldKind::Check: {
                    auto* box = qobject_cast<QCheckBox*>(control);
                    connect(box, &QCheckBox::clicked, this,
                            [this, box, at](bool ticked) { OnEdited(Resolved(at), ticked ? "1" : "0", box, nullptr); });
                    break;
                }
                case FieldKind::Option: {
                    QWidget* second = seconds_[f].back();
                    const std::string first = field.option.values[0], other = field.option.values[1];
                    connect(qobject_cast<QRadioButton*>(control), &QRadioButton::clicked, this,
                            [this, control, second, at, first] { OnEdited(Resolved(at), first, control, second); });
                    connect(qobject_cast<QRadioButton*>(second), &QRadioButton::clicked, this,
                            [this, control, second, at, other] { OnEdited(Resolved(at), other, second, control); });
                    break;
                }
                case FieldKind::Held: break;
            }
        }
    }
}

void EditorWindow::Form_Load() {
    presenter_.Load();
    // Insertion targets remember their caret as they lose the focus.
    for (auto& [box, at] : textFields_) {
        const EditorField& field = presenter_.Field(at.field);
        if (field.text.insertionTarget == field.name && caretOnLeave_.try_emplace(box, 0, 0).second)
            box->installEventFilter(this);
        else if (field.none.quietPlaceholder && !field.none.placeholder.empty())
            box->installEventFilter(this);
    }
    ShowAll();
    ResetForeColors();
}

void EditorWindow::ShowText(FieldRef at) {
    auto* box = qobject_cast<QLineEdit*>(Control(at));
    const QString text = Q(presenter_.Shown(at));
    shownText_[box] = text;
    if (box->text() == text) return;
    Quiet quiet(box);
    box->setText(text);
}

void EditorWindow::ShowAll() {
    for (std::size_t f = 0; f < presenter_.FieldCount(); ++f) {
        const EditorField& field = presenter_.Field(f);
        if (field.kind == FieldKind::Held) continue;
        if (auto selector = selectors_.find(f); selector != selectors_.end()) {
            Quiet quiet(selector->second);
            SelectComboByItemData(selector->second, std::to_string(presenter_.ShownElement(f)));
        }
        for (std::size_t index : ShownElements(f)) {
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
                    qobject_cast<QRadioButton*>(value == field.option.values[1] ? second : control)->setChecked(true);
                    break;
                }
                case FieldKind::Held: break;
            }
        }
    }
    UpdateEnabled();
    AfterShow();
}

void EditorWindow::ShowField(std::size_t field) {
    const FieldRef at = Resolved({field, presenter_.Elements(field).front()});
    QWidget* control = Control(at);
    if (!control) return;
    if (presenter_.Field(field).kind == FieldKind::Text) {
        ShowText(at);
    } else {
        // Showing another element of a list, check box or option pair.
        Quiet quiet(control);
        if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setCurrentIndex(presenter_.SelectedRow(at) - 1);
        if (auto* box = qobject_cast<QCheckBox*>(control)) box->setChecked(LeadingNumber(presenter_.Working(at)) == 1);
    }
    SetDiffersColour(control, presenter_.Differs(at));
    control->setEnabled(presenter_.IsEnabled(at));
}

void EditorWindow::ResetForeColors() {
    for (std::size_t f = 0; f < controls_.size(); ++f) {
        for (QWidget* control : controls_[f]) SetDiffersColour(control, false);
        for (QWidget* control : seconds_[f]) SetDiffersColour(control, false);
    }
}

void EditorWindow::UpdateEnabled() {
    for (std::size_t f = 0; f < presenter_.FieldCount(); ++f) {
        const EditorField& field = presenter_.Field(f);
        if ((field.enable.by.empty() && !field.enable.when) || field.kind == FieldKind::Held) continue;
        for (std::size_t index : ShownElements(f)) Control({f, index})->setEnabled(presenter_.IsEnabled({f, index}));
    }
    for (auto& [follower, at] : followers_) follower->setEnabled(presenter_.IsEnabled(Resolved(at)));
}

void EditorWindow::SkipLeaveCheckFor(QWidget* control) { noLeaveCheck_.insert(control); }

EditorWindow::EditButtons EditorWindow::MakeApplyAndCancel(const QString& cancelCaption, const QString& cancelName,
                                                           std::function<void()> onApply,
                                                           std::function<void()> onCancel) {
    auto* apply = new QPushButton(QStringLiteral("&Apply"));
    apply->setObjectName(QStringLiteral("Apply"));
    auto* cancel = new QPushButton(cancelCaption);
    cancel->setObjectName(cancelName);
    if (!onApply) onApply = [this] { Apply_Click(); };
    if (!onCancel) onCancel = [this] { CancelChanges_Click(); };
    connect(apply, &QPushButton::clicked, this, std::move(onApply));
    connect(cancel, &QPushButton::clicked, this, std::move(onCancel));
    SkipLeaveCheckFor(cancel);
    return {apply, cancel};
}

QVBoxLayout* EditorWindow::SideColumn(int bodyShare, int sideShare) {
    auto* layout = qobject_cast<QGridLayout*>(this->layout());
    layout->setColumnStretch(0, bodyShare);
    layout->setColumnStretch(1, sideShare);
    return sideColumn_;
}

void EditorWindow::KeepButtonsUnderControls() {
    // The body takes the height it wishes, the room below the buttons the rest.
    auto* layout = qobject_cast<QGridLayout*>(this->layout());
    bodyArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->setRowStretch(0, 0);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    layout->setRowStretch(2, 1);
}

void EditorWindow::KeepMinimumWithin(QSize largest) {
    // What the window needs beside the body: the button row and margins.
    bodyArea_->SetLargestMinimum(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    layout()->invalidate();
    const QSize beside = minimumSizeHint() - bodyArea_->minimumSizeHint();
    bodyArea_->SetLargestMinimum(largest - beside);
    layout()->invalidate();
}

void EditorWindow::FollowEnabled(QWidget* follower, FieldRef at) {
    followers_.emplace_back(follower, at);
    follower->setEnabled(presenter_.IsEnabled(Resolved(at)));
}

void EditorWindow::GuardTextBox(QLineEdit* box, std::size_t maxLength, std::string refusedCharacters,
                                bool printableAsciiOnly) {
    connect(box, &QLineEdit::textEdited, this,
            [this, box, maxLength, refusedCharacters = std::move(refusedCharacters), printableAsciiOnly](
                const QString& text) {
                const QString before = shownText_[box];
                if (RefusedEdit(before, text, maxLength, false, printableAsciiOnly, refusedCharacters)) {
                    Quiet quiet(box);
                    box->setText(before);
                    host_.dialogs.Beep();
                    return;
                }
                shownText_[box] = text;
            });
    // A change from the program (emptied after an add) is the new base. The
    // box's own text, not the signal's: a refused edit still announces the
    // text it had before the refusal put the old one back.
    connect(box, &QLineEdit::textChanged, this, [this, box] { shownText_[box] = box->text(); });
}

void EditorWindow::OnTextEdited(QLineEdit* box, FieldRef at, const QString& text) {
    const EditorField& field = presenter_.Field(at.field);
    const QString shown = shownText_[box];
    if (RefusedEdit(shown, text, field.typing.maxLength, field.typing.digitsOnly, field.typing.printableAsciiOnly,
                    field.typing.refusedCharacters)) {
        // A paste of letters into a digits box, or of far too much text.
        Quiet quiet(box);
        box->setText(shown);
        host_.dialogs.Beep();
        return;
    }
    shownText_[box] = text;
    OnEdited(at, text.toStdString(), box, nullptr);
}

void EditorWindow::TypeInto(FieldRef at, const std::string& text) {
    auto* box = qobject_cast<QLineEdit*>(Control(at));
    if (!box) return;
    const QString shown = QString::fromStdString(text);
    {
        Quiet quiet(box);
        box->setText(shown);
    }
    shownText_[box] = shown;
    OnEdited(at, text, box, nullptr);
}

void EditorWindow::OnEdited(FieldRef at, const std::string& value, QWidget* clicked, QWidget* partner) {
    const auto limitBox = presenter_.Edit(at, value);
    SetDiffersColour(clicked, presenter_.Differs(at));
    if (partner) SetDiffersColour(partner, false);
    UpdateEnabled();
    AfterEdit(at);
    if (limitBox && clicked) {
        // Over its limit: said at once, and the box keeps the focus.
        const auto checking = RaisedForScope(checking_);
        host_.dialogs.Message(*limitBox);
        RevealAndFocus(clicked);
    }
}

void EditorWindow::InsertAtTarget(const std::function<CaretText(const CaretText&)>& insert) {
    const auto target = presenter_.InsertionTarget();
    if (!target) return;
    auto* box = qobject_cast<QLineEdit*>(Control(*target));
    if (!box) return;
    const QString text = box->text();
    auto [start, length] = caretOnLeave_[box];
    if (box->hasFocus()) {
        start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
        length = box->selectedText().size();
    }
    start = std::clamp<qsizetype>(start, 0, text.size());
    length = std::clamp<qsizetype>(length, 0, text.size() - start);
    // The rules count bytes; the box counts characters.
    const CaretText before{text.toStdString(), static_cast<std::size_t>(text.left(start).toUtf8().size()),
                           static_cast<std::size_t>(text.mid(start, length).toUtf8().size())};
    const CaretText after = insert(before);
    const QString newText = QString::fromStdString(after.text);
    if (newText == text) return;
    const EditorField& field = presenter_.Field(target->field);
    if (RefusedEdit(text, newText, field.typing.maxLength, field.typing.digitsOnly, field.typing.printableAsciiOnly,
                    field.typing.refusedCharacters)) {
        host_.dialogs.Beep();
        return;
    }
    const qsizetype caret =
        QString::fromStdString(after.text.substr(0, std::min(after.caret, after.text.size()))).size();
    {
        Quiet quiet(box);
        box->setText(newText);
        box->setCursorPosition(static_cast<int>(caret));
    }
    caretOnLeave_[box] = {caret, 0};
    shownText_[box] = newText;
    OnEdited(*target, after.text, box, nullptr);
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    // A box forgets its selection as it loses the focus: keep both first.
    if (event->type() == QEvent::FocusOut) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && caretOnLeave_.count(box))
            caretOnLeave_[box] = {box->hasSelectedText() ? box->selectionStart() : box->cursorPosition(),
                                  box->selectedText().size()};
        // A quiet placeholder comes back however the box was left blank.
        if (const auto it = textFields_.find(box); box && it != textFields_.end()) {
            const FieldRef at = Resolved(it->second);
            if (presenter_.Field(at.field).none.quietPlaceholder && presenter_.PutPlaceholderBack(at)) {
                ShowText(at);
                SetDiffersColour(box, presenter_.Differs(at));
                AfterEdit(at);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EditorWindow::ReshowTexts() {
    for (auto& [box, at] : textFields_) ShowText(Resolved(at));
}

void EditorWindow::RevealAndFocus(QWidget* control) {
    for (QWidget* w = control; w && w != this; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack) continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) tabs->setCurrentWidget(w);
    }
    const auto restoring = RaisedForScope(restoringFocus_);
    control->setFocus(Qt::OtherFocusReason);
}

void EditorWindow::OnFocusChanged(QWidget* old, QWidget* now) {
    // A control reached by the keyboard, or given the focus back after a
    // refused check, is scrolled into view.
    if (now) bodyArea_->BringIntoView(now);
    if (checking_ || restoringFocus_ || !now || old == now) return;
    // The user has moved on: a click refused before is no longer the one
    // under way.
    refusedClick_.Forget();
    if (!old || old->window() != window()) {
        ReturnToField(now);
        return;
    }
    // Choosing another tab hides the field's page, and the focus moves on
    // by itself: that is no leaving of the field for a control the user
    // chose (Apply still checks every changed field), nor an entering. It may
    // move twice in the one switch: on to the next control in the chain
    // (beside the scrolling body), then to the incoming page's own control.
    const bool pageHidden = old && isAncestorOf(old) && !old->isVisibleTo(this);
    if (pageHidden && !passingOn_) {
        passingOn_ = true;
        QTimer::singleShot(0, this, [this] { passingOn_ = false; });
    }
    if (pageHidden || passingOn_) {
        // A box with a quiet placeholder that the move lands in still gives
        // way: it never holds the focus while showing the placeholder.
        if (const auto it = textFields_.find(now);
            it != textFields_.end() && presenter_.Field(it->second.field).none.quietPlaceholder)
            EnterField(now);
        return;
    }
    if (old && LeaveRefused(old, now)) return;
    EnterField(now);
}

void EditorWindow::ReturnToField(QWidget* now) {
    const auto it = textFields_.find(now);
    if (it == textFields_.end()) return;
    const FieldRef at = Resolved(it->second);
    const EditorField& field = presenter_.Field(at.field);
    // The user never left the box. A box whose placeholder gives way only as
    // an edit keeps the placeholder the window put back while the focus was
    // away (after Apply or Cancel Changes), selected so that typing replaces
    // it; any other box is entered again (a quiet placeholder still gives
    // way without an edit).
    if (!field.none.quietPlaceholder && !field.none.placeholder.empty() && presenter_.Working(at) == field.none.placeholder) {
        if (auto* box = qobject_cast<QLineEdit*>(now)) box->selectAll();
        return;
    }
    EnterField(now);
}

void EditorWindow::EnterField(QWidget* now) {
    const auto it = textFields_.find(now);
    if (it == textFields_.end()) return;
    const FieldRef at = Resolved(it->second);
    if (presenter_.Enter(at)) {
        ShowText(at);
        SetDiffersColour(now, presenter_.Differs(at));
        AfterEdit(at);
    }
    AfterEnter(at);
}

bool EditorWindow::LeaveRefused(QWidget* old, QWidget* now) {
    const auto it = textFields_.find(old);
    if (it == textFields_.end() || !isAncestorOf(now) || noLeaveCheck_.count(now)) return false;
    QWidget* oldPage = TabPageOf(old, this);
    QWidget* newPage = TabPageOf(now, this);
    if (oldPage && newPage && oldPage != newPage && oldPage->parentWidget() == newPage->parentWidget()) return false;
    const FieldRef at = Resolved(it->second);
    const auto checking = RaisedForScope(checking_);
    const auto box = presenter_.Leave(at);
    const auto warning = presenter_.TakeWarning();
    // The check may have put "0" into an empty box or rewritten the value
    // the way the file will hold it.
    ShowText(at);
    SetDiffersColour(old, presenter_.Differs(at));
    UpdateEnabled();
    AfterLeave(at, !box);
    // A warning keeps the value and lets the click that moved the focus
    // run, but brings the user back to the box it is about (as a refusal
    // does, the control the focus went to is not entered).
    if (warning) host_.dialogs.Message(*warning);
    if (box) {
        host_.dialogs.Message(*box);
        refusedClick_.Refuse(now);
    }
    if (box || warning) RevealAndFocus(old);
    return box || warning;
}

void EditorWindow::Apply_Click() {
    if (ClickRefused(sender())) return;
    const auto failure = presenter_.Apply();
    if (const auto warning = presenter_.TakeWarning()) {
        const auto checking = RaisedForScope(checking_);
        host_.dialogs.Message(*warning);
    }
    if (failure) {
        if (failure->focusControl.empty() && !presenter_.Field(failure->at.field).selector.shownBy.empty()) {
            presenter_.ShowElement(failure->at.field, failure->at.index);
            ShowAll();
        }
        ReshowTexts();
        const auto checking = RaisedForScope(checking_);
        host_.dialogs.Message(failure->box);
        QWidget* focus = failure->focusControl.empty() ? Control(failure->at)
                                                       : findChild<QWidget*>(Q(failure->focusControl));
        if (focus) RevealAndFocus(focus);
        if (failure->applyFailBox) host_.dialogs.Message(EditorPresenter::ApplyFailBox());
        return;
    }
    for (const MessageBoxRequest& warning : presenter_.ApplyWarnings()) host_.dialogs.Message(warning);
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
