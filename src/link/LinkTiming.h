#pragma once

namespace qm740 {

// Every wait the controller protocol itself demands, in one place. The values
// are the controller's; tests shorten them only to run real ports quickly.
// The per-operation waits the user configures (SerialDelay, TxTemp,
// DTMFToneDelay) live in LinkSettings.
struct LinkTiming {
    // Reply wait (CheckInput): the first resend comes after this much silence.
    // The whole wait for a line (this, then each resend's SerialDelay and
    // gap) is also how long each answer still due to a resent copy is
    // awaited once the command has been acknowledged (a copy is a line like
    // any other).
    int replyFirstResendMs = 9000;
    // WaitForRTC: the first resend comes after this much silence.
    int rtcFirstResendMs = 3000;
    // After each resend (and its SerialDelay) the reply is awaited this long
    // before the next one (or before the wait fails, after the last).
    int resendGapMs = 200;
    // Resends before the wait gives up.
    int maxResends = 3;

    // DTMF: every tone lasts this long and has at least minToneGapMs of
    // silence before it (DTMFToneDelay when larger), so equal digits never merge.
    int toneMs = 100;
    int minToneGapMs = 50;

    // Restart: the two restart lines stand this far apart.
    int restartGapMs = 100;
    // Get Version: pause between the lone CR and the query, then the
    // reply's deadline.
    int versionPauseMs = 200;
    int versionDeadlineMs = 2000;
    // Manual command: pause between opening the port and the command line.
    int manualSendPauseMs = 100;

    // Upload: the controller's settle times around the items that store a
    // lot or reach its option boards.
    int openingLineGapMs = 50;           // between the two CRs that open an upload
    int newTerminatorLeadMs = 200;       // after the three CRs before a new terminator
    int remoteMemorySelectMs = 10;       // after the line that selects a remote base memory
    int remoteMemorySettleMs = 100;      // after each remote base memory of a complete upload
    int courtesySegmentSettleMs = 50;    // after each courtesy tone segment
    int messageMacroLeadMs = 150;        // before each message macro
    int messageMacroWriteMs = 10;        // between a message macro line and its reply wait
    int dtmfMemorySettleMs = 1100;       // after each DTMF memory of a complete upload
    int tollRestrictSettleMs = 100;      // after each toll restriction entry (cable)
    int rtcBoardSettleMs = 100;          // after each reply of the RTC board
    int dstHoursGapMs = 250;             // between the two DTMF daylight-saving hour commands
    // Clock setting: before the date, then between date and time and after.
    int clockSetLeadMs = 50;
    int clockSetGapMs = 500;
    // Erase all macros: after each of the two DTMF erase steps; before each
    // serial erase line.
    int eraseMacrosGapMs = 500;
    int eraseMacrosLineGapMs = 50;
    // Transmit statistics: the pause around the opening CR, the gap between
    // the two reset lines, the reply's deadline (four ticks of the one-second
    // tick) and the quiet that ends a reply sent without a line end.
    int statsPauseMs = 50;
    int statsResetGapMs = 100;
    int statsDeadlineMs = 4000;
    int statsQuietMs = 100;
    // DVR recording: between the two record lines over the cable; after the
    // unlock and between the two record commands over the air.
    int dvrLineGapMs = 250;
    int dvrToneGapMs = 500;
    // Upload start, the opening of the cable connection: after the lone CR,
    // the pause after the opening string, after its reply and after each
    // query, and each reply's deadline (four ticks of the one-second tick).
    int connectionCrGapMs = 50;
    int connectionPauseMs = 100;
    int connectionDeadlineMs = 4000;
    // Access codes: after the CR that opens a change of the access codes.
    int accessCodeOpeningMs = 100;

    // Memory captures (download). Limits are deadlines on the monotonic
    // clock: silence since the last line written, and the whole capture.
    int captureSilenceMs = 5000;            // "Serial Timeout"
    int captureMainLimitMs = 360000;        // main image: "Serial 2 Timeout" once exceeded
    int captureOptionLimitMs = 180000;      // RTC and autopatch memories: the same
    int captureFlushMs = 50;                // main image opening: after "OK", and after the two CRs
    int captureRequestMs = 100;             // after "1SendEram"
    int rtcRecordMs = 100;                  // RTC: before each "r", before "Complete", end of each pass
    int apPassMs = 250;                     // autopatch: end of each pass
    int captureCancelPollMs = 50;           // a cancel is seen this soon, even while the controller is silent
    int cancelSettleMs = 100;               // before the cancel box
    int relockReplyMs = 200;                // the relock's reply is awaited this long, then discarded
    int downloadVersionDeadlineMs = 4000;   // version query: no "+" by then fails, without a box
    int downloadVersionPassMs = 100;        // version query: after the request, each "OK" and the "+"
    // Download road: after opening the port and after the opening string,
    // the reply's deadline, and the pause before the autopatch capture.
    int downloadOpenSettleMs = 100;
    int downloadOpeningReplyMs = 4000;
    int downloadOpeningPollMs = 50;
    int apCaptureLeadMs = 1000;
};

}  // namespace qm740
