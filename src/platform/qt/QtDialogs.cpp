#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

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
    bool ok = false;
    const QString answer = QInputDialog::getText(parent_, ToQt(title), BoxText(prompt), QLineEdit::Normal,
                                                 ToQt(defaultText), &ok);
    if (!ok) return std::nullopt;
    return answer.toStdString();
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
