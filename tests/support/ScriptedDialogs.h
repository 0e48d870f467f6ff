#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace qm740::testing {

// Dialogs that answer from a script. Any prompt the test did not expect fails
// the test; every prompt shown is kept in a transcript to assert on.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        std::string kind;  // "message", "input", "open", "save", "beep"
        std::string title;
        std::string text;
        MessageButtons buttons = MessageButtons::Ok;
        MessageIcon icon = MessageIcon::None;
        std::optional<MessageAnswer> defaultButton;
        std::string defaultText;  // an input box's default answer
    };

    // Expect a message box whose title is `title` (and whose text contains
    // `textPart` when given); answer it with `answer`.
    ScriptedDialogs& ExpectMessage(std::string title, MessageAnswer answer, std::string textPart = {});
    ScriptedDialogs& ExpectInput(std::string title, std::optional<std::string> answer);
    // Expect an input box and press OK on the default it offers.
    ScriptedDialogs& ExpectInputTakingDefault(std::string title);
    ScriptedDialogs& ExpectOpenFile(std::optional<std::string> answer);
    ScriptedDialogs& ExpectSaveFile(std::optional<std::string> answer);
    // Beeps are recorded but never fail a test unless this is set.
    bool strictBeeps = false;
    // Runs while a message box is up, before it is answered: what a user
    // could do through the window while the box waits.
    std::function<void(const Shown&)> whileMessageShown;

    MessageAnswer Message(const MessageBoxRequest& request) override;
    std::optional<std::string> Input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;
    std::optional<std::string> OpenFileName(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFileName(const FileDialogRequest& request) override;
    void Beep() override;

    const std::vector<Shown>& Transcript() const { return transcript_; }
    std::vector<Shown> Messages() const;  // message boxes only
    bool AllAnswered() const { return script_.empty(); }
    std::size_t Pending() const { return script_.size(); }

private:
    struct Step {
        std::string kind;
        std::string title;
        std::string textPart;
        MessageAnswer answer = MessageAnswer::Ok;
        std::optional<std::string> text;
        bool takeDefault = false;
    };
    std::optional<Step> Next(const std::string& kind, const std::string& title, const std::string& text);

    std::deque<Step> script_;
    std::vector<Shown> transcript_;
};

}  // namespace qm740::testing
