// main() of the window tests: windows need a QApplication and a display.
// They run on the private X server with a window manager that
// tools/with-x-server.sh starts, where windows have frames and paint as on a
// desktop, or on Qt's offscreen platform; never on a user's own desktop,
// where they would press keys and turn the wheel in the user's windows and
// rewrite the root window's properties.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/qt/GuardedApplication.h"

#include <cstdio>
#include <unistd.h>

namespace {

bool OnThePrivateServer() {
    const QByteArray display = qgetenv("DISPLAY");
    return qgetenv("QT_QPA_PLATFORM") == "xcb" && !display.isEmpty() &&
           qgetenv("QM740_PRIVATE_X_DISPLAY") == display;
}

bool Offscreen() { return qgetenv("QT_QPA_PLATFORM") == "offscreen"; }

}  // namespace

int main(int argc, char** argv) {
    if (!OnThePrivateServer() && !Offscreen()) {
        std::fprintf(stderr,
                     "The window tests run only on a private X server, never on your desktop. Run them with\n"
                     "  tools/with-x-server.sh %s [gtest options]\n"
                     "or set QT_QPA_PLATFORM=offscreen for a run without window frames.\n",
                     argv[0]);
        return 1;
    }
    int result = 0;
    {
        // The program's own application, its error handler left unset: a
        // test that throws in a handler fails as it would under a plain
        // QApplication, and the tests of the boundary set one for their run.
        qm740::GuardedApplication app(argc, argv);
        ::testing::InitGoogleMock(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    // Qt Multimedia's PulseAudio engine is torn down by a static destructor
    // while its main-loop thread may still post to a descriptor already
    // closed, and libpulse aborts on that. The tests' results are in by now,
    // so the process ends without running static destructors.
    std::fflush(nullptr);
    ::_exit(result);
}
