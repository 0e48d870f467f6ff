/*
 * Builds the scheduler and clock window from named Qt controls and leaves loading and editing to
 * the shared EditorWindow base. The constructor makes the frames first, since binding, label
 * lookups and the setpoint list all need the controls to exist, then loads the form and selects
 * the first setpoint. Shows and edits come back through AfterShow and AfterEdit, which refresh the
 * "NONE" text of the two month combos. Set Clock takes its own path through the host's link and
 * hands over a callback that can zero the correction box.
 */
#include "editors/logic/ui/Scheduler.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/logic/SchedulerEditor.h"
#include "editors/logic/ui/LogicListFillers.h"
#include "editors/ui/EditorLayout.h"
#include "link/ClockSetting.h"

namespace qm740 {

namespace {

// The label is added on its own because it needs an object name: the constructor looks up
// WOMLabel, Label16, Label17 and Label18 by name to tie their enabled state to a field. AddCombo
// therefore gets an empty caption.
QComboBox* NamedCombo(QGridLayout* grid, int row, const QString& caption, const QString& labelName,
                      const QString& name) {
    AddLabel(grid, row, 0, caption, labelName);
    return AddCombo(grid, row, QString(), name, 0);
}

}  // namespace

Scheduler::Scheduler(EditorHost host, QWidget* parent) : EditorWindow(SchedulerEditor(), std::move(host), parent) {
    setWindowTitle(QStringLiteral("Scheduler/Clock Configuration"));
    auto* layout = new QVBoxLayout(Body());
    auto* top = new QHBoxLayout;
    // The frames are made without a parent. Adding them to layouts that hang from Body() gives
    // them one, so Qt deletes them with the window and findChild can reach the controls inside
    // them.
    top->addWidget(BuildSetpointFrame());
    top->addWidget(BuildDaylightSavingFrame());
    layout->addLayout(top);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BuildClockFrame());
    auto* dateFormat = new QGroupBox(QStringLiteral("Date Format"));
    auto* dateLayout = new QVBoxLayout(dateFormat);
    auto* dateNote = new QLabel(QStringLiteral("Date Format is taken from the Windows Regional setting in your computer "
                                               "(Control Panel | Regional and Language Options)"));
    dateNote->setWordWrap(true);
    dateLayout->addWidget(dateNote);
    bottom->addWidget(dateFormat);
    layout->addLayout(bottom);

    QHBoxLayout* buttons = ButtonRow();
    const auto [apply, cancel] = MakeApplyAndCancel(QStringLiteral("&Cancel Changes"));
    buttons->addStretch();
    buttons->addLayout(ButtonWithNote(apply, QStringLiteral("All Setpoints")));
    buttons->addLayout(ButtonWithNote(cancel, QStringLiteral("All Setpoints")));
    KeepButtonsUnderControls();

    // This name must match the one given in BuildSetpointFrame, because the pointer is used
    // without a test here and again when the first setpoint is selected.
    auto* setpoints = findChild<QComboBox*>(QStringLiteral("SetPointNumSet"));
    FillSetpointNumberCombo(setpoints);
    BindControls();
    // The results of FindField below are dereferenced directly, so each name has to stay in step
    // with a field of SchedulerEditor().
    const EditorPresenter& editor = Presenter();
    FollowEnabled(findChild<QWidget*>(QStringLiteral("WOMLabel")), {*editor.FindField("WeekSet"), 1});
    // The stop month alone decides for this whole group. Label16 sits in the Start frame, so the
    // start week's caption follows the stop month too, not the start month.
    const FieldRef stopMonth{*editor.FindField("DSTMonthStopSet"), 0};
    for (const char* name : {"Label16", "Label17", "Label18", "Frame5"})
        FollowEnabled(findChild<QWidget*>(QString::fromLatin1(name)), stopMonth);
    // The caption, the unit and the hint about negative values all follow the correction box, so
    // the row greys as one.
    const FieldRef correction{*editor.FindField("ClockCorrectionSet"), 0};
    for (const char* name : {"Label7", "Label8", "Label13"})
        FollowEnabled(findChild<QWidget*>(QString::fromLatin1(name)), correction);
    Form_Load();
    setpoints->setCurrentIndex(0);
    // The host parameter was moved into the base class, so only the member host_ may be used here.
    // The hook is optional and is tested before the call.
    if (host_.markFrontTab) host_.markFrontTab();
}

QWidget* Scheduler::BuildSetpointFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Scheduler"));
    auto* grid = new QGridLayout(frame);
    int row = 0;
    AddCombo(grid, row++, QStringLiteral("Setpoint Number"), QStringLiteral("SetPointNumSet"));
    AddCombo(grid, row++, QStringLiteral("Day Of The Week"), QStringLiteral("DOWSet"));
    AddCombo(grid, row++, QStringLiteral("Start Hours"), QStringLiteral("HoursSet"));
    AddCombo(grid, row++, QStringLiteral("Start Minutes"), QStringLiteral("MinutesSet"));
    AddCombo(grid, row++, QStringLiteral("Macro To Run"), QStringLiteral("MacroSet"));
    AddCombo(grid, row++, QStringLiteral("MonthTo Run"), QStringLiteral("MonthToRunSet"));
    AddCheckBox(grid, row++, QStringLiteral("Monthly"), QStringLiteral("DOMEnable"));
    NamedCombo(grid, row++, QStringLiteral("Number of Occurance                    this month"),
               QStringLiteral("WOMLabel"), QStringLiteral("WeekSet"));
    return frame;
}

QWidget* Scheduler::BuildDaylightSavingFrame() {
    auto* frame = new QGroupBox(QStringLiteral("DayLight Savings"));
    auto* column = new QVBoxLayout(frame);
    auto* start = new QGroupBox(QStringLiteral("Start"));
    auto* startGrid = new QGridLayout(start);
    // The two month combos are kept as members because ShowNoneMonths revisits them after each
    // show and edit.
    monthStart_ = AddCombo(startGrid, 0, QStringLiteral("Month"), QStringLiteral("DSTMonthStartSet"));
    NamedCombo(startGrid, 1, QStringLiteral("Number of  Occurance of Sunday"), QStringLiteral("Label16"),
               QStringLiteral("DSTWeekStartSet"));
    AddCombo(startGrid, 2, QStringLiteral("Start Hour"), QStringLiteral("DSTStartHourSet"));
    column->addWidget(start);
    // The end hour stays usable while the rule is disabled, so it stands
    // beside the "End" frame, which greys with the rule.
    auto* end = new QGroupBox(QStringLiteral("End"));
    end->setObjectName(QStringLiteral("Frame5"));
    auto* endGrid = new QGridLayout(end);
    monthStop_ = NamedCombo(endGrid, 0, QStringLiteral("Month"), QStringLiteral("Label17"),
                            QStringLiteral("DSTMonthStopSet"));
    NamedCombo(endGrid, 1, QStringLiteral("Number of  Occurance of Sunday"), QStringLiteral("Label18"),
               QStringLiteral("DSTWeekStopSet"));
    column->addWidget(end);
    auto* endHour = new QGridLayout;
    AddCombo(endHour, 0, QStringLiteral("End Hour"), QStringLiteral("DSTEndHourSet"));
    column->addLayout(endHour);
    return frame;
}

QWidget* Scheduler::BuildClockFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Real Time Clock"));
    auto* grid = new QGridLayout(frame);
    int row = 0;
    AddCheckBox(grid, row++, QStringLiteral("Say Year"), QStringLiteral("SayYearSet"));
    AddCheckBox(grid, row++, QStringLiteral("24 Hour Readback"), QStringLiteral("TwentyFourSet"));
    AddCheckBox(grid, row++, QStringLiteral("Say Hours"), QStringLiteral("HoursSelect"));
    // Caption, box and unit share one grid row, so row advances only with the last of the three.
    AddLabel(grid, row, 0, QStringLiteral("Clock Correction"), QStringLiteral("Label7"));
    AddTextBox(grid, row, QString(), QStringLiteral("ClockCorrectionSet"), QString(), 0);
    AddLabel(grid, row++, 2, QStringLiteral("seconds"), QStringLiteral("Label8"));
    auto* hint = AddLabel(grid, row++, 0,
                          QStringLiteral("To enter a negative value, use a                    leading 'A'.            "
                                         "         For example, A3 for negative 3"),
                          QStringLiteral("Label13"));
    // AddLabel has already advanced row, so row - 1 is the hint's own row: it was placed in row 4,
    // row is now 5, and the hint goes back to row 4 spanning three columns. Without the span the
    // long text would widen the caption column. The note further down is handled the same way.
    grid->addWidget(hint, row - 1, 0, 1, 3);
    auto* clockSet = new QPushButton(QStringLiteral("Set Clock"));
    clockSet->setObjectName(QStringLiteral("ClockSet"));
    grid->addWidget(clockSet, row++, 0);
    auto* note = AddLabel(grid, row++, 0,
                          QStringLiteral("Note: Setting the Clock will immediately set the QM740 clock and calendar to "
                                         "your computer's system time"),
                          QStringLiteral("Label6"));
    note->setWordWrap(true);
    grid->addWidget(note, row - 1, 0, 1, 3);
    connect(clockSet, &QPushButton::clicked, this, &Scheduler::ClockSet_Click);
    return frame;
}

// The refusal test comes first, so a refused click never reaches the link. The inner ClockSet is a
// free function that gets the zeroing step as a callback and decides whether to run it. Both
// lambdas capture this, so the window must still exist when they run.
void Scheduler::ClockSet_Click() {
    if (ClickRefused(sender())) return;
    host_.withLink([this](const LinkSeams& seams, const LinkSettings& settings) {
        ClockSet(seams, settings, host_.config, host_.config.DatLoaded, [this] { ZeroClockCorrection(); });
    });
}

void Scheduler::ZeroClockCorrection() { TypeInto({*Presenter().FindField("ClockCorrectionSet"), 0}, "0"); }

void Scheduler::AfterShow() { ShowNoneMonths(); }

// The edited field is ignored and both months are refreshed, so a change to or from "NONE" shows
// whichever control caused it.
void Scheduler::AfterEdit(FieldRef) { ShowNoneMonths(); }

void Scheduler::ShowNoneMonths() {
    // A month the dat file gives as "NONE" has no entry: the combo says so
    // and selects nothing.
    const EditorPresenter& editor = Presenter();
    for (QComboBox* combo : {monthStart_, monthStop_}) {
        // Each combo's object name is also its field name, which is how the widget leads back to
        // the working value. Renaming one without the other breaks this lookup.
        const auto field = editor.FindField(combo->objectName().toStdString());
        // Qt shows placeholder text only while no row is selected. The empty string in the other
        // case clears an earlier "NONE", which would otherwise reappear whenever the combo had no
        // selection.
        combo->setPlaceholderText(editor.Working({*field, 0}) == "NONE" ? QStringLiteral("NONE") : QString());
    }
}

}  // namespace qm740
