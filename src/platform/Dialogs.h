#pragma once
#include <optional>
#include <string>

namespace qm740 {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// One message box as the program asks for it. Lines inside `text` are
// separated by "\r\n", the way the program composes them; adapters show
// them as line breaks.
struct MessageBoxRequest {
    std::string text;
    std::string title;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    std::optional<MessageAnswer> defaultButton;  // none: the first button
};

struct FileDialogRequest {
    std::string title;
    std::string filter;         // e.g. "dat files (*.dat)"
    std::string initialFolder;
    std::string defaultName;
};

// Every box, question and file dialog the core shows goes through here, so the
// core never depends on a window system and tests can script the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MessageAnswer Message(const MessageBoxRequest& request) = 0;
    // Empty optional when the user cancelled.
    virtual std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                             const std::string& defaultText = {}) = 0;
    virtual std::optional<std::string> OpenFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> SaveFileName(const FileDialogRequest& request) = 0;
    virtual void Beep() = 0;
};

}  // namespace qm740
