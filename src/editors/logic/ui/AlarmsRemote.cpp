/*
 * Lays out the window for the logic alarms and the remote base, and makes each frame of radio
 * buttons act as one field of the editor. The constructor creates the controls, fills the number
 * lists, binds everything and then loads the form. A click on a radio button passes its value to
 * the presenter as an edit; in the other direction ShowOptions reads the presenter's working value
 * and sets the buttons. Both use groups_, which ties a field to its frame, its buttons and their
 * values.
 */
#include "editors/logic/ui/AlarmsRemote.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editors/logic/AlarmsRemoteEditor.h"
#include "editors/ui/EditorLayout.h"
#include "editors/ui/ListFill.h"
#include "model/OptionCounts.h"
#include "tables/NumberList.h"

namespace qm740 {

namespace {

// Needed when the value held matches none of a group's buttons: the group must then show no choice
// at all, not the one left from the memory shown before.
void Uncheck(QRadioButton* button) {
    // An exclusive button cannot be cleared by itself.
    button->setAutoExclusive(false);
    button->setChecked(false);
    // Without this, a later click on the button would no longer clear the others in its frame.
    button->setAutoExclusive(true);
}

}  // namespace

// The host has been moved into the base class by the time the body runs, so the body must read
// host_ and not the parameter. The frames come first because the list filling and the binding look
// for controls that they create.
Alarms_Remote::Alarms_Remote(EditorHost host, QWidget* parent)
    : EditorWindow(AlarmsRemoteEditor(), std::move(host), parent) {
    setWindowTitle(QStringLiteral("Alarms"));
    auto* layout = new QVBoxLayout(Body());
    auto* top = new QHBoxLayout;
    top->addWidget(BuildAlarmFrame());
    top->addWidget(BuildRadioFrame());
    layout->addLayout(top);
    layout->addWidget(BuildMemoryFrame());

    QHBoxLayout* buttons = ButtonRow();
    const auto [apply, cancel] = MakeApplyAndCancel(QStringLiteral("&Cancel Changes"));
    buttons->addStretch();
    buttons->addLayout(ButtonWithNote(apply, QStringLiteral("All")));
    buttons->addLayout(ButtonWithNote(cancel, QStringLiteral("All")));
    KeepButtonsUnderControls();

    // The box is found by its object name, which must stay the same as the one given in
    // BuildAlarmFrame.
    FillList(findChild<QComboBox*>(QStringLiteral("AlarmNumSet")), NumberList(1, static_cast<int>(kLogicAlarmCount)));
    // The memory count is the one the editor was made with.
    FillList(memories_, NumberList(1, static_cast<int>(RemoteMemoryCount(host_.config))));
    // Sends the memory box's events through eventFilter below, which drops most keys.
    memories_->installEventFilter(this);
    BindControls();
    // Fills groups_, and so has to come before the form is loaded: with no groups ShowOptions
    // would set no buttons.
    BindOptionGroups();
    Form_Load();
    // The host may leave this callback empty.
    if (host_.markFrontTab) host_.markFrontTab();
}

// The second text in each call names the control for later lookup, so renaming one here breaks the
// code that searches for it.
QWidget* Alarms_Remote::BuildAlarmFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Logic Alarm Setup"));
    auto* grid = new QGridLayout(frame);
    int row = 0;
    AddCombo(grid, row++, QStringLiteral("Alarm Number"), QStringLiteral("AlarmNumSet"));
    AddCheckBox(grid, row++, QStringLiteral("Alarm Enabled"), QStringLiteral("LogicAlarmEnabled"));
    AddCombo(grid, row++, QStringLiteral("High-to-Low Macro To Use"), QStringLiteral("UseLowMacroSet"));
    AddCombo(grid, row++, QStringLiteral("Low-to-High Macro To Use"), QStringLiteral("UseHighMacroSet"));
    return frame;
}

QWidget* Alarms_Remote::BuildRadioFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Remote Base Setup"));
    auto* grid = new QGridLayout(frame);
    int row = 0;
    AddCombo(grid, row++, QStringLiteral("Radio Type"), QStringLiteral("RadioType"));
    AddCombo(grid, row++, QStringLiteral("Yaesu Type"), QStringLiteral("YaesuType"));
    AddTextBox(grid, row++, QStringLiteral("Remote Base Prefix"), QStringLiteral("RemoteBasePrefixSet"));
    return frame;
}

QWidget* Alarms_Remote::BuildMemoryFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Remote Base Memories"));
    auto* layout = new QHBoxLayout(frame);
    auto* grid = new QGridLayout;
    // Kept as a member because the constructor fills it, BindOptionGroups listens to it and
    // eventFilter compares against it.
    memories_ = AddCombo(grid, 0, QStringLiteral("Memory Number"), QStringLiteral("OtherMemoryNum"));
    AddTextBox(grid, 1, QStringLiteral("Frequency"), QStringLiteral("OtherFreqStringSet"));
    AddTextBox(grid, 2, QStringLiteral("CTCSS Code"), QStringLiteral("OtherCTCSSSet"));
    layout->addLayout(grid);
    // The order of the buttons in these three groups carries meaning: BindOptionGroups gives them
    // their values by position. Moving a button without moving its row in the field's list would
    // make it store another button's value.
    layout->addWidget(AddOptionGroup(
        kOffsetField, QStringLiteral("Offset"),
        {{"OtherMinus", QStringLiteral("- Minus")}, {"OtherSimplex", QStringLiteral("Simplex")},
         {"OtherPlus", QStringLiteral("+ Plus")}}));
    layout->addWidget(AddOptionGroup(
        kCtcssModeField, QStringLiteral("CTCSS Mode"),
        {{"OtherNoPL", QStringLiteral("Off")}, {"OtherEncode", QStringLiteral("Encode")},
         {"OtherDecode", QStringLiteral("Decode")}}));
    layout->addWidget(AddOptionGroup(
        kRadioModeField, QStringLiteral("Mode"),
        {{"LSBSet", QStringLiteral("LSB")}, {"USBSet", QStringLiteral("USB")}, {"CWSet", QStringLiteral("CW")},
         {"FMSet", QStringLiteral("FM")}, {"AMSet", QStringLiteral("AM")}}));
    return frame;
}

// The frame carries the field's name, by which BindOptionGroups finds it again. All buttons of a
// group have this frame as parent, so Qt lets them exclude one another without touching the other
// groups.
QGroupBox* Alarms_Remote::AddOptionGroup(const char* field, const QString& title,
                                         const std::vector<std::pair<const char*, QString>>& buttons) {
    auto* frame = new QGroupBox(title);
    frame->setObjectName(QString::fromLatin1(field));
    auto* column = new QVBoxLayout(frame);
    for (const auto& [name, caption] : buttons) {
        auto* button = new QRadioButton(caption);
        button->setObjectName(QString::fromLatin1(name));
        // Black of its own, so that only the frame's caption turns red.
        SetDiffersColour(button, false);
        column->addWidget(button);
    }
    return frame;
}

// Each name must exist both as a field of the editor and as a frame in the window, since both
// lookups are used without a test.
void Alarms_Remote::BindOptionGroups() {
    EditorPresenter& editor = Presenter();
    for (const char* name : {kOffsetField, kCtcssModeField, kRadioModeField}) {
        OptionGroup group;
        group.field = *editor.FindField(name);
        group.frame = findChild<QGroupBox*>(QString::fromLatin1(name));
        const ListTable& values = editor.Field(group.field).list(host_.config);
        const auto buttons = group.frame->findChildren<QRadioButton*>();
        // Buttons count from 0 and list rows from 1, so in the offset group "- Minus" (0) takes
        // row 1 and "+ Plus" (2) takes row 3. The list needs at least as many rows as there are
        // buttons.
        for (int i = 0; i < buttons.size(); ++i) {
            // The buttons stand in the order of the group's values.
            const std::string value = values.Row(static_cast<std::size_t>(i) + 1).code;
            group.buttons.emplace_back(buttons[i], value);
            // The signal is clicked and not toggled, so setting buttons from ShowOptions does not
            // count as an edit. Field, frame and value are captured by copy because the group is
            // moved away below, while the shown element is asked for at the click, so the edit
            // goes to the memory selected at that moment.
            connect(buttons[i], &QRadioButton::clicked, this, [this, field = group.field, frame = group.frame, value] {
                OnEdited({field, Presenter().ShownElement(field)}, value, frame, nullptr);
            });
        }
        groups_.push_back(std::move(group));
    }
    // Choosing a memory shows its options too.
    connect(memories_, &QComboBox::activated, this, [this] { ShowOptions(); });
}

// Reads the working value of the element now shown, so it has to run again whenever another memory
// is chosen.
void Alarms_Remote::ShowOptions() {
    const EditorPresenter& editor = Presenter();
    for (const OptionGroup& group : groups_) {
        const FieldRef at{group.field, editor.ShownElement(group.field)};
        const std::string& value = editor.Working(at);
        for (const auto& [button, buttonValue] : group.buttons) {
            // Each button is set one way or the other. If the value is that of the second button,
            // the first is cleared, the second checked and the third cleared.
            if (buttonValue == value)
                button->setChecked(true);
            else
                Uncheck(button);
        }
        // The colour belongs to the frame as a whole and tells whether the shown element differs,
        // whichever button is chosen.
        SetDiffersColour(group.frame, editor.Differs(at));
    }
}

void Alarms_Remote::AfterShow() { ShowOptions(); }

void Alarms_Remote::AfterEdit(FieldRef at) {
    // Another radio type may have put the Yaesu model back to "Non-Yaesu".
    if (Presenter().Field(at.field).name == "RadioType") ShowField(*Presenter().FindField("YaesuType"));
}

bool Alarms_Remote::eventFilter(QObject* watched, QEvent* event) {
    // The memory is chosen with the mouse: keys in its list do nothing
    // (but Tab still moves on to the next control).
    if (watched == memories_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        // The cast holds because the test above lets only key presses and releases through.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // True ends the event here and false lets the combo box have it: Down gives true and is
        // dropped, Tab gives false and moves the focus. Backtab is listed apart because Qt reports
        // Shift+Tab as a key of its own.
        return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    // Other objects, and other events of the memory box, still need the base class's handling.
    return EditorWindow::eventFilter(watched, event);
}

}  // namespace qm740
