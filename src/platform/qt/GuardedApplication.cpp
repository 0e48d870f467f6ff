#include "platform/qt/GuardedApplication.h"

#include <cstdio>
#include <exception>
#include <optional>

namespace qm740 {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

GuardedApplication::ErrorHandler GuardedApplication::SetErrorHandler(ErrorHandler handler) {
    handler_.swap(handler);
    return handler;
}

GuardedApplication* GuardedApplication::Instance() {
    return dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    if (!handler_) return QApplication::notify(receiver, event);
    std::optional<std::string> what;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        what = *e.what() != '\0' ? e.what() : "an error the program did not describe";
    } catch (...) {
        what = "an error of a kind the program does not know";
    }
    // Handled outside the catch: the handler's box runs a loop of its own,
    // for as long as the user takes, and the exception is done with.
    Handle(*what);
    // The event counts as handled: nothing else is done with it (a key
    // passed on as a shortcut, a click to the widget below), as its handler
    // has run and failed.
    return true;
}

void GuardedApplication::Handle(const std::string& what) {
    if (handling_) {
        std::fprintf(stderr, "MVK: an unexpected error occurred while another was being reported: %s\n",
                     what.c_str());
        return;
    }
    handling_ = true;
    try {
        // A copy: the handler may set another while it runs.
        const ErrorHandler handler = handler_;
        if (handler) handler(what);
    } catch (...) {
        std::fprintf(stderr, "MVK: an unexpected error could not be reported: %s\n", what.c_str());
    }
    handling_ = false;
}

}  // namespace qm740
