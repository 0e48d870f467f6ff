/*
 * Copies two option memories of the controller over the serial port into capture files, line by
 * line. Each pass of a loop reads what has arrived, cuts it into lines with PassLines, splits off
 * the end marker with FindEnd, filters the rest with that memory's own record test, writes it and
 * then acknowledges. The cutter outlives the passes, since a line may be spread over several
 * reads. Both loops leave through run.End, with 0 once the marker is written and 8 otherwise.
 */
#include <string>
#include <vector>

#include "download/CaptureLines.h"
#include "download/CaptureRun.h"
#include "download/MemoryCapture.h"
#include "link/SerialLink.h"

namespace qm740 {
namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The lines one pass of an option capture works on: the complete lines of
// this read, or, when the read brought nothing, the fragment left by the
// last one taken as it stands (a record sent without a line end). A
// fragment holding the end marker needs no wait.
std::vector<std::string> PassLines(CaptureLineCutter& cutter, const std::string& text) {
    std::vector<std::string> lines = cutter.Feed(text);
    const bool quiet = text.empty();
    // The fragment is the newest text, so it goes behind the complete lines and the file keeps the
    // order of arrival. While text is still coming and the marker is not in it, the fragment stays
    // in the cutter for the next read to finish.
    if (!cutter.Fragment().empty() && (quiet || cutter.Fragment().find("Complete") != std::string::npos))
        lines.push_back(cutter.TakeFragment());
    return lines;
}

// A line holding the end marker: the text before it, when any, is a record
// that came without its line end.
struct EndMarker {
    bool found = false;
    std::string before;
};
// "T201HELLOComplete" gives found with "T201HELLO" before it. A bare "Complete" gives an empty
// `before`, which both record tests refuse; text after the marker is dropped.
EndMarker FindEnd(const std::string& line) {
    const std::size_t at = line.find("Complete");
    if (at == std::string::npos) return {};
    return {true, line.substr(0, at)};
}

bool IsRtcEcho(const std::string& line) { return StartsWith(line, "+SENDR") || StartsWith(line, "+SendR"); }
// A "-" line and "Timeout" pass as records: they go into the file, where the decoder skips lines
// without its tags, and RTCDownload must see them to ask again.
bool IsRtcRecord(const std::string& line) { return !line.empty() && !IsRtcEcho(line) && !StartsWith(line, "T3C"); }
// The test for an empty line must stand first, because line[0] is read after it.
bool IsApRecord(const std::string& line) {
    return !line.empty() && !StartsWith(line, "+SendA") && line[0] != '-';
}

}  // namespace

// A pass writes its records, acknowledges them with a single "r" and only then repeats the request
// if needed. The time limit and the cancel flag come last, so lines already read are in the file
// before the capture gives up.
int RTCDownload(CaptureEnvironment& env, const std::string& RTCMemFile, const std::string& Lock,
                const std::string& Terminator) {
    const LinkTiming& timing = env.link.Timing();
    const CaptureKind kind{"RTCDownload",
                           "Error in downloading RTC data from controller",
                           "Downloading From RTC",
                           70,
                           "Data from the RTC did not successfully download. Please try again. Press OK to continue.",
                           timing.captureOptionLimitMs};
    CaptureRun run(env, kind);
    const std::string relock = Lock + Terminator + "\r";
    run.location = "open port";
    if (!run.OpenPort()) return run.End(8, relock);
    run.location = "open output file and set progress bar";
    if (!run.OpenFile(RTCMemFile)) return run.End(8, relock);
    run.StartProgress();
    run.location = "set timers";
    run.location = "Send RTC eram query command";
    if (!run.Send("1SendRTCEram\r")) return run.End(8, relock);

    CaptureLineCutter cutter;
    int progress = 0;
    std::string text;
    for (;;) {
        run.location = "Get buffer contents";
        if (!run.Read(text, 0)) return run.End(8, relock);
        run.location = "Test buffer contents for end of data";
        bool wrote = false;
        bool again = false;
        for (const std::string& line : PassLines(cutter, text)) {
            const EndMarker end = FindEnd(line);
            const std::string& record = end.found ? end.before : line;
            run.location = "test buffer contents for data";
            if (IsRtcRecord(record)) {
                if (!run.WriteLine(record)) return run.End(8, relock);
                wrote = true;
                // The controller starts over after a refusal or its own time-out.
                if (record[0] == '-' || record == "Timeout") again = true;
            }
            // The marker is written after the text in front of it, so "Complete" ends the file.
            // Returning here skips any later line of the same pass and sends no "r".
            if (end.found) {
                run.location = "Test buffer contents for end of data";
                run.Sleep(timing.rtcRecordMs);
                if (!run.WriteLine("Complete")) return run.End(8, relock);
                return run.End(0, relock);
            }
        }
        if (wrote) {
            run.Sleep(timing.rtcRecordMs);
            if (!run.Send("r\r")) return run.End(8, relock);
            // Counts passes that wrote something, not records: three records in one read move the
            // bar by one, up to 70.
            if (kind.progressMaximum > progress) run.SetProgress(++progress);
        }
        run.location = "test for - or timeout";
        if (again && !run.Send("1SendRTCEram\r")) return run.End(8, relock);
        run.Pump();
        run.location = "test download timer";
        if (run.LimitPassed()) return run.End(8, relock);
        run.location = "test for cancel operation";
        if (run.Cancelled()) return run.End(8, relock);
        run.location = "loop end";
        run.Sleep(timing.rtcRecordMs);
    }
}

// Runs like RTCDownload, but drains the port before its request and never sends that request a
// second time.
int APDownload(CaptureEnvironment& env, const std::string& APMemFile, const std::string& Lock,
               const std::string& Terminator) {
    const LinkTiming& timing = env.link.Timing();
    const CaptureKind kind{"APDownload",
                           "Error in downloading Autopatch data from controller",
                           "Downloading From Autopatch",
                           10,
                           "Data from the AP1 did not successfully download. Please try again. Press OK to continue.",
                           timing.captureOptionLimitMs};
    CaptureRun run(env, kind);
    const std::string relock = Lock + Terminator + "\r";
    if (!run.OpenPort() || !run.OpenFile(APMemFile)) return run.End(8, relock);
    run.StartProgress();
    run.Drain();
    if (!run.Send("1SendAPEram\r")) return run.End(8, relock);

    CaptureLineCutter cutter;
    std::size_t records = 0;
    std::string text;
    for (;;) {
        if (!run.Read(text, 0)) return run.End(8, relock);
        bool wrote = false;
        for (const std::string& line : PassLines(cutter, text)) {
            const EndMarker end = FindEnd(line);
            const std::string& record = end.found ? end.before : line;
            // The echo of the request and a refusal are dropped: no "o", no
            // new request; the capture waits on.
            if (IsApRecord(record)) {
                if (!run.WriteLine(record)) return run.End(8, relock);
                ++records;
                wrote = true;
            }
            if (end.found) {
                if (!run.WriteLine("Complete")) return run.End(8, relock);
                return run.End(0, relock);
            }
        }
        if (wrote) {
            run.Pump();
            if (!run.Send("o\r")) return run.End(8, relock);
            // Here the bar follows the record count and stays below its maximum of 10: nine
            // records set it to 9, ten or more leave it where it is.
            if (static_cast<std::size_t>(kind.progressMaximum) > records) run.SetProgress(static_cast<int>(records));
        }
        run.Pump();
        if (run.LimitPassed() || run.Cancelled()) return run.End(8, relock);
        run.Sleep(timing.apPassMs);
    }
}

}  // namespace qm740
