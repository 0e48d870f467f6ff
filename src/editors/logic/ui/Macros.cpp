/*
 * Builds the macro window: tabs of macro boxes, a tab for port rules and receive macros, and a
 * function list whose entries are inserted by double click. The macros lie in three groups with
 * slots counted from 1, and the builders turn a slot into a macro number for the labels. Entering
 * or editing a macro box updates the slot counter through ShowSlotCount. Apply and Cancel run the
 * base handlers inside KeepShownAround, so the selected macro and port survive them. Erase goes
 * through the host's link and reloads the window by a callback.
 */
#include "editors/logic/ui/Macros.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/logic/MacroErase.h"
#include "editors/logic/MacrosEditor.h"
#include "editors/logic/ui/LogicListFillers.h"
#include "editors/ui/EditorLayout.h"
#include "editors/ui/ListFill.h"
#include "tables/MacroFunctions.h"
#include "tables/MacroTextRules.h"

namespace qm740 {

namespace {

// Index of the "91-105" tab, fixed by the order in which the constructor adds the tabs: four tabs
// at 0-3, three at 4-6, then this one. A tab added before it would shift the index.
constexpr int kExtendedTab = 7;

QString Q(const std::string& text) { return QString::fromStdString(text); }

const MacroGroup& Group(std::size_t g) { return kMacroGroups[g]; }

QLineEdit* MacroBox(const QString& name, int width) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setMinimumWidth(width);
    return box;
}

}  // namespace

// The EEPROM option sets four things here: the length of the function list, the macro numbers on
// offer, the extended tab and the frame with its codes. The timing is kept for Erase_Click.
Macros::Macros(EditorHost host, QWidget* parent, const LinkTiming& timing)
    : EditorWindow(MacrosEditor(), std::move(host), parent), timing_(timing) {
    setWindowTitle(QStringLiteral("Macros"));
    const bool hasEeprom = host_.config.HasEEPROM;
    auto* layout = new QHBoxLayout(Body());

    tabs_ = EditorTabWidget();
    // The first slots are 1, 11, 21 and 31, which gives the captions "1-10" to "31-40".
    for (std::size_t first = 1; first <= 31; first += 10)
        tabs_->addTab(BuildMacroTab(Group(0), first, first + 9, true), QStringLiteral("%1-%2").arg(first).arg(first + 9));
    // These are slots of the second group, which begins at macro 41, so 40 is added for the
    // caption: slots 21 to 40 are shown as "61-80".
    const std::size_t shortTabs[][2] = {{1, 20}, {21, 40}, {41, 50}};
    for (const auto& range : shortTabs)
        tabs_->addTab(BuildMacroTab(Group(1), range[0], range[1], true),
                      QStringLiteral("%1-%2").arg(range[0] + 40).arg(range[1] + 40));
    // This page has no code boxes; BuildPortTab holds the codes of these macros.
    tabs_->addTab(BuildMacroTab(Group(2), 1, 15, false), QStringLiteral("91-105"));
    tabs_->addTab(BuildPortTab(), QStringLiteral("Port Restrictions/RcvMacro"));
    layout->addWidget(tabs_);

    QVBoxLayout* side = SideColumn(3, 2);
    auto* listFrame = new QGroupBox(QStringLiteral("Function List"));
    auto* listLayout = new QVBoxLayout(listFrame);
    auto* headings = new QHBoxLayout;
    auto* numberHeading = new QLabel(QStringLiteral("Number"));
    numberHeading->setObjectName(QStringLiteral("FunctionListNumberHeading"));
    auto* descriptionHeading = new QLabel(QStringLiteral("Descriptiion"));
    descriptionHeading->setObjectName(QStringLiteral("FunctionListDescriptionHeading"));
    headings->addWidget(numberHeading);
    headings->addWidget(descriptionHeading, 1);
    listLayout->addLayout(headings);
    functionList_ = new QListWidget;
    functionList_->setObjectName(QStringLiteral("FunctionList"));
    functionList_->setUniformItemSizes(true);
    // Wide enough to read a function's description when the window is at
    // its least width.
    functionList_->setMinimumWidth(functionList_->fontMetrics().averageCharWidth() * 42);
    FillMacroFunctionList(functionList_, MacroFunctions(), hasEeprom);
    listLayout->addWidget(functionList_);
    side->addWidget(listFrame, 1);

    auto* counter = new QGridLayout;
    AddLabel(counter, 0, 0, QStringLiteral("Slot Counter"));
    charCounter_ = new QLineEdit;
    charCounter_->setObjectName(QStringLiteral("CharCounter"));
    charCounter_->setReadOnly(true);
    charCounter_->setMaximumWidth(50);
    counter->addWidget(charCounter_, 0, 1);
    // Tab 0 is in front when the window opens, so the limit starts with its caption; SSTab1_Click
    // changes it from then on.
    slotLimit_ = AddLabel(counter, 0, 2, Q(SlotLimitCaption(0)), QStringLiteral("NumberFunctionsLabel"));
    side->addLayout(counter);

    const auto [apply, cancel] = MakeApplyAndCancel(QStringLiteral("&Cancel Changes"), QStringLiteral("CancelChanges"),
                                                    [this] { ApplyButton_Click(); }, [this] { CancelButton_Click(); });
    auto* erase = new QPushButton(QStringLiteral("&Erase All Macros"));
    erase->setObjectName(QStringLiteral("Erase"));
    for (QPushButton* button : {apply, cancel, erase}) side->addWidget(button);
    connect(erase, &QPushButton::clicked, this, &Macros::Erase_Click);
    connect(functionList_, &QListWidget::itemDoubleClicked, this, &Macros::FunctionList_DblClick);
    connect(tabs_, &QTabWidget::currentChanged, this, &Macros::SSTab1_Click);

    // Macros 91-105 live in the external EEPROM.
    tabs_->setTabVisible(kExtendedTab, hasEeprom);
    // The port tab stays visible without the EEPROM, so the code frame on it is disabled instead
    // of hidden.
    frame25_->setEnabled(hasEeprom);

    // The selectors choose what the port restriction and the receive
    // macros show; the pattern binds them by name.
    FillMacroNumberCombo(macroNum_, hasEeprom);
    FillPortNumberCombo(rcvMacroPort_);
    BindControls();
    Form_Load();
    tabs_->setCurrentIndex(0);
    if (host_.markFrontTab) host_.markFrontTab();
}

// Takes slots of the group and not macro numbers. Slots 1 to 20 with codes give two pairs of
// frames, for 1-10 and 11-20; slots 1 to 15 without codes give a single frame.
QWidget* Macros::BuildMacroTab(const MacroGroup& group, std::size_t firstSlot, std::size_t lastSlot, bool withCodes) {
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    // Macros with their codes go ten to a pair of frames, the pairs side by
    // side: a page of twenty would not fit a small laptop screen's height.
    const std::size_t perColumn = withCodes ? 10 : lastSlot - firstSlot + 1;
    for (std::size_t top = firstSlot; top <= lastSlot; top += perColumn) {
        // Stops the last frame at lastSlot when fewer slots than perColumn remain.
        const std::size_t bottom = std::min(lastSlot, top + perColumn - 1);
        auto* functions = new QGroupBox(QStringLiteral("Functions"));
        auto* functionGrid = new QGridLayout(functions);
        functionGrid->setVerticalSpacing(2);
        QGridLayout* codeGrid = nullptr;
        if (withCodes) {
            auto* codes = new QGroupBox(QStringLiteral("DTMF Code"));
            codeGrid = new QGridLayout(codes);
            codeGrid->setVerticalSpacing(2);
            columns->addWidget(functions, 4);
            columns->addWidget(codes, 1);
        } else {
            columns->addWidget(functions);
        }
        for (std::size_t slot = top; slot <= bottom; ++slot) {
            const int row = static_cast<int>(slot - top);
            // Slot 1 is the group's first macro, hence the minus 1: with a first macro of 91, slot
            // 15 is labelled 105.
            AddLabel(functionGrid, row, 0, QString::number(slot + group.firstMacro - 1));
            functionGrid->addWidget(MacroBox(ElementName(group.textBox, slot), 240), row, 1);
            // Uses the same row as the macro box, so a code stands beside its macro although the
            // two are in different frames.
            if (codeGrid) codeGrid->addWidget(MacroBox(ElementName(group.codeBox, slot), 70), row, 0);
        }
        // Both grids get the stretch at the same row, which keeps their rows level with each
        // other.
        functionGrid->setRowStretch(static_cast<int>(perColumn), 1);
        if (codeGrid) codeGrid->setRowStretch(static_cast<int>(perColumn), 1);
    }
    return page;
}

// Keeps the two selector combos in members, since the constructor fills them and KeepShownAround
// sets them again.
QWidget* Macros::BuildPortTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    auto* assignments = new QGroupBox(QStringLiteral("Macro Port Assignments"));
    auto* assignmentGrid = new QGridLayout(assignments);
    macroNum_ = AddCombo(assignmentGrid, 0, QStringLiteral("Macro Number"), QStringLiteral("MacroNum"));
    AddCombo(assignmentGrid, 1, QStringLiteral("Ports Allowed To Run From"), QStringLiteral("PortToAllow"));
    grid->addWidget(assignments, 0, 0);

    auto* receive = new QGroupBox(QStringLiteral("Rcv Macros"));
    auto* receiveGrid = new QGridLayout(receive);
    rcvMacroPort_ = AddCombo(receiveGrid, 0, QStringLiteral("Port"), QStringLiteral("RcvMacroPortSet"));
    AddCombo(receiveGrid, 1, QStringLiteral("Macro Active"), QStringLiteral("RcvMacroActiveSet"));
    AddCombo(receiveGrid, 2, QStringLiteral("Macro Inactive"), QStringLiteral("RcvMacroInactiveSet"));
    grid->addWidget(receive, 1, 0);

    const MacroGroup& extended = Group(2);
    frame25_ = new QGroupBox(QStringLiteral("Macros 91-105 DTMF Code"));
    frame25_->setObjectName(QStringLiteral("Frame25"));
    auto* codeGrid = new QGridLayout(frame25_);
    codeGrid->setVerticalSpacing(2);
    for (std::size_t slot = 1; slot <= extended.count; ++slot) {
        const int row = static_cast<int>(slot - 1);
        AddLabel(codeGrid, row, 0, QString::number(slot + extended.firstMacro - 1),
                 ElementName("LabelMacroExtended", slot));
        codeGrid->addWidget(MacroBox(ElementName(extended.codeBox, slot), 70), row, 1);
    }
    // Spans three rows, so the tall code frame stands beside both frames on the left while the
    // empty third row takes the spare height.
    grid->addWidget(frame25_, 0, 1, 3, 1);
    grid->setRowStretch(2, 1);
    return page;
}

// The caption depends on the tab index, so it too relies on the order in which the tabs are added.
void Macros::SSTab1_Click(int tab) { slotLimit_->setText(Q(SlotLimitCaption(tab))); }

// Counts only for macro text boxes. A field outside the macro groups gives a null group, and a
// code box has a group but another name; both leave the counter unchanged. The count comes from
// the working value, in the units of MacroByteCount and not in characters.
void Macros::ShowSlotCount(FieldRef at) {
    const MacroGroup* group = MacroGroupOf(Presenter().Field(at.field).name);
    if (!group || Presenter().Field(at.field).name != group->textBox) return;
    charCounter_->setText(QString::number(MacroByteCount(Presenter().Working(at))));
}

void Macros::AfterEdit(FieldRef at) { ShowSlotCount(at); }

void Macros::AfterEnter(FieldRef at) { ShowSlotCount(at); }

// The text is set before the event goes on to the base filter, so the tooltip about to appear can
// already use it.
bool Macros::eventFilter(QObject* watched, QEvent* event) {
    // The tooltip spells out the macro the box shows at that moment.
    if (event->type() == QEvent::ToolTip) {
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            box->setToolTip(Q(MacroTooltip(box->text().toStdString())));
    }
    return EditorWindow::eventFilter(watched, event);
}

void Macros::FunctionList_DblClick(QListWidgetItem* item) {
    // The first click took the focus from the macro box: a refused leave
    // check drops the insertion too.
    if (ClickRefused(functionList_) || !item) return;
    const int number = item->data(Qt::UserRole).toInt();
    if (number <= 0) return;  // a separator row
    const std::string text = std::to_string(number);
    // The number is inserted as decimal text. It is captured by reference, so the function must be
    // used before this handler returns.
    InsertAtTarget([&text](const CaretText& box) { return InsertMacroFunctionAtCursor(box, text); });
}

// Runs a base handler and puts back the selection if the handler moved it. The macro comes from
// PortToAllow and the port from RcvMacroActiveSet; RcvMacroInactiveSet follows the same port combo
// and needs no reading of its own. With macro 12 and port 2 chosen, a handler that goes back to 1
// and 1 is followed by 12, 2 and 2 again.
void Macros::KeepShownAround(void (EditorWindow::*handler)()) {
    EditorPresenter& editor = Presenter();
    const std::size_t ports = *editor.FindField("PortToAllow");
    const std::size_t active = *editor.FindField("RcvMacroActiveSet");
    const std::size_t inactive = *editor.FindField("RcvMacroInactiveSet");
    // Must be read before the handler runs, as the old selection cannot be had from the presenter
    // afterwards.
    const std::size_t macro = editor.ShownElement(ports);
    const std::size_t port = editor.ShownElement(active);
    (this->*handler)();
    // If neither selection moved, the controls already show the right elements and nothing is
    // redrawn.
    if (editor.ShownElement(ports) == macro && editor.ShownElement(active) == port) return;
    editor.ShowElement(ports, macro);
    editor.ShowElement(active, port);
    editor.ShowElement(inactive, port);
    // The combos are matched by item data, which is the macro or port number, and not by row.
    SelectComboByItemData(macroNum_, std::to_string(macro));
    SelectComboByItemData(rcvMacroPort_, std::to_string(port));
    // Redraws the dependent fields last, when all three point at the restored elements.
    for (std::size_t field : {ports, active, inactive}) ShowField(field);
}

void Macros::ApplyButton_Click() { KeepShownAround(&EditorWindow::Apply_Click); }

void Macros::CancelButton_Click() { KeepShownAround(&EditorWindow::CancelChanges_Click); }

void Macros::Erase_Click() {
    // Without a link function from the host the click does nothing.
    if (ClickRefused(sender()) || !host_.withLink) return;
    // The host supplies the link and its settings to this function, so the erase does not open a
    // link of its own.
    host_.withLink([this](const LinkSeams& seams, const LinkSettings& settings) {
        // Edits not applied go with the macros: the window shows the
        // emptied model from macro 1 and port 1 on.
        EraseAllMacros(seams, settings, host_.config, [this] { Form_Load(); }, timing_);
    });
}

}  // namespace qm740
