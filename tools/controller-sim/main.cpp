// qm740-sim: the simulated controller on a pseudo-terminal, for trying the
// program by hand without a controller. Prints the device to put under
// [Ports] in mvk.ini, then every line received and its reply until Ctrl-C.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "controller-sim/PtyController.h"

namespace {

// The lines of a capture file (CR, LF or CR LF ends a line), without empty
// lines and the closing "Complete".
bool ReadCaptureLines(const char* path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "qm740-sim: cannot read %s\n", path);
        return false;
    }
    std::stringstream whole;
    // An empty file sets the stream's fail bit here but still gives an empty string, so the caller
    // gets true and no lines.
    whole << in.rdbuf();
    std::string line;
    // The added LF ends a last line that the file leaves open; without it that line would be lost.
    for (char c : whole.str() + "\n") {
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        // With CR LF the CR stores the line and the LF then finds it empty, so one pair gives one
        // line. "Complete" is dropped because the controller logic sends its own after the last
        // item. Lines are appended: an option given twice joins its files.
        if (!line.empty() && line != "Complete") lines.push_back(line);
        line.clear();
    }
    return true;
}

// A main image capture ("address,value" per line, value 0-255) as bytes.
bool ReadMemoryImage(const char* path, std::vector<std::uint8_t>& image) {
    std::vector<std::string> lines;
    if (!ReadCaptureLines(path, lines)) return false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t comma = lines[i].find(',');
        // The address isn't used: bytes are stored in line order, so "12,255" as the first line
        // becomes byte 0 with value 255. A line without a comma is taken whole as the value.
        const std::string value = comma == std::string::npos ? lines[i] : lines[i].substr(comma + 1);
        char* end = nullptr;
        const long byte = std::strtol(value.c_str(), &end, 10);
        // strtol stops at the first character it can't use, so "12x" leaves end on the "x" and is
        // refused. The empty test is needed because "" would otherwise pass as 0, as in "5,". A
        // number too big for long comes back as LONG_MAX or LONG_MIN and fails the range test.
        if (value.empty() || *end != '\0' || byte < 0 || byte > 255) {
            std::fprintf(stderr, "qm740-sim: %s line %zu: \"%s\" is no byte value\n", path, i + 1, lines[i].c_str());
            return false;
        }
        image.push_back(static_cast<std::uint8_t>(byte));
    }
    return true;
}

void Usage() {
    std::puts(
        "usage: qm740-sim [--com N] [--firmware DIGITS] [--rtc-version TEXT] [--no-eeprom]\n"
        "                 [--rtc-fitted] [--rtc-refuses] [--pace] [--reply-delay MS]\n"
        "                 [--memory FILE] [--rtc-records FILE] [--ap-records FILE]\n"
        "                 [--items-per-write N] [--complete-with-last] [--echo-lead MS]\n"
        "  --com N            COM number shown in the mvk.ini line (default 1)\n"
        "  --firmware DIGITS  reply to 1GetVersion (default 765)\n"
        "  --rtc-version TEXT reply to 1GetRTCVersion (default 5.0; 5.1 answers G for RTC items)\n"
        "  --no-eeprom        answer NO to the opening string\n"
        "  --rtc-fitted       answer $ to the clock correction\n"
        "  --rtc-refuses      the RTC board answers B to its items\n"
        "  --pace             pace both directions at 57600 baud\n"
        "  --reply-delay MS   the controller's own time to answer a line\n"
        "  --memory FILE      serve this main image capture (download.mem format) to 1SendEram\n"
        "  --rtc-records FILE serve these records (one a line) to 1SendRTCEram\n"
        "  --ap-records FILE  serve these records (one a line) to 1SendAPEram\n"
        "  --items-per-write N  capture items in one write (one acknowledgement each)\n"
        "  --complete-with-last \"Complete\" in the same write as the last item\n"
        "  --echo-lead MS     echo the option requests; 0 with the first record, else MS before it");
}

}  // namespace

int main(int argc, char** argv) {
    qm740::sim::ControllerConfig config;
    int com = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch below and ends in the
        // usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "--com" && hasValue) {
            // atoi gives 0 for text that is no number, which the range check after the loop turns
            // away.
            com = std::atoi(argv[++i]);
        } else if (arg == "--firmware" && hasValue) {
            config.firmwareVersion = argv[++i];
        } else if (arg == "--rtc-version" && hasValue) {
            config.rtcVersion = argv[++i];
        } else if (arg == "--reply-delay" && hasValue) {
            config.replyDelayMs = std::atoi(argv[++i]);
        } else if (arg == "--memory" && hasValue) {
            // The reader has already printed the reason. Unreadable input exits with 1, a wrong
            // command line with 2.
            if (!ReadMemoryImage(argv[++i], config.memoryImage)) return 1;
        } else if (arg == "--rtc-records" && hasValue) {
            if (!ReadCaptureLines(argv[++i], config.rtcRecords)) return 1;
        } else if (arg == "--ap-records" && hasValue) {
            if (!ReadCaptureLines(argv[++i], config.apRecords)) return 1;
        } else if (arg == "--items-per-write" && hasValue) {
            config.captureItemsPerWrite = std::atoi(argv[++i]);
        } else if (arg == "--echo-lead" && hasValue) {
            config.captureEchoLeadMs = std::atoi(argv[++i]);
        } else if (arg == "--complete-with-last") {
            config.completeWithLastItem = true;
        } else if (arg == "--no-eeprom") {
            config.hasEeprom = false;
        } else if (arg == "--rtc-fitted") {
            config.rtcFitted = true;
        } else if (arg == "--rtc-refuses") {
            config.rtcBoardRefuses = true;
        } else if (arg == "--pace") {
            config.pace57600 = true;
        } else {
            Usage();
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }
    if (com < 1 || com > 8) {
        std::fprintf(stderr, "qm740-sim: the COM number must be 1 to 8\n");
        return 2;
    }

    // Ctrl-C is taken with sigwait below; blocked before the thread starts
    // so it never lands on the thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits this mask, so it must be set before Start. A signal that comes before
    // sigwait stays pending and is taken there.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The controller gets its own copy; later changes to config here would not reach it.
    qm740::sim::PtyController controller(config);
    // Set before Start because the thread reads onLine without a lock.
    controller.onLine = [](const qm740::sim::TranscriptEntry& entry) {
        std::printf("%s\n", entry.Format().c_str());
        std::fflush(stdout);
    };
    if (!controller.Start()) {
        std::fprintf(stderr, "qm740-sim: %s\n", controller.LastError().c_str());
        return 1;
    }
    std::printf("Simulated QM740 on %s\n", controller.SlavePath().c_str());
    std::printf("Put this line under [Ports] in the program folder's mvk.ini:\n%s\n", controller.PortsLine(com).c_str());
    std::printf("Ctrl-C stops.\n");
    // Flushed before the wait, so a script reading through a pipe gets the device path at once.
    std::fflush(stdout);

    int signal = 0;
    // A hang-up ends only the controller's thread; the process still waits here for a signal.
    sigwait(&stopSignals, &signal);
    // Stop joins the thread, so no line is printed after the summary and both counts are final.
    controller.Stop();
    // The first count includes empty lines, recorder keys and capture acknowledgements, so it can
    // exceed the second.
    std::printf("%zu lines received, %zu accepted.\n", controller.Transcript().size(), controller.Accepted().size());
    return 0;
}
