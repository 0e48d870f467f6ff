#include "shell/ManualSendData.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ScopeExit.h"
#include "platform/qt/WindowPlacement.h"
#include "shell/core/FileBoxes.h"
#include "shell/core/ManualSend.h"
#include "shell/core/ProgramSettings.h"

namespace qm740 {

ManualSendData::ManualSendData(const LinkSeams& seams, const LinkSettings& settings, const Configuration& codes,
                               std::string settingsPath, QWidget* parent, const LinkTiming& timing)
    : QDialog(parent),
      seams_(seams),
      settings_(settings),
      codes_(codes),
      settingsPath_(std::move(settingsPath)),
      timing_(timing) {
    setObjectName(QStringLiteral("ManualSendData"));
    setWindowTitle(QStringLiteral("Manual Send Data To QM740"));

    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("ManualSendData"));
    box_->installEventFilter(this);
    auto* send = new QPushButton(QStringLiteral("&Send"), this);
    send->setObjectName(QStringLiteral("Send"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("Close"));
    // Enter in the box sends through the key filter; a default button would
    // send a second time.
    for (QPushButton* button : {send, close}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(send);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box_);
    layout->addLayout(buttons);

    connect(box_, &QLineEdit::textChanged, this, [this] { ManualSendData_Change(); });
    connect(send, &QPushButton::clicked, this, [this] { Send_Click(); });
    connect(close, &QPushButton::clicked, this, [this] { Close_Click(); });

    resize(420, 110);
    ApplyWindowGeometry(*this, ReadWindowGeometry(kManualSendSection, settingsPath_), geometry());
    box_->setFocus();
}

void ManualSendData::ManualSendData_Change() {
    const std::string text = box_->text().toStdString();
    // Typed keys are filtered one by one; text pasted in is cleaned here.
    const std::string kept = ManualBoxText(text);
    if (kept != text) {
        seams_.dialogs.Beep();
        box_->setText(QString::fromStdString(kept));  // comes back here
        return;
    }
    pending_ = PendingManualCommand(text, settings_);
}

bool ManualSendData::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_ || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    char32_t typed = 0;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        typed = kEnterKey;
    } else if (key->key() == Qt::Key_Backspace) {
        typed = kBackspaceKey;
    } else {
        const QString text = key->text();
        // Keys without a character (arrows, Home, Delete, shortcuts) edit
        // the box as usual.
        if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier))
            return QDialog::eventFilter(watched, event);
        typed = text.toUcs4().value(0);
    }
    const ManualKey verdict = FilterManualKey(typed, sending_);
    switch (verdict.action) {
        case ManualKey::Action::Pass: return false;
        case ManualKey::Action::Send: SendManualCommand(); break;
        case ManualKey::Action::Insert: box_->insert(QString(QLatin1Char(verdict.character))); break;
        case ManualKey::Action::Drop: break;
    }
    if (verdict.beep) seams_.dialogs.Beep();
    return true;
}

void ManualSendData::SendManualCommand() {
    if (sending_) {
        seams_.dialogs.Beep();
        return;
    }
    // The command is taken as it stands now; until it has gone out, the box
    // keeps showing it and takes nothing: keys through the filter, pastes and
    // drops through the box's being read-only.
    try {
        SetSending(true);
        // However the send ends: an error nothing expected goes on to the
        // program's last resort, and the window must still close after its
        // box (the box keeps what it showed and takes keys again).
        const ScopeExit sent([this] { SetSending(false); });
        qm740::SendManualCommand(seams_, settings_, codes_, pending_, timing_);
    } catch (...) {
        // A close asked for during a send that failed unexpectedly is taken
        // now, not after some later send.
        TakeAskedClose();
        throw;
    }
    // Emptying the box rebuilds the pending command ("999" over the cable).
    pending_.clear();
    box_->clear();
    ManualSendData_Change();
    if (TakeAskedClose()) return;
    box_->setFocus();
}

bool ManualSendData::TakeAskedClose() {
    if (!closeAfterSend_) return false;
    const int result = *closeAfterSend_;
    closeAfterSend_.reset();
    done(result);
    return true;
}

void ManualSendData::SetSending(bool sending) {
    sending_ = sending;
    box_->setReadOnly(sending);
}

void ManualSendData::WriteGeometry() {
    if (geometryWritten_) return;
    geometryWritten_ = true;
    if (const WriteResult written =
            WriteWindowGeometry(settingsPath_, kManualSendSection, CurrentWindowGeometry(*this));
        !written)
        seams_.dialogs.Message(SettingsNotWrittenBox(written.error));
}

void ManualSendData::done(int result) {
    // Close, Escape and the window's close button all end here. While a
    // command is on its way (as tones, with the transmitter keyed), the
    // close waits for the send to end: the command and its lock go out
    // whole, and the box of a place that could not be written never shows
    // with the transmitter keyed. The window's close button sees the window
    // stay open meanwhile.
    if (sending_) {
        closeAfterSend_ = result;
        return;
    }
    WriteGeometry();
    QDialog::done(result);
}

}  // namespace qm740
