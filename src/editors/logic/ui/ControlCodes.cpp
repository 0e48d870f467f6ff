/*
 * Builds the special codes window and draws the parts of it that need more than a plain bound
 * control. The constructor creates both columns, then Form_Load_Guarded fills the lists, binds the
 * controls and loads the values. The toll restriction list, the macro subset combos and the
 * colours of the option frames are drawn here from the presenter's working values, by AfterShow
 * and by the click handlers. The handlers change the presenter first and then update only the
 * control concerned. Toll list lines carry their slot number, which ties a line to its place in
 * the model.
 */
#include "editors/logic/ui/ControlCodes.h"

#include <exception>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editors/logic/ControlCodesEditor.h"
#include "editors/logic/ui/LogicListFillers.h"
#include "editors/ui/EditorLayout.h"
#include "editors/ui/ListFill.h"
#include "model/SystemError.h"
#include "tables/NumberList.h"

namespace qm740 {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The layout passes to the new frame, and the widgets already placed in it become the frame's
// children.
QGroupBox* Frame(const QString& title, QLayout* layout) {
    auto* frame = new QGroupBox(title);
    frame->setLayout(layout);
    return frame;
}

// A frame holding one text box and nothing else.
QGroupBox* BoxFrame(const QString& title, const QString& caption, const QString& name) {
    auto* grid = new QGridLayout;
    AddTextBox(grid, 0, caption, name);
    return Frame(title, grid);
}

// Built at the first call and kept for the life of the program, so the returned reference stays
// valid.
const ListTable& AutoDialSlots() {
    static const ListTable table = NumberList(1, static_cast<int>(kAutoDialCount));
    return table;
}

}  // namespace

SpecialCodes::SpecialCodes(EditorHost host, QWidget* parent)
    : EditorWindow(SpecialCodesEditor(), std::move(host), parent) {
    setWindowTitle(QStringLiteral("Special Codes"));
    auto* layout = new QVBoxLayout(Body());
    auto* columns = new QHBoxLayout;
    columns->addWidget(BuildLeftColumn());
    columns->addWidget(BuildAutopatchFrame());
    layout->addLayout(columns);

    // The buttons are made before Form_Load_Guarded runs, so the window is complete when its
    // values are loaded.
    QHBoxLayout* buttons = ButtonRow();
    // Every access key of this window, the menu bar's among them, is its
    // own: Alt+A is the toll list's Add here, Alt+D the menu's DTMF pad.
    const auto [apply, cancel] = MakeApplyAndCancel(QStringLiteral("&Cancel Changes"));
    apply->setText(QStringLiteral("A&pply"));
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);

    Form_Load_Guarded();
}

// Keeps an exception from leaving the constructor: it is shown as a system error under the name
// Form_Load, and the steps after the failing one are skipped. The call comes from this class's
// constructor because virtual calls made while EditorWindow's constructor runs would not reach
// AfterShow and AfterEdit here.
void SpecialCodes::Form_Load_Guarded() {
    try {
        // The lists are filled before the load because ShowMacroSubset selects by item data, which
        // finds nothing in an empty combo.
        FillList(autoDialSlot_, AutoDialSlots());
        FillMacroNumberCombo(subsetStart_, host_.config.HasEEPROM);
        FillMacroNumberCombo(subsetEnd_, host_.config.HasEEPROM);
        BindControls();
        Form_Load();
        // Done after binding and loading, so the disabled state set here is the last word on these
        // controls when the window opens.
        if (!host_.config.HasAP1) DisableAutopatch();
    } catch (const std::exception& e) {
        ShowSystemError(host_.dialogs, ErrorInfo{0, e.what()}, "SpecialCodes", "Form_Load", "", "");
    }
}

QWidget* SpecialCodes::BuildLeftColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* regenerate = new QGridLayout;
    AddLabel(regenerate, 0, 1, QStringLiteral("Prefix"));
    AddLabel(regenerate, 0, 2, QStringLiteral("Send To Port"));
    AddLabel(regenerate, 0, 3, QStringLiteral("Macro To Use"));
    // Grid row 0 holds the headings, so the row for port n is grid row n and no offset is needed.
    // The text box brings its own "#n" caption in column 0, while the two combos are placed by
    // hand under their headings.
    for (std::size_t row = 1; row <= kPortCount; ++row) {
        const int r = static_cast<int>(row);
        AddTextBox(regenerate, r, QStringLiteral("#%1").arg(row), ElementName("DTMFRegenPrefixSet", row));
        auto* port = new QComboBox;
        port->setObjectName(ElementName("DTMFPortSet", row));
        regenerate->addWidget(port, r, 2);
        auto* macro = new QComboBox;
        macro->setObjectName(ElementName("DTMFSpeechSet", row));
        regenerate->addWidget(macro, r, 3);
    }
    layout->addWidget(Frame(QStringLiteral("DTMF Regenerate"), regenerate));

    auto* prefixes = new QHBoxLayout;
    prefixes->addWidget(BoxFrame(QStringLiteral("DTMF Pad Test"), QStringLiteral("Prefix"),
                                 QStringLiteral("DTMFTestPrefixSet")));
    prefixes->addWidget(BoxFrame(QStringLiteral("Pre Access Code"), {}, QStringLiteral("PreAccessSet")));
    prefixes->addWidget(BoxFrame(QStringLiteral("Pre Command Prefix"), {}, QStringLiteral("PreProgramSet")));
    layout->addLayout(prefixes);

    auto* subset = new QGridLayout;
    subsetStart_ = AddCombo(subset, 0, QStringLiteral("Start"), QStringLiteral("cboMacroSubsetStart"));
    // A caption and its control take two columns: Start uses 0 and 1, End starts at 2 and the
    // check box at 4, all in one row.
    subsetEnd_ = AddCombo(subset, 0, QStringLiteral("End"), QStringLiteral("cboMacroSubsetEnd"), 2);
    AddCheckBox(subset, 0, QStringLiteral("Enable"), QStringLiteral("MacroSubsetEnable"), 4);
    layout->addWidget(Frame(QStringLiteral("Macro SubSet"), subset));
    // The activated signal comes from a choice by the user and not from a selection made in code,
    // so showing a value does not write it back to the presenter.
    connect(subsetStart_, &QComboBox::activated, this, &SpecialCodes::cboMacroSubsetStart_Click);
    connect(subsetEnd_, &QComboBox::activated, this, &SpecialCodes::cboMacroSubsetEnd_Click);

    auto* selects = new QHBoxLayout;
    // Both buttons stand for one choice. The frame is kept in a member because the frame, and not
    // a button, is coloured when the value differs.
    muteFrame_ = OptionFrame(QStringLiteral("DTMF Mute Select"), QStringLiteral("1st Digit"),
                             QStringLiteral("FirstDigitSet"), QStringLiteral("2nd Digit"), QStringLiteral("SecondDigitSet"));
    muteFrame_->setObjectName(QStringLiteral("DTMF_Mute_Select_Frame"));
    selects->addWidget(muteFrame_);
    windFrame_ = OptionFrame(QStringLiteral("Wx Station Wind Direction Select"), QStringLiteral("Compass Heading"),
                             QStringLiteral("CompassSet"), QStringLiteral("Degrees"), QStringLiteral("DegreesSet"));
    windFrame_->setObjectName(QStringLiteral("WindDirection_Select_Frame"));
    selects->addWidget(windFrame_);
    layout->addLayout(selects);

    auto* switches = new QHBoxLayout;
    auto* dr1 = new QGridLayout;
    AddCheckBox(dr1, 0, QStringLiteral("DR1 Mode Enabled"), QStringLiteral("DR1ModeSelect"));
    switches->addWidget(Frame(QStringLiteral("DR1 Mode Select"), dr1));
    auto* voice = new QGridLayout;
    AddCheckBox(voice, 0, QStringLiteral("Enabled"), QStringLiteral("VoiceResponseSet"));
    switches->addWidget(Frame(QStringLiteral("Voice Command Responses"), voice));
    layout->addLayout(switches);

    auto* unlock = new QVBoxLayout;
    auto* unlockButton = new QPushButton(QStringLiteral("Change Unlock, Lock, Terminator Codes"));
    unlockButton->setObjectName(QStringLiteral("cmdUnlock"));
    // Without a showUnlock function from the host there is nothing to open, so the button is
    // disabled from the start.
    unlockButton->setEnabled(static_cast<bool>(host_.showUnlock));
    connect(unlockButton, &QPushButton::clicked, this, &SpecialCodes::cmdUnlock_Click);
    unlock->addWidget(unlockButton);
    auto* note = new QLabel(
        QStringLiteral("Unlock, Lock, and Terminator Codes are processed separately from all other changes"));
    note->setWordWrap(true);
    unlock->addWidget(note);
    layout->addWidget(Frame(QStringLiteral("Unlock, Lock, Terminator"), unlock));
    layout->addStretch();
    return column;
}

// Builds the autopatch controls and also collects their labels in autopatchLabels_. A label added
// here without going into that vector would stay enabled when DisableAutopatch greys the rest.
QWidget* SpecialCodes::BuildAutopatchFrame() {
    autopatchFrame_ = new QGroupBox(QStringLiteral("Autopatch"));
    autopatchFrame_->setObjectName(QStringLiteral("AutopatchFrame"));
    auto* layout = new QVBoxLayout(autopatchFrame_);

    auto* grid = new QGridLayout;
    int row = 0;
    // Adds the label itself and gives AddTextBox an empty caption, because the label is needed for
    // autopatchLabels_. The row is captured by reference, so each ++row below moves the next boxes
    // down; column 0 or 2 picks the left or right pair.
    auto box = [&](const char* caption, const char* name, int column) {
        autopatchLabels_.push_back(AddLabel(grid, row, column, QString::fromLatin1(caption)));
        AddTextBox(grid, row, {}, QString::fromLatin1(name), {}, column);
    };
    box("Hangup Prefix", "APHangUpPrefixSet", 0);
    box("Dial Prefix", "APOffHookPrefixSet", 2);
    ++row;
    box("AutoDial      Prefix", "APAutoDialPrefixSet", 0);
    box("Timer Extend          Prefix", "APTimerExtendPrefixSet", 2);
    ++row;
    box("Answer Code", "AnswerCodeSet", 0);
    box("Number of Rings to Answer", "RingNumberSet", 2);
    ++row;
    box("Timeout", "APTimeOutSet", 0);
    // The combo is placed by hand beside its label, in the columns a box at column 2 would take,
    // so it lines up with the right-hand pairs above.
    autopatchLabels_.push_back(AddLabel(grid, row, 2, QStringLiteral("Ports To Allow")));
    auto* ports = new QComboBox;
    ports->setObjectName(QStringLiteral("EnablePatchSet"));
    grid->addWidget(ports, row, 3);
    ++row;
    AddCheckBox(grid, row, QStringLiteral("Patch Muting"), QStringLiteral("PatchMuteSet"));
    layout->addLayout(grid);

    auto* dial = new QGridLayout;
    autopatchLabels_.push_back(AddLabel(dial, 0, 0, QStringLiteral("AutoDial Slot")));
    autoDialSlot_ = new QComboBox;
    autoDialSlot_->setObjectName(QStringLiteral("AutoDialSlotSet"));
    dial->addWidget(autoDialSlot_, 0, 1);
    autopatchLabels_.push_back(AddLabel(dial, 1, 0, QStringLiteral("Phone Number")));
    auto* number = new QLineEdit;
    number->setObjectName(QStringLiteral("AutoDialNumberSet"));
    dial->addWidget(number, 1, 1);
    autoDialFrame_ = Frame(QStringLiteral("Autodial Memories"), dial);
    layout->addWidget(autoDialFrame_);

    auto* toll = new QGridLayout;
    tollEntry_ = new QLineEdit;
    tollEntry_->setObjectName(QStringLiteral("TollRestrictSet"));
    toll->addWidget(tollEntry_, 0, 0, 1, 2);
    tollAdd_ = new QPushButton(QStringLiteral("&Add"));
    tollAdd_->setObjectName(QStringLiteral("TollAdd"));
    toll->addWidget(tollAdd_, 1, 0);
    tollDelete_ = new QPushButton(QStringLiteral("D&elete"));
    tollDelete_->setObjectName(QStringLiteral("TollDelete"));
    toll->addWidget(tollDelete_, 1, 1);
    autopatchLabels_.push_back(AddLabel(toll, 2, 0, QStringLiteral("Pos  | Item")));
    tollList_ = new QListWidget;
    tollList_->setObjectName(QStringLiteral("TollRestrictList"));
    toll->addWidget(tollList_, 3, 0, 1, 2);
    tollFrame_ = Frame(QStringLiteral("Toll Restrict"), toll);
    tollFrame_->setObjectName(QStringLiteral("Frame2"));
    layout->addWidget(tollFrame_);
    connect(tollAdd_, &QPushButton::clicked, this, &SpecialCodes::TollAdd_Click);
    connect(tollDelete_, &QPushButton::clicked, this, &SpecialCodes::TollDelete_Click);
    // Limits the length and the characters of the entry. TollAdd_Click passes the text on as it
    // stands in the box.
    GuardTextBox(tollEntry_, kFreeTextLength, kTollRefusedCharacters, false);
    return autopatchFrame_;
}

// Without the autopatch option: for the life of the window. The fields
// themselves follow the option through the presenter.
void SpecialCodes::DisableAutopatch() {
    autopatchFrame_->setTitle(QStringLiteral("Autopatch Not Installed"));
    autoDialFrame_->setTitle({});
    tollFrame_->setTitle({});
    // These controls are switched off by hand; the explicit list type is needed because the
    // pointers are of different widget classes.
    for (QWidget* control : std::initializer_list<QWidget*>{autoDialSlot_, tollAdd_, tollDelete_, tollList_})
        control->setEnabled(false);
    for (QWidget* label : autopatchLabels_) label->setEnabled(false);
}

// Refreshes what this class draws for itself, so that a fresh showing of the values also reaches
// the toll list, the subset combos and the frame colours.
void SpecialCodes::AfterShow() {
    ShowTollList();
    ShowMacroSubset();
    ColourOptionFrames();
}

// Rebuilds the list from the working values in slot order. Empty slots get no line, so a line's
// row says nothing about its slot: with slots 1 and 4 in use, rows 0 and 1 carry 1 and 4 as item
// data.
void SpecialCodes::ShowTollList() {
    const EditorPresenter& editor = Presenter();
    // The name must be a field of the pattern, since the result is dereferenced directly.
    const std::size_t field = *editor.FindField(kTollRestrictField);
    tollList_->clear();
    for (std::size_t slot = 1; slot <= kTollRestrictCount; ++slot) {
        const std::string& text = editor.Working({field, slot});
        if (text.empty()) continue;
        // Giving the list as parent both appends the line and makes the list its owner.
        auto* line = new QListWidgetItem(Q(TollRestrictLine(slot, text)), tollList_);
        line->setData(Qt::UserRole, static_cast<int>(slot));
    }
    bool differs = false;
    // Runs over the empty slots as well, because a deleted entry has no line any more but still
    // differs from the model. Once one slot differs, the remaining slots are not asked.
    for (std::size_t slot = 1; slot <= kTollRestrictCount; ++slot) differs = differs || editor.Differs({field, slot});
    SetDiffersColour(tollFrame_, differs);
}

// Selects both ends by macro number and colours each combo by its own comparison with the model.
void SpecialCodes::ShowMacroSubset() {
    const EditorPresenter& editor = Presenter();
    // Holds back the combos' signals while the selection is set; both blockers release them on
    // return.
    const QSignalBlocker quietStart(subsetStart_);
    const QSignalBlocker quietEnd(subsetEnd_);
    SelectComboByItemData(subsetStart_, MacroSubsetStart(editor));
    SelectComboByItemData(subsetEnd_, MacroSubsetEnd(editor));
    SetDiffersColour(subsetStart_, MacroSubsetStartDiffers(editor));
    SetDiffersColour(subsetEnd_, MacroSubsetEndDiffers(editor));
}

// One field decides the colour of each frame. Index 0 is used because these fields are single
// values and not arrays of elements.
void SpecialCodes::ColourOptionFrames() {
    const EditorPresenter& editor = Presenter();
    SetDiffersColour(muteFrame_, editor.Differs({*editor.FindField("FirstDigitSet"), 0}));
    SetDiffersColour(windFrame_, editor.Differs({*editor.FindField("CompassSet"), 0}));
}

// Runs for an edit of any field without looking at which one. The toll list and the subset combos
// are left out, as their own click handlers colour them.
void SpecialCodes::AfterEdit(FieldRef) { ColourOptionFrames(); }

// The signal gives a row, while the presenter wants the macro number held as the row's item data:
// row 4 stands for macro 5.
void SpecialCodes::cboMacroSubsetStart_Click(int row) {
    ChooseMacroSubsetStart(Presenter(), subsetStart_->itemData(row).toInt());
    SetDiffersColour(subsetStart_, MacroSubsetStartDiffers(Presenter()));
}

void SpecialCodes::cboMacroSubsetEnd_Click(int row) {
    ChooseMacroSubsetEnd(Presenter(), subsetEnd_->itemData(row).toInt());
    SetDiffersColour(subsetEnd_, MacroSubsetEndDiffers(Presenter()));
}

// TollAdd decides what happens, and its outcome has three forms. With a box, the message is shown
// and the typed text stays for correction. With slot 0 and no box, nothing was stored and the
// handler just ends. Otherwise the slot number and stored text make a new line.
void SpecialCodes::TollAdd_Click() {
    if (ClickRefused(sender())) return;
    const TollAddOutcome outcome = TollAdd(Presenter(), tollEntry_->text().toStdString());
    if (outcome.box) {
        host_.dialogs.Message(*outcome.box);
        RevealAndFocus(tollEntry_);
        return;
    }
    if (outcome.slot == 0) return;
    // The line goes to the end of the list whatever its slot: if slot 2 is filled while 1 and 3
    // are shown, it stands after 3 until ShowTollList puts the lines in slot order. It shows the
    // outcome's text and not the entry's, so the list agrees with what was stored.
    auto* line = new QListWidgetItem(Q(TollRestrictLine(outcome.slot, outcome.text)), tollList_);
    line->setData(Qt::UserRole, static_cast<int>(outcome.slot));
    // The entry is emptied and gets the focus back, ready for the next number.
    tollEntry_->clear();
    RevealAndFocus(tollEntry_);
    const EditorPresenter& editor = Presenter();
    SetDiffersColour(tollFrame_, editor.Differs({*editor.FindField(kTollRestrictField), outcome.slot}));
}

void SpecialCodes::TollDelete_Click() {
    if (ClickRefused(sender())) return;
    QListWidgetItem* line = tollList_->currentItem();
    // A list can have a current item that is not selected, so both are tested before anything is
    // deleted.
    if (!line || !line->isSelected()) {
        host_.dialogs.Message(NothingSelectedForDeleteBox());
        RevealAndFocus(tollList_);
        return;
    }
    // The slot has to be read first, because deleting the item destroys its data along with the
    // line. The slot and not the row goes to TollDelete, so gaps in the numbering do no harm.
    const int slot = line->data(Qt::UserRole).toInt();
    delete line;
    TollDelete(Presenter(), static_cast<std::size_t>(slot));
    SetDiffersColour(tollFrame_, true);
}

void SpecialCodes::cmdUnlock_Click() {
    // The method is public and can be called without the button, so the disabled button alone does
    // not guarantee that showUnlock is set.
    if (ClickRefused(sender()) || !host_.showUnlock) return;
    host_.showUnlock();
}

}  // namespace qm740
