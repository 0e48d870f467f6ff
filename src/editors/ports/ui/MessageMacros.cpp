/*
 * Builds the message macro window, with its word list, word counter and the recording of DVR
 * tracks. The constructor creates the boxes of all pages, binds and loads them, and only then
 * hides the pages beyond the configured macro count. Entering or editing a box updates the
 * counter, and a double-click in the word list inserts a word at the target box. For a recording,
 * the track chooser and the file dialog each store their choice in a member, and the send button
 * passes both to the link.
 */
#include "editors/ports/ui/MessageMacros.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/ports/MessageMacrosEditor.h"
#include "editors/ports/ui/PortListFillers.h"
#include "editors/ui/EditorLayout.h"
#include "link/CommandSenders.h"
#include "link/DvrRecording.h"
#include "model/OptionCounts.h"
#include "tables/WordListRules.h"

namespace qm740 {

namespace {

// Whole-number division: the maximum has to be a multiple of the macros per tab, or the last few
// would get no page.
constexpr std::size_t kPageCount = kMessageMacroMax / kMessageMacrosPerTab;

QPushButton* Button(const char* caption, const char* name) {
    auto* button = new QPushButton(QString::fromLatin1(caption));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

MessageMacros::MessageMacros(EditorHost host, QWidget* parent)
    : EditorWindow(MessageMacrosEditor(), std::move(host), parent) {
    setWindowTitle(QStringLiteral("Message Macros"));
    auto* left = new QVBoxLayout(Body());
    tabs_ = EditorTabWidget();
    // Pages that will be hidden are built too, so the set of boxes to bind does not depend on the
    // configuration.
    for (std::size_t page = 0; page < kPageCount; ++page)
        tabs_->addTab(BuildPage(page), QString::fromStdString(MessageMacroPageCaption(page)));
    left->addWidget(tabs_);

    QHBoxLayout* buttons = ButtonRow();
    const auto [apply, cancel] = MakeApplyAndCancel(QStringLiteral("&Cancel Changes"));
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    SideColumn(1, 0)->addWidget(BuildAids());

    BindControls();
    Form_Load();
    const std::size_t count = MessageMacroCount(host_.config);
    // A page is shown if its first macro lies within the count. With ten macros per tab and a
    // count of 40, page index 3 starts at 30 and shows, while index 4 starts at 40 and is hidden.
    for (std::size_t page = 0; page < kPageCount; ++page)
        tabs_->setTabVisible(static_cast<int>(page), page * kMessageMacrosPerTab < count);
    tabs_->setCurrentIndex(0);
    track_->setCurrentIndex(0);
    // The chooser is connected through activated, which Qt emits for the user's choices and not
    // for setCurrentIndex, so the handler is called by hand to bring currentTrack_ in line with
    // the row.
    DVRTrackSet_Click(0);
    counter_->setText(QStringLiteral("0"));
    if (host_.markFrontTab) host_.markFrontTab();
}

QWidget* MessageMacros::BuildPage(std::size_t page) {
    auto* widget = new QWidget;
    auto* grid = new QGridLayout(widget);
    for (std::size_t row = 0; row < kMessageMacrosPerTab; ++row) {
        // Macros are numbered from 1 across the pages: with ten per tab, page 2, row 4 is macro 2
        // * 10 + 4 + 1 = 25. The number serves as both the visible label and the index in the
        // box's name.
        const std::size_t n = page * kMessageMacrosPerTab + row + 1;
        AddLabel(grid, static_cast<int>(row), 0, QString::number(n));
        auto* box = new QLineEdit;
        box->setObjectName(ElementName("MessageSet", n));
        grid->addWidget(box, static_cast<int>(row), 1);
    }
    grid->setColumnStretch(1, 1);
    return widget;
}

QWidget* MessageMacros::BuildAids() {
    auto* aids = new QWidget;
    auto* column = new QVBoxLayout(aids);
    column->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(QStringLiteral("Vocabulary List      (NOTE: There is no DVR20)"));
    heading->setObjectName(QStringLiteral("VocabListLabel"));
    column->addWidget(heading);
    vocabulary_ = new QListWidget;
    vocabulary_->setObjectName(QStringLiteral("VocabList"));
    // Choosing a word leaves the focus, caret and selection in the message
    // box, and never runs the box's leave check.
    vocabulary_->setFocusPolicy(Qt::NoFocus);
    // Lets Qt measure one row and use its size for the rest, which speeds up a long list but
    // requires rows of equal height.
    vocabulary_->setUniformItemSizes(true);
    FillVocabularyList(vocabulary_);
    connect(vocabulary_, &QListWidget::itemDoubleClicked, this, [this] { VocabList_DblClick(); });
    column->addWidget(vocabulary_, 1);

    auto* counting = new QHBoxLayout;
    counting->addWidget(new QLabel(QStringLiteral("Word Counter")));
    counter_ = new QLineEdit;
    counter_->setObjectName(QStringLiteral("CharCounter"));
    counter_->setReadOnly(true);
    // Without focus the counter cannot draw the user out of the message box being edited.
    counter_->setFocusPolicy(Qt::NoFocus);
    counter_->setMaximumWidth(40);
    counting->addWidget(counter_);
    counting->addWidget(new QLabel(QStringLiteral("(9 Max)")));
    counting->addStretch();
    column->addLayout(counting);

    auto* frame = new QGroupBox(QStringLiteral("DVR Wave Record"));
    frame->setObjectName(QStringLiteral("DVRFrame"));
    auto* grid = new QGridLayout(frame);
    track_ = AddCombo(grid, 0, QStringLiteral("DVR Track"), QStringLiteral("DVRTrackSet"));
    // The track number travels as item data, because rows count from 0 and tracks from 1.
    for (int t = 1; t <= kDvrTrackCount; ++t) track_->addItem(QString::number(t), t);
    connect(track_, &QComboBox::activated, this, &MessageMacros::DVRTrackSet_Click);
    auto* load = Button("&Load Wav", "GetFile");
    auto* send = Button("&Send to 740", "SendTo740");
    grid->addWidget(load, 1, 0);
    grid->addWidget(send, 1, 1);
    connect(load, &QPushButton::clicked, this, &MessageMacros::GetFile_Click);
    connect(send, &QPushButton::clicked, this, &MessageMacros::SendTo740_Click);
    column->addWidget(frame);
    return aids;
}

// Counts the working text of the box, applied or not. Unlike the ID window, it does not ask first
// which kind of field it was given.
void MessageMacros::ShowWordCount(FieldRef at) {
    counter_->setText(QString::number(CountWords(Presenter().Working(at))));
}

void MessageMacros::AfterEdit(FieldRef at) { ShowWordCount(at); }

void MessageMacros::AfterEnter(FieldRef at) { ShowWordCount(at); }

void MessageMacros::VocabList_DblClick() {
    // A double-click makes its row the current one, so the handler needs no item passed in; with
    // no current row it does nothing.
    QListWidgetItem* item = vocabulary_->currentItem();
    // The blank row between the words and the recorder tracks is no word.
    if (!item || item->data(Qt::UserRole).toInt() < 0) return;
    const std::string word = item->text().toStdString();
    // The lambda refers to the local word, so it must be used up before this method returns.
    InsertAtTarget([&word](const CaretText& box) { return InsertMessageMacroWord(box, word); });
}

void MessageMacros::DVRTrackSet_Click(int row) {
    // Qt uses row -1 for no selection; the track chosen before then stays in force.
    if (row < 0) return;
    currentTrack_ = track_->itemData(row).toInt();
}

void MessageMacros::GetFile_Click() {
    // A click refused by the check of the box being left must not open the dialog on top of that.
    if (ClickRefused(sender())) return;
    const auto chosen = host_.dialogs.OpenFileName({"Open Wav File", "Wav Files (*.wav)", {}, {}});
    // A cancelled dialog keeps the file chosen before.
    if (chosen) wavFileName_ = *chosen;
}

void MessageMacros::SendTo740_Click() {
    if (ClickRefused(sender()) || !host_.withLink) return;
    // The track and the file name are read from the members when the callback runs, not copied at
    // the click.
    host_.withLink([this](const LinkSeams& seams, const LinkSettings& settings) {
        RecordDvrTrack(seams, settings, host_.config, currentTrack_, wavFileName_);
    });
}

}  // namespace qm740
