#include "download/MemoryCapture.h"

#include <algorithm>

#include "download/CaptureLines.h"
#include "download/CaptureRun.h"
#include "link/SerialLink.h"
#include "platform/AppPaths.h"

namespace qm740 {
namespace {

// The main image holds at most 4547 lines: a controller that never says it
// is done cannot fill the disk.
constexpr std::size_t kMainImageMaxLines = 4547;

CaptureKind MainImageKind(const LinkTiming& timing) {
    return {"QM740Download",
            "Error downloading settings from controller:",
            "Downloading From QM740",
            4546,
            "Data from the QM740 did not successfully download. Please try again. Press OK to continue.",
            timing.captureMainLimitMs};
}

CaptureKind VersionKind(const LinkTiming& timing) {
    return {"VersionDownload", "Error in downloading version number", "", 0, "", timing.downloadVersionDeadlineMs};
}

bool IsCompleteLine(const std::string& line) { return line.find("Complete") != std::string::npos; }

}  // namespace

CapturePaths DownloadCapturePaths(const std::string& programFolder) {
    return {JoinPath(programFolder, "download.mem"), JoinPath(programFolder, "rtcdownload.mem"),
            JoinPath(programFolder, "apdownload.mem")};
}

int QM740Download(CaptureEnvironment& env, const std::string& EramMemFile) {
    const CaptureKind kind = MainImageKind(env.link.Timing());
    CaptureRun run(env, kind);
    const LinkTiming& timing = run.Timing();
    if (!run.OpenPort() || !run.OpenFile(EramMemFile)) return run.End(8);
    run.StartProgress();

    // Opening: an "OK" to flush whatever the controller was sending, then a
    // fresh start and the request.
    if (!run.Send("OK\r")) return run.End(8);
    run.Sleep(timing.captureFlushMs);
    run.Drain();
    if (!run.Send("\r") || !run.Send("\r")) return run.End(8);
    run.Sleep(timing.captureFlushMs);
    if (!run.Send("1SendEram\r")) return run.End(8);
    run.Sleep(timing.captureRequestMs);

    CaptureLineCutter cutter;
    std::size_t written = 0;
    std::string text;
    for (;;) {
        if (!run.Read(text, timing.captureCancelPollMs)) return run.End(8);
        // "+" ends the capture; what came before it is still written.
        const std::size_t plus = text.find('+');
        if (plus != std::string::npos) text.resize(plus);
        for (const std::string& line : cutter.Feed(text)) {
            // A stray line end is no byte of the image and gets no "OK".
            if (line.empty()) continue;
            if (!run.WriteLine(line)) return run.End(8);
            // The first line is byte 0; the bar stops one short of the cap.
            if (written < static_cast<std::size_t>(kind.progressMaximum))
                run.SetProgress(static_cast<int>(written));
            ++written;
            if (!run.Send("OK\r")) return run.End(8);
            if (IsCompleteLine(line) || written >= kMainImageMaxLines) return run.End(0);
        }
        if (plus != std::string::npos) return run.End(0);
        run.Pump();
        if (run.LimitPassed() || run.Cancelled()) return run.End(8);
    }
}

int VersionDownload(CaptureEnvironment& env, const std::string& Lock, const std::string& Terminator,
                    std::string& FirmwareVersion) {
    const CaptureKind kind = VersionKind(env.link.Timing());
    CaptureRun run(env, kind);
    const LinkTiming& timing = run.Timing();
    const std::string relock = Lock + Terminator + "\r";
    FirmwareVersion.clear();
    run.location = "Open Port";
    if (!run.OpenPort()) return run.End(8);
    run.location = "Send version query command";
    run.StartLimits();
    if (!run.Send("\r") || !run.Send("\r") || !run.Send("1GetVersion\r")) return run.End(8, relock);
    run.Sleep(timing.downloadVersionPassMs);

    // The digits and the "+" may come in separate reads: gather them.
    std::string reply;
    std::string text;
    for (;;) {
        run.location = "Get buffer contents";
        if (!run.Read(text, 0)) return run.End(8, relock);
        // A babbling line cannot grow the reply without end.
        if (reply.size() < 4096) reply += text;
        run.location = "Test buffer contents";
        if (const std::size_t plus = reply.find('+'); plus != std::string::npos) {
            run.Sleep(timing.downloadVersionPassMs);
            std::string version = reply.substr(0, plus);
            version.erase(std::remove_if(version.begin(), version.end(), [](char c) { return c == '\r' || c == '\n'; }),
                          version.end());
            FirmwareVersion = version;
            return run.End(version.empty() ? 8 : 0, relock);
        }
        run.Pump();
        run.location = "Test download timer";
        if (run.Now() - run.StartMs() >= timing.downloadVersionDeadlineMs) return run.End(8, relock);
        run.location = "ACK to controller";
        if (!run.Send("OK\r")) return run.End(8, relock);
        run.Sleep(timing.downloadVersionPassMs);
    }
}

}  // namespace qm740
