#include "shell/TTPad.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm740 {

TTPad::TTPad(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes, QWidget* parent,
             const LinkTiming& timing)
    : QDialog(parent), pad_(seams, settings, codes, timing) {
    setObjectName(QStringLiteral("TTPad"));
    setWindowTitle(QStringLiteral("DTMF Dialer"));

    txtNum_ = new QLineEdit(this);
    txtNum_->setObjectName(QStringLiteral("txtNum"));
    // The display shows what was dialled; keys typed anywhere in the pad
    // play and append through the filter below.
    txtNum_->setReadOnly(true);
    // A press shows at once, before its tone has played.
    pad_.onDisplayChanged = [this] { ShowDisplay(); };
    pad_.onClosed = [this] { FinishClosing(); };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtNum_);
    auto* grid = new QGridLayout;
    // The telephone's layout: 1 2 3 A / 4 5 6 B / 7 8 9 C / * 0 # D.
    constexpr int kPlaces[4][4] = {{1, 2, 3, 13}, {4, 5, 6, 14}, {7, 8, 9, 15}, {11, 10, 12, 16}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const int index = kPlaces[row][column];
            auto* button = new QPushButton(QString::fromStdString(PadButtonCaption(index)), this);
            button->setObjectName(QStringLiteral("cmdNum(%1)").arg(index));
            connect(button, &QPushButton::clicked, this, [this, index] { cmdNum_Click(index); });
            grid->addWidget(button, row, column);
        }
    }
    layout->addLayout(grid);

    struct Command {
        const char* name;
        const char* caption;
        void (TTPad::*handler)();
    };
    const Command commands[] = {{"TxSet", "Tx", &TTPad::TxSet_Click},
                                {"RxSet", "Rx", &TTPad::RxSet_Click},
                                {"Clear", "&Clear", &TTPad::Clear_Click},
                                {"Exit", "C&lose", &TTPad::Exit_Click}};
    auto* row = new QHBoxLayout;
    for (const Command& command : commands) {
        auto* button = new QPushButton(QString::fromLatin1(command.caption), this);
        button->setObjectName(QString::fromLatin1(command.name));
        connect(button, &QPushButton::clicked, this, [this, handler = command.handler] { (this->*handler)(); });
        row->addWidget(button);
    }
    layout->addLayout(row);

    // Every control passes its keys to the pad first, as typed into it.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
        if (auto* button = qobject_cast<QPushButton*>(child)) button->setAutoDefault(false);
    }
    installEventFilter(this);
}

void TTPad::cmdNum_Click(int index) { pad_.PressButton(index); }

void TTPad::Clear_Click() { pad_.Clear(); }

void TTPad::ShowDisplay() {
    txtNum_->setText(QString::fromStdString(pad_.Display()));
    // Painted now, not at the next turn of the event loop: the tone that
    // follows may hold the program for a while (a sound device slow to
    // open), and a press must show at once whatever the sound device does.
    // repaint() also sends the pixels to the window system (on X the
    // backing store flushes the connection), so the key is on the screen
    // before its tone starts.
    txtNum_->repaint();
}

bool TTPad::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shortcuts (Alt+C, Alt+L) and keys without a character keep their
        // usual meaning.
        if (!(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) &&
            pad_.TypeKey(key->text().toStdString()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTPad::done(int result) {
    // Close, Escape and the window's close button all end here. The pad
    // decides when the close is taken; a second close while one waits is
    // that one, with its result.
    if (!closeResult_) closeResult_ = result;
    if (pad_.Close()) FinishClosing();
}

void TTPad::FinishClosing() {
    const int result = closeResult_.value_or(QDialog::Rejected);
    closeResult_.reset();
    QDialog::done(result);
}

}  // namespace qm740
