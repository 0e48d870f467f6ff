// The program: the splash for two seconds, then the main window.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>

#include <cstdio>
#include <unistd.h>

#include "link/AirSafeDialogs.h"
#include "link/UnexpectedError.h"
#include "model/SerialDevices.h"
#include "platform/qt/GuardedApplication.h"
#include "platform/qt/QtAppPaths.h"
#include "platform/qt/QtAudioOut.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtLauncher.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtWaiter.h"
#include "shell/MVKMain.h"
#include "shell/Splash.h"
#include "shell/core/CommandLine.h"

namespace {

int RunWindows(int argc, char** argv, const qm740::CommandLine& line);

}  // namespace

int main(int argc, char** argv) {
    // Read before the windows start, so --help and --version work without a display.
    const qm740::CommandLine line = qm740::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "qm740";
    switch (line.action) {
        case qm740::CommandLineAction::ShowHelp: std::cout << qm740::UsageText(program); return 0;
        case qm740::CommandLineAction::ShowVersion: std::cout << qm740::VersionText(); return 0;
        case qm740::CommandLineAction::Refuse:
            std::cerr << program << ": " << line.error << "\n" << qm740::UsageText(program);
            return 2;
        case qm740::CommandLineAction::Run: break;
    }
    const int result = RunWindows(argc, argv, line);
    // Every window, port and file is closed by now. Qt Multimedia's
    // PulseAudio engine (once a sound has gone through Qt) is torn down by a
    // static destructor while its main-loop thread may still post to a
    // descriptor already closed, and libpulse aborts on that: the program
    // ends without static destructors rather than crash on the way out after
    // playing a sound.
    std::fflush(nullptr);
    ::_exit(result);
}

namespace {

int RunWindows(int argc, char** argv, const qm740::CommandLine& line) {
    qm740::GuardedApplication app(argc, argv);
    // Boxes that give no title of their own carry the program's title. Only
    // the name is set: a display name would be appended to every window's
    // caption by the window system, and the main window's caption is ours.
    QApplication::setApplicationName(QStringLiteral("MVK"));

    qm740::QtAppPaths paths(line.folder);
    qm740::QtDialogs boxes;
    // Every window's boxes; the bell held while the transmitter is keyed.
    qm740::AirSafeDialogs dialogs(boxes);
    qm740::QtClock clock;
    qm740::QtWaiter waiter;
    qm740::QtLauncher launcher;
    qm740::QtSerialPort serial(qm740::SerialDevicesOf(paths));
    // The transmitter's keying line is a port of its own: the cable port
    // can never key it by mistake.
    qm740::QtSerialPort keying(qm740::SerialDevicesOf(paths));
    qm740::QtAudioOut audio;
    std::unique_ptr<qm740::MVKMain> window;

    auto* splash = new qm740::Splash([&] {
        window = std::make_unique<qm740::MVKMain>(
            qm740::ShellPlatform{dialogs, clock, waiter, launcher, paths, serial, audio, keying});
        boxes.SetParent(window.get());
        window->show();
    });
    splash->show();
    splash->activateWindow();
    // What a handler throws stops at the event it came from: the
    // transmitter released, a box, and the program goes on with the user's
    // work as it stands.
    app.SetErrorHandler([&dialogs](const std::string& what) { qm740::ReportUnexpectedError(dialogs, what); });
    const int result = app.exec();
    app.SetErrorHandler(nullptr);  // the box's window and the dialogs go before the application
    return result;
}

}  // namespace
