// The captures' own cost, through the Qt serial adapter and waiter against
// the simulated controller paced at 57,600 baud both ways, SerialDelay 0.
// The main image (4,488 lines with the external EEPROM) is reported against
// its floor: the 200 ms of opening waits plus every byte exchanged, line
// then "OK" CR in lock step. The option captures, whose passes wait 100 and
// 250 ms by the controller's rule, are reported as they take. Each is a
// real run of seconds: run by hand, e.g. --benchmark_filter=Capture.
#include <benchmark/benchmark.h>

#if QM740_BENCH_QT
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <QElapsedTimer>

#include "PacedController.h"
#include "controller-sim/PtyController.h"
#include "download/MemoryCapture.h"
#include "link/SerialLink.h"
#include "support/DatFileSupport.h"
#include "support/EramEncoder.h"
#include "support/RecordingProgress.h"
#include "support/qt/PtyCable.h"
#endif

namespace qm740 {
namespace {

#if QM740_BENCH_QT
// The floor of the main capture: the opening waits and every byte on the
// wire, one way at a time (each line, then its "OK" CR).
std::int64_t MainCaptureFloorNs(const std::vector<std::uint8_t>& image, const LinkTiming& timing) {
    std::size_t characters = std::string("OK\r\r\r1SendEram\r").size();
    for (const std::string& line : testing::CaptureLinesOf(image)) characters += line.size() + 2 + 3;
    characters += std::string("Complete\r\nOK\r").size();
    return static_cast<std::int64_t>(2 * timing.captureFlushMs + timing.captureRequestMs) * 1000000 +
           sim::WireTimeNs(characters);
}

void BM_MainImageCapturePty(benchmark::State& state) {
    testing::TempFolder world;
    const std::vector<std::uint8_t> image =
        testing::EncodeEramBytes(testing::FullConfiguration(world.File("full.dat")), true);
    for (auto _ : state) {
        const auto controller = bench::StartPacedController(state, {.memoryImage = image});
        if (!controller) return;
        testing::PtyCable cable(*controller);
        SerialLink link = cable.Link();
        testing::RecordingProgress progress;
        CaptureEnvironment env{link, cable.clock, progress};
        const LinkTiming& timing = link.Timing();

        const std::int64_t floorNs = MainCaptureFloorNs(image, timing);

        QElapsedTimer timer;
        timer.start();
        const int result = QM740Download(env, cable.folder.File("download.mem"));
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (result != 0) {
            state.SkipWithError("the capture failed");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["lines"] = static_cast<double>(image.size() + 1);
        state.counters["total_s"] = seconds;
        state.counters["floor_s"] = static_cast<double>(floorNs) / 1e9;
        state.counters["ratio"] = seconds * 1e9 / static_cast<double>(floorNs);
    }
}
BENCHMARK(BM_MainImageCapturePty)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The same exchange with nothing of the program in it: a plain blocking
// client on the pseudo-terminal that answers each line with "OK" CR the
// moment it is whole. What it takes beyond the floor is the test rig's own
// cost (the pseudo-terminal's hand-overs and thread wake-ups), the least any
// client can reach here; the program's figure above is read against it.
void BM_MainImageBareClientPty(benchmark::State& state) {
    testing::TempFolder world;
    const std::vector<std::uint8_t> image =
        testing::EncodeEramBytes(testing::FullConfiguration(world.File("full.dat")), true);
    const LinkTiming timing;
    for (auto _ : state) {
        const auto controller = bench::StartPacedController(state, {.memoryImage = image});
        if (!controller) return;
        const int fd = ::open(controller->SlavePath().c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0) {
            state.SkipWithError("cannot open the pseudo-terminal");
            return;
        }
        termios line{};
        ::tcgetattr(fd, &line);
        ::cfmakeraw(&line);
        ::tcsetattr(fd, TCSANOW, &line);
        const auto send = [fd](std::string_view bytes) { return ::write(fd, bytes.data(), bytes.size()); };
        const auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };

        const auto start = std::chrono::steady_clock::now();
        send("OK\r");
        pause(timing.captureFlushMs);
        ::tcflush(fd, TCIFLUSH);
        send("\r");
        send("\r");
        pause(timing.captureFlushMs);
        send("1SendEram\r");
        pause(timing.captureRequestMs);
        std::string pending;
        std::size_t lines = 0;
        bool complete = false;
        while (!complete) {
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, 5000) <= 0) break;
            char buffer[4096];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; !complete && (end = pending.find('\n')) != std::string::npos;) {
                complete = pending.compare(0, 8, "Complete") == 0;
                pending.erase(0, end + 1);
                ++lines;
                send("OK\r");
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::close(fd);
        if (!complete) {
            state.SkipWithError("the capture did not complete");
            return;
        }
        const std::int64_t floorNs = MainCaptureFloorNs(image, timing);
        state.SetIterationTime(seconds);
        state.counters["lines"] = static_cast<double>(lines);
        state.counters["ratio"] = seconds * 1e9 / static_cast<double>(floorNs);
    }
}
BENCHMARK(BM_MainImageBareClientPty)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

std::vector<std::string> RtcRecords() {
    // Every record the RTC memory holds: 30 remote base memories, 30
    // message macros, 30 DTMF memories.
    std::vector<std::string> records;
    for (int r = 1; r <= 30; ++r) {
        const std::string n = (r < 10 ? "0" : "") + std::to_string(r);
        records.push_back("T1" + n + "146520102");
        records.push_back("T2" + n + "12 34 56 78");
        records.push_back("T3" + n + "5551212");
    }
    return records;
}

void OptionCapture(benchmark::State& state, bool rtc) {
    std::vector<std::string> ap;
    for (int i = 1; i <= 10; ++i) ap.push_back("RA00" + std::to_string(i - 1) + "5551212");
    for (auto _ : state) {
        const auto controller = bench::StartPacedController(state, {.rtcRecords = RtcRecords(), .apRecords = ap});
        if (!controller) return;
        testing::PtyCable cable(*controller);
        SerialLink link = cable.Link();
        testing::RecordingProgress progress;
        CaptureEnvironment env{link, cable.clock, progress};
        QElapsedTimer timer;
        timer.start();
        const int result = rtc ? RTCDownload(env, cable.folder.File("rtcdownload.mem"), "#", "D")
                               : APDownload(env, cable.folder.File("apdownload.mem"), "#", "D");
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (result != 0) {
            state.SkipWithError("the capture failed");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["records"] = static_cast<double>(rtc ? RtcRecords().size() : ap.size());
        state.counters["total_s"] = seconds;
    }
}
void BM_RtcCapturePty(benchmark::State& state) { OptionCapture(state, true); }
void BM_ApCapturePty(benchmark::State& state) { OptionCapture(state, false); }
BENCHMARK(BM_RtcCapturePty)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ApCapturePty)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
#endif

}  // namespace
}  // namespace qm740
