/*
 * Shows modal boxes and file choosers over one shared parent widget, each blocking its caller
 * until the user answers or closes it.
 */
#pragma once
#include "platform/Dialogs.h"

class QWidget;

namespace qm740 {

// Message boxes, input boxes and file dialogs as Qt shows them.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    MessageAnswer Message(const MessageBoxRequest& request) override;
    std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;
    std::optional<std::string> OpenFileName(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFileName(const FileDialogRequest& request) override;
    void Beep() override;

private:
    // Not owned: it must outlive every dialog shown over it, or be replaced through SetParent()
    // first; null means no parent.
    QWidget* parent_;
};

}  // namespace qm740
