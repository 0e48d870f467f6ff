// main() of the window tests: windows need a QApplication, and the tests run
// without a display on the offscreen platform unless one is chosen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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
