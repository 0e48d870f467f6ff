// main() of the window tests: windows need a QApplication and a display.
// They are meant to run on an X server with a window manager, where windows
// have frames and paint as on a desktop (tools/with-x-server.sh starts a
// private one); without a display they say so rather than fall back quietly
// to a platform that has neither.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "The window tests need a display. Run them on a private X server:\n"
                     "  tools/with-x-server.sh %s [gtest options]\n"
                     "or set QT_QPA_PLATFORM=offscreen for a run without window frames.\n",
                     argv[0]);
        return 1;
    }
    int result = 0;
    {
        QApplication app(argc, argv);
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
