/*
 * Shows the DTMF memories on three tabs, with a character list, a digit counter and the tone
 * timing beside them. The constructor builds the controls, binds them and loads the values.
 * Entering, editing or leaving a memory box then passes through ShowDigitCount, which keeps the
 * counter on that memory. A double click in the list turns the row's code into a character and
 * inserts it in the target box through the base class.
 */
#include "editors/logic/ui/DTMF.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/logic/DtmfEditor.h"
#include "editors/logic/ui/LogicListFillers.h"
#include "editors/ui/EditorLayout.h"
#include "tables/DtmfDigits.h"

namespace qm740 {

DTMF::DTMF(EditorHost host, QWidget* parent) : EditorWindow(DtmfEditor(), std::move(host), parent) {
    setWindowTitle(QStringLiteral("DTMF"));
    auto* layout = new QHBoxLayout(Body());

    tabs_ = EditorTabWidget();
    tabs_->addTab(BuildMemoryTab(1, 20), QStringLiteral("1 - 20"));
    tabs_->addTab(BuildMemoryTab(21, 40), QStringLiteral("21 -40"));
    tabs_->addTab(BuildMemoryTab(41, 50), QStringLiteral("41-50"));
    // Memories 21-50 come with the clock option.
    const bool hasRtc = host_.config.HasRTC;
    // The tabs are hidden and not left out, so the boxes of memories 21-50 exist for binding on
    // every controller, and the tab indexes stay the same.
    tabs_->setTabVisible(1, hasRtc);
    tabs_->setTabVisible(2, hasRtc);
    layout->addWidget(tabs_);

    QVBoxLayout* side = SideColumn(3, 1);
    digitList_ = new QListWidget;
    digitList_->setObjectName(QStringLiteral("DTMFList"));
    FillDtmfDigitList(digitList_);
    side->addWidget(digitList_, 1);

    auto* counter = new QGridLayout;
    AddLabel(counter, 0, 0, QStringLiteral("Digit Counter"));
    digitCounter_ = new QLineEdit;
    digitCounter_->setObjectName(QStringLiteral("DigitCounter"));
    // The counter is output only; ShowDigitCount writes it.
    digitCounter_->setReadOnly(true);
    digitCounter_->setMaximumWidth(50);
    counter->addWidget(digitCounter_, 0, 1);
    side->addLayout(counter);

    auto* parameters = new QGroupBox(QStringLiteral("DTMF Parameters"));
    auto* parameterGrid = new QGridLayout(parameters);
    AddTextBox(parameterGrid, 0, QStringLiteral("Duration"), QStringLiteral("DTMFDurSet"), QStringLiteral("ms"));
    AddTextBox(parameterGrid, 1, QStringLiteral("Delay"), QStringLiteral("DTMFDelaySet"), QStringLiteral("ms"));
    side->addWidget(parameters);

    const auto [apply, cancel] = MakeApplyAndCancel(QStringLiteral("&Cancel Changes"), QStringLiteral("Cancel"));
    side->addWidget(apply);
    side->addWidget(cancel);
    connect(digitList_, &QListWidget::itemDoubleClicked, this, &DTMF::DTMFList_DblClick);

    BindControls();
    Form_Load();
    tabs_->setCurrentIndex(0);
    if (host_.markFrontTab) host_.markFrontTab();
}

// Labels and element names use the memory number, grid rows start from 0 on each page: memory 21
// is row 0 of the second tab. The row after the last memory takes the spare height, row 20 on a
// page of twenty.
QWidget* DTMF::BuildMemoryTab(std::size_t first, std::size_t last) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(2);
    for (std::size_t n = first; n <= last; ++n) {
        const int row = static_cast<int>(n - first);
        AddLabel(grid, row, 0, QString::number(n));
        auto* box = new QLineEdit;
        box->setObjectName(ElementName("DTMFSet", n));
        box->setMinimumWidth(180);
        grid->addWidget(box, row, 1);
    }
    grid->setRowStretch(static_cast<int>(last - first + 1), 1);
    return page;
}

// Fields other than the memories, such as the duration and the delay, leave the counter as it was.
// The count is taken from the presenter's working value and not from the text in the box.
void DTMF::ShowDigitCount(FieldRef at) {
    if (Presenter().Field(at.field).name != "DTMFSet") return;
    digitCounter_->setText(QString::number(CountDtmfDigits(Presenter().Working(at))));
}

void DTMF::AfterEdit(FieldRef at) { ShowDigitCount(at); }

void DTMF::AfterEnter(FieldRef at) { ShowDigitCount(at); }

// The count is refreshed whether or not the leave check passed.
void DTMF::AfterLeave(FieldRef at, bool) { ShowDigitCount(at); }

void DTMF::DTMFList_DblClick(QListWidgetItem* item) {
    // The first click took the focus from the memory box: a refused leave
    // check drops the insertion too.
    if (ClickRefused(digitList_) || !item) return;
    // The item data is a numeric code, which the lookup takes as text. A code without a character
    // gives an empty string, and then nothing is inserted.
    const std::string digit = DtmfCodeToDigit(std::to_string(item->data(Qt::UserRole).toInt()));
    if (digit.empty()) return;
    // A box left empty shows "NONE STORED" again: the character goes into
    // the empty memory, not beside that marker.
    InsertAtTarget([&digit](const CaretText& box) {
        return InsertDtmfDigitAtCursor(box.text == "NONE STORED" ? CaretText{} : box, digit);
    });
}

}  // namespace qm740
