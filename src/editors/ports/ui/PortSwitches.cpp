/*
 * Builds the port switches window and reports which unit the transmit statistics should be shown
 * in. The constructor makes one frame for each of the three ports and a bottom row for the
 * settings common to them, then binds the controls and loads the form. An edit of the unit field
 * is announced at once from the working values. A cancel announces the unit held in the
 * configuration, so a listener that followed an unapplied edit falls back to it.
 */
#include "editors/ports/ui/PortSwitches.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editors/ports/PortSwitchesEditor.h"
#include "editors/ports/TransmitStatistics.h"
#include "editors/ui/EditorLayout.h"

namespace qm740 {

PortSwitches::PortSwitches(EditorHost host, QWidget* parent)
    : EditorWindow(PortSwitchesEditor(), std::move(host), parent) {
    setWindowTitle(QStringLiteral("Port Switches"));
    auto* layout = new QVBoxLayout(Body());
    auto* ports = new QHBoxLayout;
    for (std::size_t port = 1; port <= 3; ++port) ports->addWidget(BuildPortFrame(port));
    layout->addLayout(ports);

    QHBoxLayout* bottom = ButtonRow();
    auto* speech = new QCheckBox(QStringLiteral("Allow Speech w/Terminator"));
    speech->setObjectName(QStringLiteral("AllowTerminatorSpeechSet"));
    bottom->addWidget(speech);
    QGroupBox* units = OptionFrame(QStringLiteral("TX Timer Units"), QStringLiteral("Minutes"),
                                   QStringLiteral("TXKeyMinutesSelect"), QStringLiteral("Hours"),
                                   QStringLiteral("TxKeyHoursSelect"));
    // Side by side: the row of the buttons stays low.
    qobject_cast<QBoxLayout*>(units->layout())->setDirection(QBoxLayout::LeftToRight);
    bottom->addWidget(units);
    // The stretch takes the spare width, keeping the settings at the left and the two buttons at
    // the right.
    bottom->addStretch();
    const auto [apply, cancel] = MakeApplyAndCancel(QStringLiteral("Cancel Changes"));
    bottom->addWidget(apply);
    bottom->addWidget(cancel);

    BindControls();
    Form_Load();
}

// Builds the frame of one port. Controls carry the same field names in each frame and differ by
// the port that ElementName adds, so a name has to be unique within a frame.
QWidget* PortSwitches::BuildPortFrame(std::size_t port) {
    auto name = [port](const char* field) { return ElementName(field, port); };
    auto* frame = new QGroupBox(QStringLiteral("Port %1").arg(port));
    auto* grid = new QGridLayout(frame);
    // Two columns of check boxes and of option frames, so that the three
    // ports side by side fit a small laptop screen.
    const std::pair<const char*, const char*> checks[] = {
        {"TxEnable", "Transmitter Enable"},   {"RxEnable", "Receiver Enable"},   {"FDup", "Repeater Mode"},
        {"DTMFEnable", "DTMF Enable"},        {"DTMFNeedPL", "DTMF Require Tone"}, {"DTMFMute", "DTMF Mute"},
        {"DTMFCovertone", "DTMF Covertone"},  {"MonMix", "Monitor Mix"},          {"Kerchunk", "Kerchunk Filter"},
        {"SpeechOverride", "Speech Override"}, {"SpeechIDOverride", "Speech ID Override"}};
    constexpr int kCheckRows = 6;
    int check = 0;
    for (const auto& [field, caption] : checks) {
        auto* box = new QCheckBox(QString::fromLatin1(caption));
        box->setObjectName(name(field));
        // Fills column by column: check 5 goes to row 5, column 0, and check 7 to row 1, column 1.
        grid->addWidget(box, check % kCheckRows, check / kCheckRows);
        ++check;
    }
    // The access mode takes the place left free after the last check box.
    auto* access = new QHBoxLayout;
    access->addWidget(new QLabel(QStringLiteral("Access Mode")));
    auto* accessMode = new QComboBox;
    accessMode->setObjectName(name("AccessMode"));
    access->addWidget(accessMode, 1);
    // The eleven check boxes end at row 4, column 1, so row 5 of that column is free. A twelfth
    // check box would land in this cell.
    grid->addLayout(access, kCheckRows - 1, 1);
    int row = kCheckRows;

    QGroupBox* encode = OptionFrame(QStringLiteral("Tone Encode Control"), QStringLiteral("Timer Starts After COS"),
                                    name("PLCOS"), QStringLiteral("Timer Starts After CT"), name("PLCT"));
    auto* id = new QCheckBox(QStringLiteral("ON During ID/Speech"));
    id->setObjectName(name("PLID"));
    // Joins the frame's own layout below the two options; being a check box, it is set
    // independently of them.
    encode->layout()->addWidget(id);
    grid->addWidget(encode, row, 0);
    // The right-hand frame of each pair advances the row, so the left-hand one must be added
    // first: the pairs take rows 6 and 7, and the RSSI frame row 8 across both columns.
    grid->addWidget(OptionFrame(QStringLiteral("Tone Encode Polarity"), QStringLiteral("Low"), name("PLLow"),
                                QStringLiteral("High"), name("PLHigh")),
                    row++, 1);
    grid->addWidget(OptionFrame(QStringLiteral("DTMF Evaluate On Closure"), QStringLiteral("COS"), name("COSCloseSet"),
                                QStringLiteral("Tone"), name("PLCloseSet")),
                    row, 0);
    grid->addWidget(OptionFrame(QStringLiteral("ID Timer Start"), QStringLiteral("On COS"), name("IDCOSSelect"),
                                QStringLiteral("On PTT"), name("IDPTTSelect")),
                    row++, 1);

    auto* rssi = new QGroupBox(QStringLiteral("RSSI Threshold"));
    auto* rssiGrid = new QGridLayout(rssi);
    AddTextBox(rssiGrid, 0, QStringLiteral("Low"), name("RSSILowSet"));
    // Both thresholds share row 0; the empty argument stands where other boxes pass a unit such as
    // "Hz".
    AddTextBox(rssiGrid, 0, QStringLiteral("High"), name("RSSIHighSet"), {}, 2);
    grid->addWidget(rssi, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    return frame;
}

// Despite the field's name, the value "1" is announced as hours, the same reading that
// TransmitTimeInHours gives to TxKeySelect. Edits of other fields emit nothing.
void PortSwitches::AfterEdit(FieldRef at) {
    if (Presenter().Field(at.field).name == "TXKeyMinutesSelect") emit TxTimeUnitChosen(Presenter().Working(at) == "1");
}

// Reads the configuration instead of the working values, and emits after each cancel, even if the
// unit had not been touched.
void PortSwitches::AfterCancel() { emit TxTimeUnitChosen(TransmitTimeInHours(host_.config)); }

}  // namespace qm740
