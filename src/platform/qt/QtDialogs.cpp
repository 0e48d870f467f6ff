#include "platform/qt/QtDialogs.h"

#include <algorithm>

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

namespace qm740 {

namespace {

QString ToQt(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString BoxText(const std::string& s) {
    QString text = ToQt(s);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QMessageBox::StandardButton ToQt(MessageAnswer a) {
    switch (a) {
        case MessageAnswer::Ok: return QMessageBox::Ok;
        case MessageAnswer::Cancel: return QMessageBox::Cancel;
        case MessageAnswer::Yes: return QMessageBox::Yes;
        case MessageAnswer::No: return QMessageBox::No;
        case MessageAnswer::Retry: return QMessageBox::Retry;
        case MessageAnswer::Abort: return QMessageBox::Abort;
        case MessageAnswer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

MessageAnswer FirstButton(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
        case MessageButtons::OkCancel: return MessageAnswer::Ok;
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
        case MessageButtons::RetryCancel: return MessageAnswer::Retry;
        case MessageButtons::AbortRetryIgnore: return MessageAnswer::Abort;
    }
    return MessageAnswer::Ok;
}

// The width a box needs for its whole title. The desktop draws the title in
// its own font, often bold and larger than the box's, between the window's
// icon and its buttons; Qt's own allowance for that is a few dozen pixels,
// and a title such as "Selective Update" came out cut in the middle.
int TitleRoom(const QString& title, const QWidget* near) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * 1.25);
    const QFontMetrics metrics(font);
    // An icon and up to three buttons, with the bar's margins.
    int room = metrics.horizontalAdvance(title) + 6 * metrics.height() + 16;
    const QScreen* screen = near != nullptr ? near->screen() : QApplication::primaryScreen();
    if (screen != nullptr) room = std::min(room, screen->availableGeometry().width());
    return room;
}

// A message box sets its own fixed size from its layout when it shows, so
// the title's room goes into the layout as an empty row of that width.
void MakeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    grid->addItem(new QSpacerItem(TitleRoom(box.windowTitle(), &box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

MessageAnswer QtDialogs::Message(const MessageBoxRequest& request) {
    QMessageBox box(parent_);
    box.setWindowTitle(request.title.empty() ? QApplication::applicationDisplayName() : ToQt(request.title));
    box.setText(BoxText(request.text));
    switch (request.icon) {
        case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    QMessageBox::StandardButtons buttons;
    switch (request.buttons) {
        case MessageButtons::Ok: buttons = QMessageBox::Ok; break;
        case MessageButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
        case MessageButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
        case MessageButtons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        case MessageButtons::RetryCancel: buttons = QMessageBox::Retry | QMessageBox::Cancel; break;
        case MessageButtons::AbortRetryIgnore:
            buttons = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
            break;
    }
    box.setStandardButtons(buttons);
    // Without a choice of the caller's the first button is the default, as
    // the boxes were designed; Qt's own pick would be Retry of Abort, Retry,
    // Ignore.
    box.setDefaultButton(ToQt(request.defaultButton.value_or(FirstButton(request.buttons))));
    MakeRoomForTitle(box);
    switch (box.exec()) {
        case QMessageBox::Ok: return MessageAnswer::Ok;
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        case QMessageBox::Retry: return MessageAnswer::Retry;
        case QMessageBox::Abort: return MessageAnswer::Abort;
        case QMessageBox::Ignore: return MessageAnswer::Ignore;
        default: break;
    }
    // Closing the box with Escape or its close button.
    if (request.buttons == MessageButtons::YesNo) return MessageAnswer::No;
    if (request.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return MessageAnswer::Cancel;
}

std::optional<std::string> QtDialogs::Input(const std::string& prompt, const std::string& title,
                                            const std::string& defaultText) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(ToQt(title));
    dialog.setLabelText(BoxText(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(ToQt(defaultText));
    // The dialog builds its layout only when it shows, and that layout sets
    // the minimum size; the prompt's label is there already and carries it.
    if (auto* label = dialog.findChild<QLabel*>()) label->setMinimumWidth(TitleRoom(dialog.windowTitle(), &dialog));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

std::optional<std::string> QtDialogs::OpenFileName(const FileDialogRequest& request) {
    const QString path = QFileDialog::getOpenFileName(parent_, ToQt(request.title), ToQt(request.initialFolder),
                                                      ToQt(request.filter));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> QtDialogs::SaveFileName(const FileDialogRequest& request) {
    QString start = ToQt(request.initialFolder);
    if (!request.defaultName.empty()) start = start.isEmpty() ? ToQt(request.defaultName)
                                                              : start + QLatin1Char('/') + ToQt(request.defaultName);
    // The caller asks its own overwrite question; the dialog must not ask a second one.
    const QString path = QFileDialog::getSaveFileName(parent_, ToQt(request.title), start, ToQt(request.filter),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

void QtDialogs::Beep() { QApplication::beep(); }

}  // namespace qm740
