/*
 * Lays out the window for the analog meters and hands the editing to the EditorWindow base, which
 * is given the AnalogEditor pattern. The constructor builds one tab per meter and a last tab for
 * reference voltage and alarms, then fills the alarm number list, binds the controls and loads the
 * values, in that order. The two builders only create named controls and put no values in them.
 * The constructor finds two of those controls again by object name, so a name changed in a builder
 * must change there too.
 */
#include "editors/logic/ui/Analog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>

#include "editors/logic/AnalogEditor.h"
#include "editors/logic/ui/LogicListFillers.h"
#include "editors/ui/EditorLayout.h"
#include "model/groups/ModelArrays.h"

namespace qm740 {

namespace {

// A minus sign typed (or pasted) into the trip value box is entered as the
// "A" that marks a negative value.
class MinusAsAValidator : public QValidator {
public:
    using QValidator::QValidator;
    // QLineEdit takes back the text a validator has changed, so "-12" shows as "A12". One
    // character replaces one character, which keeps the caret position right. The answer is
    // Acceptable for every input, so this validator refuses no text.
    State validate(QString& input, int&) const override {
        input.replace(QLatin1Char('-'), QLatin1Char('A'));
        return Acceptable;
    }
};

}  // namespace

Analog::Analog(EditorHost host, QWidget* parent) : EditorWindow(AnalogEditor(), std::move(host), parent) {
    setWindowTitle(QStringLiteral("Analog Channels Configuration"));
    auto* layout = new QVBoxLayout(Body());
    tabs_ = EditorTabWidget();
    for (std::size_t meter = 1; meter <= kMeterCount; ++meter)
        tabs_->addTab(BuildChannelTab(meter), QStringLiteral("Ch %1").arg(meter));
    tabs_->addTab(BuildReferenceTab(), QStringLiteral("Reference / Meter Alarms"));
    layout->addWidget(tabs_);

    QHBoxLayout* buttons = ButtonRow();
    const auto [apply, cancel] = MakeApplyAndCancel(QStringLiteral("&Cancel Changes"));
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    KeepButtonsUnderControls();

    // The alarm number list must have its rows before Form_Load, as a value can only be selected
    // from rows that are there.
    FillMeterNumberCombo(findChild<QComboBox*>(QStringLiteral("MeterAlarmNumSet")));
    BindControls();
    auto* trip = findChild<QLineEdit*>(QStringLiteral("MeterSetPointSet"));
    // A line edit holds one validator, so this one replaces any set before it. The box is its
    // parent and deletes it.
    trip->setValidator(new MinusAsAValidator(trip));
    Form_Load();
    tabs_->setCurrentIndex(0);
    if (host_.markFrontTab) host_.markFrontTab();
}

// The meter number goes into each control's element name, so the same five rows serve every meter.
// After them row is 5, and that empty row takes the spare height and keeps the controls at the
// top.
QWidget* Analog::BuildChannelTab(std::size_t meter) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int row = 0;
    AddCombo(grid, row++, QStringLiteral("Meter Type"), ElementName("MeterType", meter));
    AddTextBox(grid, row++, QStringLiteral("Actual Low Value"), ElementName("RealLowSetting", meter));
    AddTextBox(grid, row++, QStringLiteral("Meter Low Value"), ElementName("MeterLowSetting", meter));
    AddTextBox(grid, row++, QStringLiteral("Actual High Value"), ElementName("RealHighSetting", meter));
    AddTextBox(grid, row++, QStringLiteral("Meter High Value"), ElementName("MeterHighSetting", meter));
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

QWidget* Analog::BuildReferenceTab() {
    auto* page = new QWidget;
    auto* column = new QHBoxLayout(page);
    auto* reference = new QGroupBox(QStringLiteral("Reference Voltage"));
    auto* referenceGrid = new QGridLayout(reference);
    // The caption is empty because the frame's title already names the box.
    AddTextBox(referenceGrid, 0, QString(), QStringLiteral("VrefSetting"));
    referenceGrid->setRowStretch(1, 1);
    column->addWidget(reference);

    auto* alarms = new QGroupBox(QStringLiteral("Meter Alarms"));
    auto* alarmGrid = new QGridLayout(alarms);
    int row = 0;
    AddCombo(alarmGrid, row++, QStringLiteral("Alarm Number"), QStringLiteral("MeterAlarmNumSet"));
    AddCombo(alarmGrid, row++, QStringLiteral("Meter Number"), QStringLiteral("MeterNumSet"));
    AddCombo(alarmGrid, row++, QStringLiteral("Alarm Type"), QStringLiteral("MeterAlarmTypeSet"));
    AddTextBox(alarmGrid, row++, QStringLiteral("Trip Value"), QStringLiteral("MeterSetPointSet"));
    AddCombo(alarmGrid, row++, QStringLiteral("Macro To Call"), QStringLiteral("MeterMacroSet"));
    alarmGrid->setRowStretch(row, 1);
    column->addWidget(alarms, 1);
    return page;
}

}  // namespace qm740
