/*
 * Shows the access codes in two columns, current and new, and passes typing, button clicks and
 * focus changes on to codes_, which holds the working codes. AccessCodes::kBoxes sets the layout:
 * entry i belongs to currentBoxes_[i] and newBoxes_[i] throughout. A check that fails hands back
 * the box at fault, which then gets the focus. Two flags keep events apart: showing_ while the
 * window fills its own boxes, busy_ while a handler runs.
 */
#include "link/ui/frmUnlock.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/AccessCodeSend.h"
#include "platform/ScopeExit.h"

namespace qm740 {

namespace {

QString Indexed(const char* name, std::size_t index) {
    // Port 3 with "CurrentPortUnlock" gives "CurrentPortUnlock(3)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QString CurrentName(const CodeBox& box) {
    switch (box.code) {
        case AccessCode::PortUnlock: return Indexed("CurrentPortUnlock", box.port);
        case AccessCode::Lock: return QStringLiteral("CurrentLock");
        // Terminator leaves the switch for the return below it, so the function returns a name on
        // every path; the three functions that follow are built the same way.
        case AccessCode::Terminator: break;
    }
    return QStringLiteral("CurrentTerminator");
}

QString NewName(const CodeBox& box) {
    switch (box.code) {
        case AccessCode::PortUnlock: return Indexed("NewPortUnlockSet", box.port);
        case AccessCode::Lock: return QStringLiteral("NewLockSet");
        case AccessCode::Terminator: break;
    }
    return QStringLiteral("NewTerminatorSet");
}

QString Caption(const CodeBox& box) {
    switch (box.code) {
        case AccessCode::PortUnlock: return QStringLiteral("Port %1 Unlock").arg(box.port);
        case AccessCode::Lock: return QStringLiteral("Global Lock");
        case AccessCode::Terminator: break;
    }
    return QStringLiteral("Terminator");
}

QString LabelName(const CodeBox& box) {
    switch (box.code) {
        case AccessCode::PortUnlock: return Indexed("lblPortUnlock", box.port);
        case AccessCode::Lock: return QStringLiteral("lblLock");
        case AccessCode::Terminator: break;
    }
    return QStringLiteral("lblTerminator");
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a code box
    // would then click one of them.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

frmUnlock::frmUnlock(Configuration& config, const LinkSeams& seams, const LinkSettings& settings, QWidget* parent,
                     const LinkTiming& timing)
    : QDialog(parent),
      config_(config),
      seams_(seams),
      settings_(settings),
      timing_(timing),
      codes_(config, seams_.dialogs, [this] { SendChangedCodes(config_, seams_, settings_, timing_); }) {
    setObjectName(QStringLiteral("frmUnlock"));
    setWindowTitle(QStringLiteral("Unlock, Lock, and Terminator"));
    setModal(true);

    auto* grid = new QGridLayout;
    auto* current = new QLabel(QStringLiteral("Current"), this);
    current->setObjectName(QStringLiteral("lblCurrent"));
    auto* fresh = new QLabel(QStringLiteral("New"), this);
    fresh->setObjectName(QStringLiteral("lblNew"));
    grid->addWidget(current, 0, 1);
    grid->addWidget(fresh, 0, 2);
    for (std::size_t i = 0; i < AccessCodes::kBoxes.size(); ++i) {
        const CodeBox& box = AccessCodes::kBoxes[i];
        auto* label = new QLabel(Caption(box), this);
        label->setObjectName(LabelName(box));
        currentBoxes_[i] = new QLineEdit(this);
        currentBoxes_[i]->setObjectName(CurrentName(box));
        currentBoxes_[i]->setReadOnly(true);
        // A read-only line edit would still take the focus; without this, Tab would stop at every
        // current code.
        currentBoxes_[i]->setFocusPolicy(Qt::NoFocus);
        newBoxes_[i] = new QLineEdit(this);
        newBoxes_[i]->setObjectName(NewName(box));
        // Routes the box's events through eventFilter, which checks the code when the focus
        // leaves.
        newBoxes_[i]->installEventFilter(this);
        // Row 0 holds the headings, so entry 0 goes into row 1.
        const int row = static_cast<int>(i) + 1;
        grid->addWidget(label, row, 0);
        grid->addWidget(currentBoxes_[i], row, 1);
        grid->addWidget(newBoxes_[i], row, 2);
        // textChanged also fires when the program sets the text, so showing_ has to be tested
        // here. The box is captured by copy, as the loop's reference is gone by the time the user
        // types.
        connect(newBoxes_[i], &QLineEdit::textChanged, this, [this, box](const QString& text) {
            if (showing_) return;
            codes_.Change(box, text.toStdString());
            ShowColours();
        });
    }

    auto* cmdSend = Button(this, "cmdSend", "&Send to the controller NOW");
    auto* cmdSave = Button(this, "cmdSave", "Save to send to the controller &LATER");
    auto* cmdRecord = Button(this, "cmdRecord", "&Record changes already made");
    // Cancel and Close are kept as members because eventFilter must recognise them as the next
    // focus; the other buttons are needed only here.
    cmdCancel_ = Button(this, "cmdCancel", "Ca&ncel Changes");
    cmdClose_ = Button(this, "cmdClose", "&Close");
    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdRecord, &QPushButton::clicked, this, [this] { cmdRecord_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {cmdSend, cmdSave, cmdRecord, cmdCancel_, cmdClose_}) buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Form_Load.
    codes_.Form_Load();
    // Needs the codes Form_Load has just loaded, and the boxes made above.
    ShowCodes();
}

// Finds the edit by the entry's value, not its position; null when the table has no such entry,
// which FocusBox tolerates.
QLineEdit* frmUnlock::NewBox(CodeBox box) const {
    for (std::size_t i = 0; i < AccessCodes::kBoxes.size(); ++i)
        if (AccessCodes::kBoxes[i] == box) return newBoxes_[i];
    return nullptr;
}

void frmUnlock::ShowCodes() {
    // Filling the boxes is no typing: the working codes stay as loaded.
    {
        const auto showing = RaisedForScope(showing_);
        for (std::size_t i = 0; i < AccessCodes::kBoxes.size(); ++i) {
            const CodeBox& box = AccessCodes::kBoxes[i];
            currentBoxes_[i]->setText(QString::fromStdString(codes_.Current(box)));
            newBoxes_[i]->setText(QString::fromStdString(codes_.WorkNew(box)));
        }
    }
    // The change handler returned early while the boxes were filled, so the colours are brought up
    // to date once here, after showing_ is down again.
    ShowColours();
}

// Sets every box each time, black included, so a box that is no longer red loses its old colour.
void frmUnlock::ShowColours() {
    for (std::size_t i = 0; i < AccessCodes::kBoxes.size(); ++i) {
        QPalette palette = newBoxes_[i]->palette();
        palette.setColor(QPalette::Text, codes_.Red(AccessCodes::kBoxes[i]) ? QColor(255, 0, 0) : QColor(0, 0, 0));
        newBoxes_[i]->setPalette(palette);
    }
}

void frmUnlock::FocusBox(const std::optional<CodeBox>& box) {
    // An empty box means nothing was refused, so callers may pass a check's result on untested.
    if (!box) return;
    if (QLineEdit* edit = NewBox(*box)) edit->setFocus();
}

// Runs one handler at a time. If a handler lets Qt process events before it ends, a second click
// can arrive; it is dropped with a beep, not queued. A guarded handler must therefore not call
// another one, which would only beep.
template <typename Handler>
void frmUnlock::Guarded(Handler handler) {
    if (busy_) {
        seams_.dialogs.Beep();
        return;
    }
    // Cleared however the handler ends. An error nothing expected goes on to
    // the program's last resort, whose box asks the user to save: the window
    // must still close then, as it is modal over the main window that saves.
    const auto busy = RaisedForScope(busy_);
    handler();
}

void frmUnlock::cmdSend_Click() {
    Guarded([this] {
        // A returned box means the action stopped there: the typed text stays, only the colours
        // and the focus change. With none, both columns are filled anew from codes_. Save and
        // Record follow the same pattern.
        const std::optional<CodeBox> stop = codes_.cmdSend_Click();
        if (stop) {
            ShowColours();
            // Moving the focus while busy_ is up keeps eventFilter from checking a code again on
            // the way.
            FocusBox(stop);
        } else {
            ShowCodes();
        }
    });
}

void frmUnlock::cmdSave_Click() {
    Guarded([this] {
        const std::optional<CodeBox> stop = codes_.cmdSave_Click();
        if (stop) {
            ShowColours();
            FocusBox(stop);
        } else {
            ShowCodes();
        }
    });
}

void frmUnlock::cmdRecord_Click() {
    Guarded([this] {
        const std::optional<CodeBox> stop = codes_.cmdRecord_Click();
        if (stop) {
            ShowColours();
            FocusBox(stop);
        } else {
            ShowCodes();
        }
    });
}

void frmUnlock::cmdCancel_Click() {
    Guarded([this] {
        // Cancel has no check that could stop it, so the boxes are refilled in every case.
        codes_.cmdCancel_Click();
        ShowCodes();
    });
}

void frmUnlock::cmdClose_Click() {
    Guarded([this] {
        // False keeps the window open.
        if (codes_.cmdClose_Click()) QDialog::reject();
    });
}

bool frmUnlock::eventFilter(QObject* watched, QEvent* event) {
    // Focus changes caused while a handler runs are not the user's and are left unchecked. The
    // event goes to the base class on every path, so the focus change itself is never held back.
    if (event->type() != QEvent::FocusOut || busy_) return QDialog::eventFilter(watched, event);
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A box is checked when the user moves on from it within the window;
    // not when another window comes up, nor on the way to Cancel or Close.
    const bool movedOn = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                         reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
    // Qt has already set the new focus widget when it sends FocusOut, so this is where the user is
    // going; it can be null.
    QWidget* next = QApplication::focusWidget();
    if (!movedOn || next == cmdCancel_ || next == cmdClose_) return QDialog::eventFilter(watched, event);
    for (std::size_t i = 0; i < AccessCodes::kBoxes.size(); ++i) {
        if (watched != newBoxes_[i]) continue;
        // Drops an earlier refusal first, so that it cannot stop a click that belongs to this new
        // move.
        refusedClick_.Forget();
        // Not busy here (see above): the check runs under the same guard as
        // a button's handler.
        std::optional<CodeBox> stop;
        // Guarded runs the handler before it returns, so capturing stop by reference is sound. It
        // stays empty when the code is accepted.
        Guarded([&] { stop = codes_.Validate(AccessCodes::kBoxes[i]); });
        // The press that moved the focus reaches its button after this:
        // a refused code stops what it would start, as it stops a button's
        // own check.
        if (stop && reason == Qt::MouseFocusReason) {
            // Only a mouse press leaves a click still to come. Clicking Send with a refused code
            // in port 2's box, for example, marks Send here, and the focus then returns to port 2.
            // If the press landed on another edit, there is nothing to refuse.
            if (auto* button = qobject_cast<QPushButton*>(next)) refusedClick_.Refuse(button);
        }
        // setFocus without a reason counts as OtherFocusReason, which is not among the reasons
        // above. Taking the focus back from another code box therefore does not set off that box's
        // check, and two bad codes cannot pass the focus to and fro.
        FocusBox(stop);
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace qm740
