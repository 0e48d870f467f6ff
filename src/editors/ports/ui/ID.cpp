/*
 * Builds the ID window and puts words from its two lists into the ID boxes. Entering an ID box
 * records its field, brings up the list that suits it and shows its word count; editing or leaving
 * the box refreshes the count. A double-click on a list row then goes to the recorded field on the
 * port whose tab is shown. The recorded field carries no port, so changing tabs between focus and
 * double-click changes the target. Fields that take no word list leave the lists, the counter and
 * the recorded field as they are.
 */
#include "editors/ports/ui/ID.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/ports/ui/PortListFillers.h"
#include "editors/ui/EditorLayout.h"
#include "tables/WordListRules.h"

namespace qm740 {

ID::ID(EditorHost host, QWidget* parent) : EditorWindow(IdEditor(), std::move(host), parent) {
    setWindowTitle(QStringLiteral("ID Messages"));
    auto* left = new QVBoxLayout(Body());
    tabs_ = EditorTabWidget();
    // The tabs are added in port order without gaps, and CurrentPort relies on this to turn a tab
    // index into a port.
    for (std::size_t port = 1; port <= 3; ++port) tabs_->addTab(BuildPortTab(port), QStringLiteral("Port %1").arg(port));
    left->addWidget(tabs_);
    auto* note = new QLabel(QStringLiteral(
        "Note: Enabling Constant IDs will send an ID every Pending ID Timer interval regardless of repeater activity"));
    note->setWordWrap(true);
    left->addWidget(note);
    SideColumn(3, 1)->addWidget(BuildLists());

    BindControls();
    Form_Load();
    // No ID box has been recorded yet at this point, so the window picks the vocabulary list to
    // start with; without this call both lists would show together.
    ShowList(IdWordList::Vocabulary);
    tabs_->setCurrentIndex(0);
    if (host_.markFrontTab) host_.markFrontTab();
}

// Builds the page of one port. The running row counter places eight ID boxes in rows 0 to 7, the
// CW settings and the switches side by side in row 8, the extras in row 9, and leaves row 10 to
// take up spare height.
QWidget* ID::BuildPortTab(std::size_t port) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto name = [port](const char* field) { return ElementName(field, port); };
    int row = 0;
    for (int k = 1; k <= 3; ++k) {
        // The pointer from constData belongs to a temporary that lives until the end of the whole
        // statement, so name may read it here, but it must not be kept for later.
        auto* box = AddTextBox(grid, row++, QStringLiteral("Initial ID %1").arg(k),
                               name(QStringLiteral("InitialID%1Set").arg(k).toLatin1().constData()));
        // QWIDGETSIZE_MAX is Qt's value for no limit: the box may grow with the window to show a
        // long ID.
        box->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    for (int k = 1; k <= 3; ++k) {
        auto* box = AddTextBox(grid, row++, QStringLiteral("Pending ID %1").arg(k),
                               name(QStringLiteral("PendingID%1Set").arg(k).toLatin1().constData()));
        box->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    AddTextBox(grid, row++, QStringLiteral("CW ID 1"), name("CWID1Set"))->setMaximumWidth(QWIDGETSIZE_MAX);
    AddTextBox(grid, row++, QStringLiteral("CW ID 2"), name("CWID2Set"))->setMaximumWidth(QWIDGETSIZE_MAX);

    auto* cw = new QGridLayout;
    AddTextBox(cw, 0, QStringLiteral("CW Speed"), name("CWSpeedSet"), QStringLiteral("WPM"));
    AddTextBox(cw, 1, QStringLiteral("CW Tone 1"), name("CWTone1Set"), QStringLiteral("Hz"));
    AddTextBox(cw, 2, QStringLiteral("CW Tone 2"), name("CwTone2Set"), QStringLiteral("Hz"));
    // The CW settings span columns 0 and 1, which leaves column 2 of the same row to the switches.
    grid->addLayout(cw, row, 0, 1, 2);

    auto* switches = new QVBoxLayout;
    auto* speech = new QGroupBox(QStringLiteral("Speech IDs"));
    auto* speechGrid = new QGridLayout(speech);
    AddCheckBox(speechGrid, 0, QStringLiteral("Enabled"), name("SpeechEnabled"));
    switches->addWidget(speech);
    auto* constant = new QGroupBox(QStringLiteral("Constant ID"));
    auto* constantGrid = new QGridLayout(constant);
    AddCheckBox(constantGrid, 0, QStringLiteral("Enabled"), name("ConstantIDSet"));
    switches->addWidget(constant);
    grid->addLayout(switches, row, 2);

    auto* extras = new QGroupBox(QStringLiteral("ID Extras"));
    auto* extrasGrid = new QGridLayout(extras);
    for (int k = 1; k <= 3; ++k)
        AddCombo(extrasGrid, k - 1, QStringLiteral("Voice ID %1").arg(k),
                 name(QStringLiteral("ID%1ExtrasSet").arg(k).toLatin1().constData()));
    grid->addWidget(extras, ++row, 0, 1, 3);
    grid->setRowStretch(++row, 1);
    return page;
}

// Builds both lists with their labels side by side in the same panel; ShowList later hides one
// set. The port tabs do not own them, so one pair serves all three ports.
QWidget* ID::BuildLists() {
    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    vocabLabel_ = AddLabel(grid, 0, 0, QStringLiteral("Vocabulary List"), QStringLiteral("VocabLabel"));
    cwLabel_ = AddLabel(grid, 0, 1, QStringLiteral("CW List"), QStringLiteral("CwLabel"));
    vocabList_ = new QListWidget;
    vocabList_->setObjectName(QStringLiteral("VocabList"));
    FillVocabularyList(vocabList_);
    grid->addWidget(vocabList_, 1, 0);
    cwList_ = new QListWidget;
    cwList_->setObjectName(QStringLiteral("CwList"));
    FillCwCharacterList(cwList_);
    grid->addWidget(cwList_, 1, 1);
    // Picking words while an ID box's edit is pending is what the lists are
    // for: reaching them checks nothing.
    SkipLeaveCheckFor(vocabList_);
    SkipLeaveCheckFor(cwList_);
    connect(vocabList_, &QListWidget::itemDoubleClicked, this, &ID::VocabList_DblClick);
    connect(cwList_, &QListWidget::itemDoubleClicked, this, &ID::CwList_DblClick);

    AddLabel(grid, 2, 0, QStringLiteral("Character Counter"), QStringLiteral("CharCounterLabel"));
    charCounter_ = new QLineEdit;
    charCounter_->setObjectName(QStringLiteral("CharCounter"));
    // The counter is output only; ShowCount writes it.
    charCounter_->setReadOnly(true);
    charCounter_->setMaximumWidth(60);
    grid->addWidget(charCounter_, 3, 0);
    wordCharLabel_ = AddLabel(grid, 4, 0, QStringLiteral("Words  (max 22)"), QStringLiteral("WordCharLabel"));
    cwCharLabel_ = AddLabel(grid, 4, 1, QStringLiteral("CW Characters (max 15)"), QStringLiteral("CWCharLabel"));

    const auto [apply, cancel] = MakeApplyAndCancel(QStringLiteral("&Cancel Changes"));
    grid->addWidget(apply, 5, 0);
    grid->addWidget(cancel, 6, 0);
    return panel;
}

// Tab indexes count from 0 and ports from 1: the third tab, index 2, is port 3.
std::size_t ID::CurrentPort() const { return static_cast<std::size_t>(tabs_->currentIndex()) + 1; }

// Shows one list with its two labels and hides the other set. Any value but Vocabulary brings up
// the CW list, so callers have to sort out None beforehand, as AfterEnter does. Enabling matters
// as much as showing, since AfterLeave may have disabled the list.
void ID::ShowList(IdWordList list) {
    const bool vocabulary = list == IdWordList::Vocabulary;
    vocabList_->setEnabled(vocabulary);
    vocabList_->setVisible(vocabulary);
    vocabLabel_->setVisible(vocabulary);
    wordCharLabel_->setVisible(vocabulary);
    cwList_->setEnabled(!vocabulary);
    cwList_->setVisible(!vocabulary);
    cwLabel_->setVisible(!vocabulary);
    cwCharLabel_->setVisible(!vocabulary);
}

// Counts the working text, so the number includes edits that have not been applied.
void ID::ShowCount(FieldRef at) {
    charCounter_->setText(QString::number(CountWords(Presenter().Working(at))));
}

void ID::AfterEnter(FieldRef at) {
    const IdWordList list = WordListOf(Presenter().Field(at.field).name);
    if (list == IdWordList::None) return;
    // Only the field is kept; InsertFrom adds the port when a word is picked.
    activeIdBox_ = at.field;
    ShowList(list);
    ShowCount(at);
}

void ID::AfterEdit(FieldRef at) {
    if (WordListOf(Presenter().Field(at.field).name) != IdWordList::None) ShowCount(at);
}

// Refreshes the count and, if the leave passed, disables the list that fed this box. The list
// stays visible but takes no double-clicks until AfterEnter calls ShowList again. If the leave did
// not pass, the list stays usable for correcting the box.
void ID::AfterLeave(FieldRef at, bool passed) {
    const IdWordList list = WordListOf(Presenter().Field(at.field).name);
    if (list == IdWordList::None) return;
    ShowCount(at);
    if (passed) (list == IdWordList::Vocabulary ? vocabList_ : cwList_)->setEnabled(false);
}

void ID::VocabList_DblClick(QListWidgetItem* item) { InsertFrom(IdWordList::Vocabulary, item); }

void ID::CwList_DblClick(QListWidgetItem* item) { InsertFrom(IdWordList::Cw, item); }

void ID::InsertFrom(IdWordList list, QListWidgetItem* item) {
    // A negative code marks the separator row, while code 0 is still a word. An empty activeIdBox_
    // means that no ID box has had the focus since the window was loaded.
    if (!item || item->data(Qt::UserRole).toInt() < 0 || !activeIdBox_) return;
    // The row must come from the list the recorded box takes: with a CW ID box recorded, a
    // vocabulary word is dropped.
    if (WordListOf(Presenter().Field(*activeIdBox_).name) != list) return;
    // The box of the port shown, whichever port the box was focused on.
    Presenter().Enter({*activeIdBox_, CurrentPort()});
    const std::string word = item->text().toStdString();
    InsertAtTarget([&word](const CaretText& box) { return InsertWordAtCursor(box, word); });
}

}  // namespace qm740
