// The program: the splash for two seconds, then the main window.
#include <memory>

#include <QApplication>

#include "platform/qt/QtAppPaths.h"
#include "platform/qt/QtAudioOut.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtLauncher.h"
#include "platform/qt/QtSerialPort.h"
#include "platform/qt/QtWaiter.h"
#include "shell/MVKMain.h"
#include "shell/Splash.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Boxes that give no title of their own carry the program's title. Only
    // the name is set: a display name would be appended to every window's
    // caption by the window system, and the main window's caption is ours.
    QApplication::setApplicationName(QStringLiteral("MVK"));

    qm740::QtAppPaths paths(qm740::FolderFromArguments(argc, argv));
    qm740::QtDialogs dialogs;
    qm740::QtClock clock;
    qm740::QtWaiter waiter;
    qm740::QtLauncher launcher;
    qm740::QtSerialPort serial(paths);
    // The transmitter's keying line is a port of its own: the cable port
    // can never key it by mistake.
    qm740::QtSerialPort keying(paths);
    qm740::QtAudioOut audio;
    std::unique_ptr<qm740::MVKMain> window;

    auto* splash = new qm740::Splash([&] {
        window = std::make_unique<qm740::MVKMain>(
            qm740::ShellPlatform{dialogs, clock, waiter, launcher, paths, serial, audio, keying});
        dialogs.SetParent(window.get());
        window->show();
    });
    splash->show();
    splash->activateWindow();
    return app.exec();
}
