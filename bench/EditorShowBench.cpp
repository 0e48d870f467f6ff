// The first show of each editor tab in the main window, on the offscreen
// platform (the benchmark program's main makes the application): the editor
// window built from a full configuration, laid out, polished and painted.
// Each should stay within 100 ms. Run one tab to a process
// (--benchmark_filter=BM_EditorFirstShow/2/) for its cold first show,
// first_ms.
#if QM740_BENCH_QT
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>

#include "model/DatFile.h"
#include "model/SerialDevices.h"
#include "platform/qt/QtSerialPort.h"
#include "shell/MVKMain.h"
#include "shell/core/EditorTabs.h"
#include "support/DatFileSupport.h"
#include "support/FakePlatform.h"
#include "support/ScriptedDialogs.h"
#include "support/VirtualClock.h"

namespace {

using namespace qm740;

void Settle() {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
}

// The main window on a temporary program folder with a full configuration
// opened from "bench.dat", shown.
struct ShownMainWindow {
    testing::TempFolder folder;
    testing::ScriptedDialogs dialogs;
    testing::VirtualClock clock;
    testing::RecordingLauncher launcher;
    QtSerialPort serial{SerialDevicesOf(folder)};
    QtSerialPort keying{SerialDevicesOf(folder)};
    testing::RecordingAudio audio;
    std::unique_ptr<MVKMain> window;
    std::string dat = folder.File("bench.dat");

    ShownMainWindow() {
        Configuration config = testing::FullConfiguration(dat);
        testing::ScriptedDialogs quiet;
        SaveDatFile(config, quiet);
        window = std::make_unique<MVKMain>(ShellPlatform{dialogs, clock, clock, launcher, folder, serial, audio, keying});
        window->show();
        Settle();
    }
    void Open() {
        dialogs.ExpectOpenFile(dat);
        window->mnuFileOpen_Click();
    }
    QTabWidget* Tabs() const { return window->findChild<QTabWidget*>(QStringLiteral("SSTabEx2")); }
};

// The time from the click on the tab until the editor is painted. The
// timers editor is the one a file open brings forward: its first show is
// the whole File Open, the reading of the dat file included.
void BM_EditorFirstShow(benchmark::State& state) {
    const int tab = static_cast<int>(state.range(0));
    state.SetLabel(std::string(EditorTabs()[static_cast<std::size_t>(tab)].editorName));
    bool first = true;
    for (auto _ : state) {
        ShownMainWindow main;
        if (tab != 0) {
            main.Open();
            Settle();
        }
        QElapsedTimer timer;
        timer.start();
        if (tab == 0)
            main.Open();
        else
            main.Tabs()->setCurrentIndex(tab);
        Settle();
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        // The first show in the process also pays for what Qt sets up once
        // (fonts, style): what a user sees on the first tab of a session.
        if (first) state.counters["first_ms"] = seconds * 1e3;
        first = false;
        if (!main.window->Config().DatLoaded || main.window->FrontTab() != tab) state.SkipWithError("not shown");
    }
}
BENCHMARK(BM_EditorFirstShow)->DenseRange(0, kEditorTabCount - 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
#endif
