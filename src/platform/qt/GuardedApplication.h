#pragma once
#include <functional>
#include <string>

#include <QApplication>

namespace qm740 {

// The program's QApplication: every event is delivered inside a boundary
// that stops what a handler throws, so no exception runs through Qt's event
// loop (Qt does not support that: a play, a wait or a box whose loop it
// leaves is left behind half done). What was stopped goes to the handler
// the program sets, which tells the user; the event counts as handled (its
// handler ran) and the program goes on with the next.
//
// One error is handled at a time: one that comes while the handler runs
// (its box is open and a timer throws again) is written to the error
// output, not handled on top of the first.
//
// With no handler set, exceptions pass as through a plain QApplication.
class GuardedApplication : public QApplication {
public:
    // `what` names the error: an exception's own text, or that it was of a
    // kind the program does not know.
    using ErrorHandler = std::function<void(const std::string& what)>;

    GuardedApplication(int& argc, char** argv);

    // Returns the handler set before.
    ErrorHandler SetErrorHandler(ErrorHandler handler);
    // The application of this process, or null when it is another kind.
    static GuardedApplication* Instance();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void Handle(const std::string& what);

    ErrorHandler handler_;
    bool handling_ = false;
};

}  // namespace qm740
