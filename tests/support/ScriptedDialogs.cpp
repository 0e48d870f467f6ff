/*
 * Plays the user for code that opens dialogs, from a queue of expected steps. The Expect calls
 * fill the queue and return the object so that they can be chained. Each prompt is first written
 * to the transcript, then takes the front step through Next, which reports any mismatch as a test
 * failure. Failures are non-fatal, so the code under test still gets an answer and runs on.
 */
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace qm740::testing {

ScriptedDialogs& ScriptedDialogs::ExpectMessage(std::string title, MessageAnswer answer, std::string textPart) {
    script_.push_back({"message", std::move(title), std::move(textPart), answer, std::nullopt});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectInput(std::string title, std::optional<std::string> answer) {
    script_.push_back({"input", std::move(title), {}, MessageAnswer::Ok, std::move(answer)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectInputTakingDefault(std::string title) {
    // No answer text is stored here: the default is known only once the box is shown, and the flag
    // makes Input return it then.
    script_.push_back({"input", std::move(title), {}, MessageAnswer::Ok, std::nullopt, true});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectOpenFile(std::optional<std::string> answer) {
    script_.push_back({"open", {}, {}, MessageAnswer::Ok, std::move(answer)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectSaveFile(std::optional<std::string> answer) {
    script_.push_back({"save", {}, {}, MessageAnswer::Ok, std::move(answer)});
    return *this;
}

std::optional<ScriptedDialogs::Step> ScriptedDialogs::Next(const std::string& kind, const std::string& title,
                                                           const std::string& text) {
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected " << kind << " box: title \"" << title << "\", text \"" << text << "\"";
        return std::nullopt;
    }
    // The step is used up even when it turns out not to match, so the next prompt is held against
    // the following step. With "message, input" scripted, a stray open box uses up the message
    // step.
    Step step = script_.front();
    script_.pop_front();
    if (step.kind != kind) {
        ADD_FAILURE() << "expected a " << step.kind << " box titled \"" << step.title << "\" but got a " << kind
                      << " box titled \"" << title << "\", text \"" << text << "\"";
        return std::nullopt;
    }
    // Titles are compared for message and input boxes only; open and save steps are scripted
    // without one.
    if ((kind == "message" || kind == "input") && step.title != title) {
        ADD_FAILURE() << "expected the " << kind << " box titled \"" << step.title << "\" but got \"" << title
                      << "\", text \"" << text << "\"";
        return std::nullopt;
    }
    // Missing text fails the test, but the step is still returned: the box was the expected one,
    // so its scripted answer is given.
    if (!step.textPart.empty() && text.find(step.textPart) == std::string::npos) {
        ADD_FAILURE() << "box \"" << title << "\" lacks \"" << step.textPart << "\"; text \"" << text << "\"";
    }
    return step;
}

MessageAnswer ScriptedDialogs::Message(const MessageBoxRequest& request) {
    // Recorded before the script is consulted, so unexpected boxes appear in the transcript too.
    transcript_.push_back({"message", request.title, request.text, request.buttons, request.icon, request.defaultButton});
    // The step is taken before the hook runs. A box opened from inside the hook therefore gets the
    // next step, not this one's.
    auto step = Next("message", request.title, request.text);
    if (whileMessageShown) {
        // A copy, because the hook may open another box; that grows transcript_ and could move its
        // elements, leaving a reference dangling.
        const Shown shown = transcript_.back();
        whileMessageShown(shown);
    }
    if (!step) {
        // Answer so that the code under test takes its most cautious road.
        switch (request.buttons) {
            case MessageButtons::YesNo:
            case MessageButtons::YesNoCancel: return MessageAnswer::No;
            case MessageButtons::OkCancel:
            case MessageButtons::RetryCancel: return MessageAnswer::Cancel;
            case MessageButtons::AbortRetryIgnore: return MessageAnswer::Abort;
            default: return MessageAnswer::Ok;
        }
    }
    return step->answer;
}

std::optional<std::string> ScriptedDialogs::Input(const std::string& prompt, const std::string& title,
                                                  const std::string& defaultText) {
    Shown shown{"input", title, prompt};
    shown.defaultText = defaultText;
    transcript_.push_back(shown);
    auto step = Next("input", title, prompt);
    if (step && step->takeDefault) return defaultText;
    // A scripted nullopt and an unexpected box look the same to the caller: no text was given.
    // Only the unexpected one fails the test.
    return step ? step->text : std::nullopt;
}

std::optional<std::string> ScriptedDialogs::OpenFileName(const FileDialogRequest& request) {
    transcript_.push_back({"open", request.title, request.filter});
    auto step = Next("open", request.title, request.filter);
    return step ? step->text : std::nullopt;
}

std::optional<std::string> ScriptedDialogs::SaveFileName(const FileDialogRequest& request) {
    transcript_.push_back({"save", request.title, request.filter});
    auto step = Next("save", request.title, request.filter);
    return step ? step->text : std::nullopt;
}

// Takes no step from the script, so beeps can come between boxes without disturbing the order.
void ScriptedDialogs::Beep() {
    transcript_.push_back({"beep", {}, {}});
    if (strictBeeps) ADD_FAILURE() << "unexpected beep";
}

std::vector<ScriptedDialogs::Shown> ScriptedDialogs::Messages() const {
    std::vector<Shown> out;
    for (const auto& s : transcript_)
        if (s.kind == "message") out.push_back(s);
    return out;
}

}  // namespace qm740::testing
