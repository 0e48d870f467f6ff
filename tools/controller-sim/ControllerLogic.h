#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Our own stand-in for the controller's end of the serial cable: plain C++,
// no threads and no I/O. Bytes from the program go in with the time they were
// written; the controller's writes come out at the times they are due. The
// pseudo-terminal runner (PtyController) and the test port (SimSerialPort)
// both drive one of these.
namespace qm740::sim {

// How a fault script picks the command lines it acts on.
enum class Match {
    Exact,   // the line equals the pattern
    Prefix,  // the line begins with the pattern
};

enum class FaultKind {
    Refuse,        // answers the refusal ("-"; "B" for an item the RTC board stores)
    Silent,        // answers nothing (the command is not taken)
    Late,          // the usual reply, delayMs later
    Split,         // the usual reply in two writes: splitAt bytes, then the rest delayMs later
    StrayLineEnd,  // a lone CR LF, then the usual reply delayMs later
    HangUp,        // no reply: the controller drops the line
    Replace,       // answers `text` instead of the usual reply (the line is not taken)
    Prefixed,      // answers `text`, then the usual reply delayMs later
};

// One fault script. Of the receipts of matching lines, the first `skip` are
// answered as usual, the next `times` get the fault (times 0: every one from
// then on). When several scripts match a line, the first added that still
// acts wins.
struct Fault {
    std::string pattern;
    Match match = Match::Exact;
    FaultKind kind = FaultKind::Silent;
    int skip = 0;
    int times = 1;
    int delayMs = 0;
    int splitAt = 1;
    // Replace, Prefixed: the bytes written (with their line ends).
    std::string text;

    // Filled in by the logic.
    int seen = 0;
};

struct ControllerConfig {
    // Reply to the opening string "1640275839": true "YES", false "NO".
    bool hasEeprom = true;
    // Digits answered to "1GetVersion" (followed by CR LF, then "+" CR LF).
    std::string firmwareVersion = "765";
    // Reply to "1GetRTCVersion". "5.1" makes the items the RTC board stores
    // answer "G" (remote base memories above 10, message macros above 40,
    // DTMF memories above 20).
    std::string rtcVersion = "5.0";
    // The RTC board answers "B" to the items it stores.
    bool rtcBoardRefuses = false;
    // The RTC option is fitted: "$" to the clock correction ("1*5105...").
    bool rtcFitted = false;

    // Transmit statistics per port: total time (may carry a decimal part)
    // and key-up count, as "1GetTXStats" reports them.
    std::array<std::string, 3> txTotalTime{"0", "0", "0"};
    std::array<std::string, 3> txKeyups{"0", "0", "0"};

    // Memory captures. Each request sends its first item at once, every
    // acknowledgement the next, and after the last the line "Complete".
    // "1SendEram": one line "address,value" per byte, acknowledged by "OK".
    std::vector<std::uint8_t> memoryImage;
    // "1SendRTCEram": one record per line ("T1..", "T2..", "T3.."), each
    // acknowledged by "r". A "T3C" record is followed by the next one at
    // once: it is never acknowledged.
    std::vector<std::string> rtcRecords;
    // "1SendAPEram": one record per line ("RA..", "RT..", "RS..", "RR..",
    // "RI.."), each acknowledged by "o".
    std::vector<std::string> apRecords;
    // How a capture's items leave the controller. Each write carries this
    // many items; the main image awaits one acknowledgement per line before
    // its next write, an option memory one per write.
    int captureItemsPerWrite = 1;
    // "Complete" leaves in the same write as the last item.
    bool completeWithLastItem = false;
    // The option captures echo their request without its port digit
    // ("+SendRTCEram", "+SendAPEram"
    // CR LF) before the first record: -1 never, 0 in the same write, more:
    // as a write of its own, the first record this many ms later.
    int captureEchoLeadMs = -1;

    // The controller's own time to answer a line once it has it.
    int replyDelayMs = 0;
    // The controller takes its lines one at a time: a line's replyDelayMs
    // begins only once the line before it has been answered (a copy that
    // arrives while it is busy waits its turn). False: each line's begins at
    // its own receipt.
    bool answersInTurn = false;
    // Pace both directions at 57,600 baud (10 bits a character): a line
    // counts as received once its last byte has crossed the wire, and the
    // controller's writes leave one character at a time.
    bool pace57600 = false;
    // After this many command lines (empty lines not counted) the next one
    // makes the controller hang up instead of answering; -1 never.
    int hangUpAfterLines = -1;
};

// One write of the controller, due once the clock reaches dueNs.
struct Output {
    std::int64_t dueNs = 0;
    std::string bytes;
};

// One line the controller received, and what it did about it.
struct TranscriptEntry {
    std::int64_t atNs = 0;  // when the line counted as received (its CR arrived)
    std::string line;       // without CR; LF never kept
    std::string reply;      // every byte queued in answer, in order; empty: none
    std::string note;       // what a fault script or the hang-up did; empty otherwise

    double AtMs() const { return static_cast<double>(atNs) / 1e6; }
    // "    12.350 ms  1GetVersion  -> 765\r\n+\r\n  (late 50 ms)" with CR and
    // LF written as \r and \n, for logs and the simulator's console.
    std::string Format() const;
};

// Wire time of n characters at 57,600 baud, 10 bits each.
std::int64_t WireTimeNs(std::size_t characters);

class ControllerLogic {
public:
    explicit ControllerLogic(ControllerConfig config = {});

    ControllerConfig& Config() { return config_; }
    const ControllerConfig& Config() const { return config_; }
    void AddFault(Fault fault);
    void ClearFaults();

    // Bytes the program wrote at nowMs. Lines are framed on CR, LF is
    // dropped, an empty line is recorded but unanswered.
    void Receive(std::string_view bytes, std::int64_t nowMs);
    // The controller's writes due at or before nowMs, in order (lines whose
    // wire time has passed by then are handled first).
    std::vector<Output> TakeDue(std::int64_t nowMs);
    // The same, all writes joined.
    std::string TakeDueBytes(std::int64_t nowMs);
    // Earliest time (ms, rounded up) at which something is due: a write or a
    // paced line. -1 when nothing is pending.
    std::int64_t NextEventMs() const;
    // The same three to the nanosecond, for a runner on a real clock: paced
    // at 57,600 baud a character takes 174 us, and rounding every exchange
    // to whole milliseconds would cost more than the wire.
    void ReceiveAtNs(std::string_view bytes, std::int64_t nowNs);
    std::string TakeDueBytesAtNs(std::int64_t nowNs);
    std::int64_t NextEventNs() const;
    std::vector<Output> TakeDueAtNs(std::int64_t nowNs);

    // The controller has dropped the line (a hang-up script or
    // hangUpAfterLines); it neither reads nor answers any more.
    bool HungUp() const { return hungUp_; }

    const std::vector<TranscriptEntry>& Transcript() const { return transcript_; }
    // The command lines the controller took, in order: answered with their
    // usual reply (acknowledged, or the query's answer) or acted on without
    // one (the restart); never those refused, ignored by a script or met by
    // the hang-up, nor a capture's acknowledgements ("OK", "r", "o").
    const std::vector<std::string>& Accepted() const { return accepted_; }
    // Characters received that wait for their CR.
    const std::string& PartialLine() const { return partial_; }
    // The voice recorder: after a record line ("1*7001" and a track) a lone
    // "G" starts recording and then a lone "S" stops it. Each key needs no
    // CR: it is taken at once, unanswered, as a transcript line of its own.
    enum class Recorder { Idle, Armed, Recording };
    Recorder RecorderState() const { return recorder_; }

private:
    struct PendingLine {
        std::int64_t atNs;
        std::string line;
        bool recorderKey = false;
    };
    // What the controller answers a line when no script interferes.
    struct Answer {
        std::string reply;
        bool taken = false;    // the controller acts on the line
        bool rtcItem = false;  // the RTC board stores the item (its refusal is "B")
        bool ack = false;      // a capture's acknowledgement, not a command
        std::size_t items = 0; // capture items this answer sends ("Complete" counts)
        std::size_t acks = 0;  // acknowledgements awaited before the next write
        std::string echo;      // the option captures' echo, written before the reply
    };
    void HandleLine(const std::string& line, std::int64_t atNs, bool recorderKey = false);
    // A line (or recorder key) framed at atNs: handled now, or queued until
    // its wire time has passed when pacing.
    void Frame(std::string line, std::int64_t atNs, std::int64_t nowNs, bool recorderKey);
    // True when `c`, arriving at the start of a line, is the recorder's key
    // for its state (which it then advances).
    bool TakesRecorderKey(char c);
    void ProcessPendingUpTo(std::int64_t nowNs);
    Answer UsualAnswer(const std::string& line) const;
    bool StoredByRtcBoard(const std::string& line) const;
    // Records the line as accepted and does what it asks (counter resets,
    // captures...).
    void Take(const std::string& line, const Answer& answer);
    Fault* FaultFor(const std::string& line);
    void Queue(std::int64_t startNs, std::string bytes, TranscriptEntry& entry);
    void HangUp(TranscriptEntry& entry, const char* why);

    ControllerConfig config_;
    std::vector<Fault> faults_;
    std::string partial_;
    std::int64_t inWireFreeNs_ = 0;
    // answersInTurn: when the controller is done with the last line it took.
    std::int64_t busyUntilNs_ = 0;
    std::int64_t outWireFreeNs_ = 0;
    std::deque<PendingLine> pendingLines_;
    std::deque<Output> outputs_;  // sorted by dueNs
    std::vector<TranscriptEntry> transcript_;
    std::vector<std::string> accepted_;
    int commandLines_ = 0;
    int lastMemorySelected_ = 0;
    // The capture running, and how many of its items have been sent.
    enum class Capture { None, MainImage, Rtc, Autopatch };
    Capture capture_ = Capture::None;
    std::size_t captureSent_ = 0;
    // Acknowledgements the controller still waits for before its next write.
    std::size_t acksOwed_ = 0;
    std::size_t CaptureSize(Capture kind) const;
    // Item `index` of a capture as the controller writes it; "Complete" past the end.
    std::string CaptureItem(Capture kind, std::size_t index) const;
    // The next write of a capture from item `index` on: its bytes and items.
    Answer CaptureWrite(Capture kind, std::size_t index) const;
    static Capture CaptureRequested(const std::string& line);
    static bool IsCaptureAck(const std::string& line);
    bool hungUp_ = false;
    Recorder recorder_ = Recorder::Idle;
};

}  // namespace qm740::sim
