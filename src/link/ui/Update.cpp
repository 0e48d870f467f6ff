/*
 * Builds the upload window and joins it to its presenter in both directions. Clicks go to
 * presenter_, which answers through the UpdateView overrides that show progress, enable buttons,
 * close the window or save its place. No upload state is kept here; reject asks the presenter
 * whether one is running.
 */
#include "link/ui/Update.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "model/WindowSettings.h"
#include "model/WriteFailedBoxes.h"
#include "platform/qt/WindowPlacement.h"

namespace qm740 {

// The presenter receives *this while the widget pointers are still null, so its constructor must
// not call back into the view.
Update::Update(Configuration& config, LinkState& state, Dialogs& dialogs, Waiter& waiter, SerialLink* serial,
               DtmfLink* dtmf, std::string settingsPath, QWidget* parent, const LinkTiming& timing)
    : QDialog(parent),
      dialogs_(dialogs),
      settingsPath_(std::move(settingsPath)),
      presenter_(*this, config, state, dialogs, waiter, serial, dtmf, timing) {
    setObjectName(QStringLiteral("Update"));
    setWindowTitle(QStringLiteral("Send To QM740"));

    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Enter must not start an upload by itself.
        b->setAutoDefault(false);
        return b;
    };
    complete_ = button("Complete", "&Send Complete Config");
    update_ = button("Update", "&Update Changes Only");
    interrupt_ = button("Interrupt", "&Interrupt Upload");
    closeUpdate_ = button("CloseUpdate", "&Cancel");
    progressLabel_ = new QLabel(QStringLiteral("Upload Progress"), this);
    progressLabel_->setObjectName(QStringLiteral("ProgressLabel"));
    percentProgress_ = new QLabel(QString::fromStdString(PercentText(0)), this);
    percentProgress_->setObjectName(QStringLiteral("PercentProgress"));
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setTextVisible(false);
    progressBar_->setMinimum(0);

    auto* layout = new QGridLayout(this);
    layout->addWidget(complete_, 0, 0);
    layout->addWidget(update_, 0, 1);
    layout->addWidget(interrupt_, 1, 0);
    layout->addWidget(closeUpdate_, 1, 1);
    layout->addWidget(progressLabel_, 2, 0, 1, 2);
    layout->addWidget(progressBar_, 3, 0, 1, 2);
    layout->addWidget(percentProgress_, 4, 0, 1, 2);

    connect(complete_, &QPushButton::clicked, this, [this] { Complete_Click(); });
    connect(update_, &QPushButton::clicked, this, [this] { Update_Click(); });
    connect(interrupt_, &QPushButton::clicked, this, [this] { Interrupt_Click(); });
    connect(closeUpdate_, &QPushButton::clicked, this, [this] { CloseUpdate_Click(); });

    resize(420, 170);
    // Form_Load comes after all widgets exist, since the view methods it may call use their
    // pointers unchecked.
    presenter_.Form_Load();
    ApplyWindowGeometry(*this, ReadWindowGeometry(kUpdateSection, settingsPath_), geometry());
}

// Returning without the base call leaves the dialog open, so Escape does nothing during an upload.
void Update::reject() {
    if (presenter_.Running()) return;
    CloseUpdate_Click();
}

void Update::ShowProgress(bool shown) {
    progressLabel_->setVisible(shown);
    progressBar_->setVisible(shown);
    percentProgress_->setVisible(shown);
}

// Cancel goes with the two start buttons; Interrupt is switched on its own.
void Update::EnableStartButtons(bool on) {
    complete_->setEnabled(on);
    update_->setEnabled(on);
    closeUpdate_->setEnabled(on);
}

void Update::EnableInterrupt(bool on) { interrupt_->setEnabled(on); }

void Update::SetBar(int value, int maximum) {
    // The maximum goes first because QProgressBar ignores a value outside its range: moving from
    // 50 of 100 to 150 of 200 in the other order would drop the 150.
    progressBar_->setMaximum(maximum);
    progressBar_->setValue(value);
}

void Update::SetPercentText(const std::string& text) { percentProgress_->setText(QString::fromStdString(text)); }

// Calls done directly, as reject is overridden above and would lead back to CloseUpdate_Click. The
// dialog's result is therefore Accepted however the presenter came to close it.
void Update::HideWindow() { QDialog::done(QDialog::Accepted); }

void Update::SaveGeometry() {
    // A failed write is only told in a box; nothing is retried.
    if (const WriteResult written = WriteWindowGeometry(settingsPath_, kUpdateSection, CurrentWindowGeometry(*this));
        !written)
        dialogs_.Message(SettingsNotWrittenBox(written.error));
}

}  // namespace qm740
