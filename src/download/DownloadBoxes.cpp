/*
 * Builds the message boxes of the download and the import as plain requests; nothing is shown
 * here, the caller hands them to its dialogs and acts on the answer. The functions keep no state,
 * so the same arguments give the same box. Where the two roads differ in wording, the road passed
 * in picks the text, while titles, buttons and icons stay the same for both. The option failures
 * share one box, whose two sentences come from a table keyed by the failure.
 */
#include "download/DownloadBoxes.h"

namespace qm740 {
namespace {

// Text and title are taken by value and moved on, so a caller can pass a literal or a string it
// has just built. Without a defaultButton the request names none.
MessageBoxRequest Box(std::string text, std::string title, MessageButtons buttons, MessageIcon icon,
                      std::optional<MessageAnswer> defaultButton = std::nullopt) {
    return {std::move(text), std::move(title), buttons, icon, defaultButton};
}

bool IsDownload(DownloadRoadKind road) { return road == DownloadRoadKind::Download; }

// Both pointers refer to string literals, which live as long as the program, so the pair can be
// returned by value without owning anything.
struct FailureWords {
    const char* cause;
    const char* consequence;
};

// The road changes the words for APDecodeFailed alone; the other failures read the same on both
// roads. The switch has no default, so a compiler that warns about unhandled enumerators can point
// out a new failure that has no words yet.
FailureWords WordsOf(DownloadRoadKind road, OptionFailure failure) {
    const bool download = IsDownload(road);
    switch (failure) {
        case OptionFailure::RTCCaptureFailed:
            return {"The RTC Option data could NOT be downloaded", "The program will proceed without the RTC Option data"};
        case OptionFailure::RTCDecodeFailed:
            return {"An error occurred while decoding the RTC data", "The program will proceed without the RTC data"};
        case OptionFailure::APCaptureFailed:
            return {"The Autopatch Option data could NOT be downloaded",
                    "The program will proceed without the Autopatch Option data"};
        case OptionFailure::APDecodeFailed:
            return download ? FailureWords{"An error occurred while decoding the autopatch data",
                                           "The program will proceed without the Autopatch Option data"}
                            : FailureWords{"An error occurred while decoding the AP data",
                                           "The program will proceed without the AP data"};
        case OptionFailure::RTCNotSelected:
            return {"The Linux RTC mem file was not selected", "The program will proceed without the RTC Option data"};
        case OptionFailure::RTCNotFound:
            return {"The Linux RTC mem file was not found", "The program will proceed without the RTC Option data"};
        case OptionFailure::APNotSelected:
            return {"The Linux AP mem file was not selected", "The program will proceed without the AP Option data"};
        case OptionFailure::APNotFound:
            return {"The Linux AP mem file was not found", "The program will proceed without the AP Option data"};
    }
    // Reached only by a value outside the enumerators; empty strings, unlike null pointers, can
    // still be joined into the box's text.
    return {"", ""};
}

}  // namespace

// Only the closing question depends on the road; the warning before it is common to both.
MessageBoxRequest DownloadUnsavedChangesBox(DownloadRoadKind road) {
    std::string text =
        "You have not saved your current .DAT file changes.\r\n"
        "All changes will be lost unless you save the file.\r\n\r\n";
    text += IsDownload(road) ? "Do you want to save the current .DAT file before downloading from the controller?"
                             : "Do you want to save the current .DAT file before opening a different .DAT file?";
    return Box(std::move(text), "UNSAVED CHANGES IN YOUR DAT FILE", MessageButtons::YesNoCancel,
               MessageIcon::Exclamation);
}

// The download shows this when ComPort is 0, before it asks for confirmation or touches the cable.
MessageBoxRequest DtmfModeRefusedBox() {
    return Box("You may not download from the QM740 by radio (DTMF Mode)\r\n"
               "Please connect directly by cable (Serial Port Mode) and try again",
               "Unable to download in DTMF Mode", MessageButtons::Ok, MessageIcon::Exclamation);
}

// Only Yes lets the download go on; any other answer ends it before the port is opened.
MessageBoxRequest ConfirmDownloadBox() {
    return Box("Downloading will cause other operations of the QM740 to stop until the download is complete. "
               "Are you sure you want to do this?",
               "Confirm Download", MessageButtons::YesNo, MessageIcon::Question);
}

MessageBoxRequest OpeningTimeoutBox() {
    return Box("Unable to establish connection with controller. Please check serial connection and press OK to "
               "continue.",
               "Serial Timeout", MessageButtons::Ok, MessageIcon::None);
}

// Shown for any result but 0 from the main capture, so it can follow a time-out, cancel or
// run-time error box that has already told the cause.
MessageBoxRequest DownloadErrorBox() {
    return Box("An error occurred during the download\r\n\r\n"
               "The download is not complete and is not useable\r\n\r\n"
               "Please check your cables and connection to the controller and try again",
               "Download Error", MessageButtons::Ok, MessageIcon::Exclamation);
}

// The download uses this both when the main capture file cannot be read back and when its lines do
// not decode. In either case no dat file is written.
MessageBoxRequest EramDecodeErrorBox() {
    return Box("An error occurred while decoding the download\r\n\r\n"
               "The data is not complete and is not useable\r\n\r\n"
               "Please try the download again",
               "ERAM Decode Error", MessageButtons::Ok, MessageIcon::Exclamation);
}

// The opening words are true only on the download road, where the main image has been captured and
// decoded by now; the import leaves them out. The choice is wrapped in a std::string because two
// literals cannot be joined with +.
MessageBoxRequest RTCQuestionBox(DownloadRoadKind road) {
    return Box(std::string(IsDownload(road) ? "Download Complete! " : "") +
                   "Do you have the RTC (Real Time Clock) Option installed?",
               "Download from RTC", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No);
}

// Asked after the RTC question whatever its answer or outcome was, so on the download road
// "Download Complete!" appears a second time.
MessageBoxRequest AP1QuestionBox(DownloadRoadKind road) {
    return Box(std::string(IsDownload(road) ? "Download Complete! " : "") +
                   "Do you have the AP1 (Autopatch) Option installed?",
               "Download from AP1", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No);
}

// Joins cause and consequence with an empty line between them. For RTCNotFound this gives "The
// Linux RTC mem file was not found", a blank line, then "The program will proceed without the RTC
// Option data".
MessageBoxRequest OptionFailureBox(DownloadRoadKind road, OptionFailure failure) {
    const FailureWords words = WordsOf(road, failure);
    return Box(std::string(words.cause) + "\r\n\r\n" + words.consequence, "Download error", MessageButtons::Ok,
               MessageIcon::Exclamation);
}

// dateTime must be the text that the name in path carries, since the box explains the one by the
// other: for a path ending in Dwnld_20300131_0930.dat it is 20300131_0930, read as 31 January
// 2030, 09:30.
MessageBoxRequest DownloadedBox(const std::string& path, const std::string& dateTime) {
    return Box("Your data has been downloaded and saved to file: \r\n" + path + "\r\n\r\nwhere " + dateTime +
                   " is the date/time of the download in year month day hour minute (yyyymmdd_hhmm) format\r\n\r\n"
                   "The data will now be loaded into MVK",
               "Download from QM740", MessageButtons::Ok, MessageIcon::Information);
}

}  // namespace qm740
