#include "controller-sim/ControllerLogic.h"

#include <algorithm>
#include <cstdio>

namespace qm740::sim {

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr const char* kLineEnd = "\r\n";

const std::string kOpeningString = "1640275839";
const std::string kRestart = "0*137128";
const std::string kRestartAll = "1*0*137128";

bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The number written after `prefix` (all the digits that follow, or exactly
// `width` of them when width > 0); -1 when there is none.
int NumberAfter(const std::string& line, std::string_view prefix, std::size_t width = 0) {
    if (!StartsWith(line, prefix)) return -1;
    const std::size_t begin = prefix.size();
    std::size_t end = begin;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9' && (width == 0 || end - begin < width)) ++end;
    if (end == begin || (width > 0 && end - begin != width) || end - begin > 6) return -1;
    return std::stoi(line.substr(begin, end - begin));
}

std::string Escaped(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

bool Matches(const Fault& fault, const std::string& line) {
    return fault.match == Match::Exact ? line == fault.pattern : StartsWith(line, fault.pattern);
}

}  // namespace

std::int64_t WireTimeNs(std::size_t characters) {
    // 10 bits a character at 57,600 bits a second, computed from the count
    // each time so long runs do not gather rounding errors.
    return static_cast<std::int64_t>(characters) * 10 * 1'000'000'000LL / 57'600;
}

std::string TranscriptEntry::Format() const {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%10.3f ms  ", AtMs());
    std::string out = stamp + (line.empty() ? std::string("(empty line)") : Escaped(line));
    out += reply.empty() ? "  (no reply)" : "  -> " + Escaped(reply);
    if (!note.empty()) out += "  (" + note + ")";
    return out;
}

ControllerLogic::ControllerLogic(ControllerConfig config) : config_(std::move(config)) {}

void ControllerLogic::AddFault(Fault fault) {
    fault.seen = 0;
    faults_.push_back(std::move(fault));
}

void ControllerLogic::ClearFaults() { faults_.clear(); }

void ControllerLogic::Receive(std::string_view bytes, std::int64_t nowMs) { ReceiveAtNs(bytes, nowMs * kNsPerMs); }

void ControllerLogic::ReceiveAtNs(std::string_view bytes, std::int64_t nowNs) {
    if (hungUp_) return;
    const std::int64_t wireStart = std::max(nowNs, inWireFreeNs_);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n') continue;
        if (c != '\r') {
            if (partial_.empty() && TakesRecorderKey(c)) {
                Frame(std::string(1, c), wireStart + WireTimeNs(i + 1), nowNs, true);
                if (hungUp_) return;
                continue;
            }
            partial_ += c;
            continue;
        }
        std::string line;
        line.swap(partial_);
        // A record line arms the recorder for its start key.
        if (NumberAfter(line, "1*7001") >= 0) recorder_ = Recorder::Armed;
        Frame(std::move(line), wireStart + WireTimeNs(i + 1), nowNs, false);
        if (hungUp_) return;
    }
    if (config_.pace57600) inWireFreeNs_ = wireStart + WireTimeNs(bytes.size());
}

bool ControllerLogic::TakesRecorderKey(char c) {
    if (c == 'G' && recorder_ == Recorder::Armed) {
        recorder_ = Recorder::Recording;
        return true;
    }
    if (c == 'S' && recorder_ == Recorder::Recording) {
        recorder_ = Recorder::Idle;
        return true;
    }
    return false;
}

void ControllerLogic::Frame(std::string line, std::int64_t atNs, std::int64_t nowNs, bool recorderKey) {
    if (config_.pace57600) {
        pendingLines_.push_back({atNs, std::move(line), recorderKey});
    } else {
        HandleLine(line, nowNs, recorderKey);
    }
}

void ControllerLogic::ProcessPendingUpTo(std::int64_t nowNs) {
    while (!pendingLines_.empty() && pendingLines_.front().atNs <= nowNs && !hungUp_) {
        PendingLine next = std::move(pendingLines_.front());
        pendingLines_.pop_front();
        HandleLine(next.line, next.atNs, next.recorderKey);
    }
}

std::vector<Output> ControllerLogic::TakeDue(std::int64_t nowMs) { return TakeDueAtNs(nowMs * kNsPerMs); }

std::vector<Output> ControllerLogic::TakeDueAtNs(std::int64_t nowNs) {
    ProcessPendingUpTo(nowNs);
    std::vector<Output> due;
    while (!outputs_.empty() && outputs_.front().dueNs <= nowNs) {
        due.push_back(std::move(outputs_.front()));
        outputs_.pop_front();
    }
    return due;
}

std::string ControllerLogic::TakeDueBytesAtNs(std::int64_t nowNs) {
    std::string bytes;
    for (Output& output : TakeDueAtNs(nowNs)) bytes += output.bytes;
    return bytes;
}

std::int64_t ControllerLogic::NextEventNs() const {
    std::int64_t next = -1;
    if (!pendingLines_.empty()) next = pendingLines_.front().atNs;
    if (!outputs_.empty() && (next < 0 || outputs_.front().dueNs < next)) next = outputs_.front().dueNs;
    return next;
}

std::string ControllerLogic::TakeDueBytes(std::int64_t nowMs) {
    std::string bytes;
    for (Output& output : TakeDue(nowMs)) bytes += output.bytes;
    return bytes;
}

std::int64_t ControllerLogic::NextEventMs() const {
    std::int64_t next = -1;
    auto consider = [&next](std::int64_t ns) {
        const std::int64_t ms = (ns + kNsPerMs - 1) / kNsPerMs;
        if (next < 0 || ms < next) next = ms;
    };
    if (!pendingLines_.empty()) consider(pendingLines_.front().atNs);
    if (!outputs_.empty()) consider(outputs_.front().dueNs);
    return next;
}

Fault* ControllerLogic::FaultFor(const std::string& line) {
    Fault* chosen = nullptr;
    for (Fault& fault : faults_) {
        if (!Matches(fault, line)) continue;
        ++fault.seen;
        const bool acts = fault.seen > fault.skip && (fault.times == 0 || fault.seen <= fault.skip + fault.times);
        if (acts && !chosen) chosen = &fault;
    }
    return chosen;
}

bool ControllerLogic::StoredByRtcBoard(const std::string& line) const {
    // A remote base memory goes as three data lines, then "1*2086" with its
    // number. The data lines carry no number: they belong to the memory after
    // the one last selected (the upload walks the memories in order).
    for (std::string_view data : {"1**2221", "1**2222", "1**2223"}) {
        if (StartsWith(line, data)) return lastMemorySelected_ + 1 > 10;
    }
    if (const int memory = NumberAfter(line, "1*2086"); memory >= 0) return memory > 10;
    if (const int message = NumberAfter(line, "1*2103", 2); message >= 0) return message > 40;
    if (const int dtmf = NumberAfter(line, "1*2105", 2); dtmf >= 0) return dtmf > 20;
    return false;
}

std::size_t ControllerLogic::CaptureSize(Capture kind) const {
    switch (kind) {
        case Capture::MainImage: return config_.memoryImage.size();
        case Capture::Rtc: return config_.rtcRecords.size();
        case Capture::Autopatch: return config_.apRecords.size();
        case Capture::None: break;
    }
    return 0;
}

std::string ControllerLogic::CaptureItem(Capture kind, std::size_t index) const {
    if (index >= CaptureSize(kind)) return std::string("Complete") + kLineEnd;
    switch (kind) {
        case Capture::MainImage:
            return std::to_string(index) + "," + std::to_string(config_.memoryImage[index]) + kLineEnd;
        case Capture::Rtc: return config_.rtcRecords[index] + kLineEnd;
        case Capture::Autopatch: return config_.apRecords[index] + kLineEnd;
        case Capture::None: break;
    }
    return {};
}

ControllerLogic::Answer ControllerLogic::CaptureWrite(Capture kind, std::size_t index) const {
    Answer answer{"", true, false, false};
    const std::size_t size = CaptureSize(kind);
    const std::size_t perWrite = static_cast<std::size_t>(std::max(config_.captureItemsPerWrite, 1));
    std::size_t counted = 0;
    while (index + answer.items <= size) {
        const std::size_t item = index + answer.items;
        answer.reply += CaptureItem(kind, item);
        ++answer.items;
        // A "T3C" record is no record of its own: the next follows at once.
        const bool chained = kind == Capture::Rtc && item < size && config_.rtcRecords[item].rfind("T3C", 0) == 0;
        if (!chained) ++counted;
        answer.acks = kind == Capture::MainImage ? counted : 1;
        const bool lastJoined = config_.completeWithLastItem && item + 1 == size;
        if (counted >= perWrite && !chained && !lastJoined) break;
    }
    return answer;
}

ControllerLogic::Capture ControllerLogic::CaptureRequested(const std::string& line) {
    if (line == "1SendEram") return Capture::MainImage;
    if (line == "1SendRTCEram") return Capture::Rtc;
    if (line == "1SendAPEram") return Capture::Autopatch;
    return Capture::None;
}

bool ControllerLogic::IsCaptureAck(const std::string& line) {
    return line == "OK" || line == "r" || line == "o";
}

ControllerLogic::Answer ControllerLogic::UsualAnswer(const std::string& line) const {
    if (const Capture requested = CaptureRequested(line); requested != Capture::None) {
        // A request starts its capture over from the first item.
        Answer answer = CaptureWrite(requested, 0);
        if (requested != Capture::MainImage && config_.captureEchoLeadMs >= 0) answer.echo = "+" + line.substr(1) + kLineEnd;
        return answer;
    }
    if (IsCaptureAck(line)) {
        // An acknowledgement outside a capture, or of another capture's
        // kind, is no command: it gets no answer.
        const char expected = capture_ == Capture::MainImage ? 'O' : capture_ == Capture::Rtc ? 'r' : 'o';
        if (capture_ == Capture::None || line[0] != expected) return {"", false, false, true};
        // Items of the last write still unacknowledged: nothing new yet.
        if (acksOwed_ > 1) return {"", true, false, true};
        Answer answer = CaptureWrite(capture_, captureSent_);
        answer.ack = true;
        return answer;
    }
    if (line == kOpeningString) return {config_.hasEeprom ? "YES\r\n" : "NO\r\n", true, false};
    if (line == "1GetVersion") return {config_.firmwareVersion + kLineEnd + "+" + kLineEnd, true, false};
    if (line == "1GetRTCVersion") return {config_.rtcVersion + kLineEnd, true, false};
    if (line == "1GetTXStats") {
        std::string fields;
        for (std::size_t p = 0; p < 3; ++p) {
            if (p > 0) fields += "*";
            fields += config_.txTotalTime[p] + "*" + config_.txKeyups[p];
        }
        return {fields + kLineEnd, true, false};
    }
    if (line == kRestart || line == kRestartAll) return {"", true, false};
    if (config_.rtcFitted && StartsWith(line, "1*5105")) return {std::string("$") + kLineEnd, false, false};
    if (config_.rtcVersion.compare(0, 3, "5.1") == 0 && StoredByRtcBoard(line)) {
        if (config_.rtcBoardRefuses) return {std::string("B") + kLineEnd, false, true};
        return {std::string("G") + kLineEnd, true, true};
    }
    return {std::string("+") + kLineEnd, true, false};
}

void ControllerLogic::Take(const std::string& line, const Answer& answer) {
    if (!answer.ack) accepted_.push_back(line);
    if (const Capture requested = CaptureRequested(line); requested != Capture::None) {
        capture_ = requested;
        captureSent_ = 0;
        acksOwed_ = 0;
    }
    if (capture_ != Capture::None && (answer.ack || CaptureRequested(line) != Capture::None)) {
        if (answer.ack && acksOwed_ > 0) --acksOwed_;
        if (answer.items > 0) {
            // One acknowledgement per item is awaited before the next write;
            // after "Complete" the capture is over.
            captureSent_ += answer.items;
            acksOwed_ = answer.acks;
            if (captureSent_ > CaptureSize(capture_)) capture_ = Capture::None;
        }
    }
    if (line == kOpeningString) lastMemorySelected_ = 0;
    if (const int memory = NumberAfter(line, "1*2086"); memory >= 0) lastMemorySelected_ = memory;
    // "p*212799" clears port p's total transmit time, "p*212999" its key-ups.
    for (std::size_t p = 0; p < 3; ++p) {
        const std::string digit(1, static_cast<char>('1' + p));
        if (line == digit + "*212799") config_.txTotalTime[p] = "0";
        if (line == digit + "*212999") config_.txKeyups[p] = "0";
    }
}

void ControllerLogic::Queue(std::int64_t startNs, std::string bytes, TranscriptEntry& entry) {
    if (bytes.empty()) return;
    std::int64_t dueNs = startNs;
    if (config_.pace57600) {
        // The controller's writes share one wire: each leaves after the last.
        dueNs = std::max(startNs, outWireFreeNs_) + WireTimeNs(bytes.size());
        outWireFreeNs_ = dueNs;
    }
    entry.reply += bytes;
    const auto at = std::upper_bound(outputs_.begin(), outputs_.end(), dueNs,
                                     [](std::int64_t due, const Output& o) { return due < o.dueNs; });
    outputs_.insert(at, Output{dueNs, std::move(bytes)});
}

void ControllerLogic::HangUp(TranscriptEntry& entry, const char* why) {
    hungUp_ = true;
    entry.note = why;
    outputs_.clear();
    pendingLines_.clear();
    partial_.clear();
}

void ControllerLogic::HandleLine(const std::string& line, std::int64_t atNs, bool recorderKey) {
    if (hungUp_) return;
    TranscriptEntry entry{atNs, line, {}, {}};
    if (recorderKey) {
        entry.note = line == "G" ? "recorder started" : "recorder stopped";
        accepted_.push_back(line);
        transcript_.push_back(std::move(entry));
        return;
    }
    if (line.empty()) {
        transcript_.push_back(std::move(entry));
        return;
    }
    ++commandLines_;
    if (config_.hangUpAfterLines >= 0 && commandLines_ > config_.hangUpAfterLines) {
        HangUp(entry, "hang-up");
        transcript_.push_back(std::move(entry));
        return;
    }
    const Fault* fault = FaultFor(line);

    const std::int64_t beginNs = config_.answersInTurn ? std::max(atNs, busyUntilNs_) : atNs;
    const std::int64_t startNs = beginNs + static_cast<std::int64_t>(config_.replyDelayMs) * kNsPerMs;
    busyUntilNs_ = startNs;
    const Answer usual = UsualAnswer(line);
    if (!fault) {
        if (usual.taken) Take(line, usual);
        if (!usual.echo.empty() && config_.captureEchoLeadMs == 0) {
            Queue(startNs, usual.echo + usual.reply, entry);
        } else if (!usual.echo.empty()) {
            Queue(startNs, usual.echo, entry);
            Queue(startNs + static_cast<std::int64_t>(config_.captureEchoLeadMs) * kNsPerMs, usual.reply, entry);
        } else {
            Queue(startNs, usual.reply, entry);
        }
        transcript_.push_back(std::move(entry));
        return;
    }

    const std::int64_t delayNs = static_cast<std::int64_t>(fault->delayMs) * kNsPerMs;
    switch (fault->kind) {
        case FaultKind::Silent:
            entry.note = "silent by script";
            break;
        case FaultKind::HangUp:
            HangUp(entry, "hang-up by script");
            break;
        case FaultKind::Refuse:
            entry.note = "refused by script";
            Queue(startNs, usual.rtcItem ? "B\r\n" : "-\r\n", entry);
            break;
        case FaultKind::Late:
            entry.note = "late " + std::to_string(fault->delayMs) + " ms";
            if (usual.taken) Take(line, usual);
            Queue(startNs + delayNs, usual.reply, entry);
            break;
        case FaultKind::Split: {
            entry.note = "split by script";
            if (usual.taken) Take(line, usual);
            const std::size_t cut = std::min<std::size_t>(std::max(fault->splitAt, 0), usual.reply.size());
            Queue(startNs, usual.reply.substr(0, cut), entry);
            Queue(startNs + delayNs, usual.reply.substr(cut), entry);
            break;
        }
        case FaultKind::Replace:
            entry.note = "replaced by script";
            Queue(startNs, fault->text, entry);
            break;
        case FaultKind::Prefixed:
            entry.note = "prefixed by script";
            if (usual.taken) Take(line, usual);
            Queue(startNs, fault->text, entry);
            Queue(startNs + delayNs, usual.echo + usual.reply, entry);
            break;
        case FaultKind::StrayLineEnd:
            entry.note = "stray line end by script";
            if (usual.taken) Take(line, usual);
            Queue(startNs, kLineEnd, entry);
            Queue(startNs + delayNs, usual.reply, entry);
            break;
    }
    transcript_.push_back(std::move(entry));
}

}  // namespace qm740::sim
