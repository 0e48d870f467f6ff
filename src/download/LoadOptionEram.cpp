/*
 * Decodes the captures of the two options, Autopatch and RTC, whose lines are tagged records
 * instead of one byte each. An option is a list of passes; RunPasses goes through the whole
 * capture once per pass and gives the lines with that pass's tag to its decode function. A decode
 * function stores into the configuration and returns nothing, or returns a RecordFault that ends
 * the run. The Load functions add reading the file and showing the error box to the Decode
 * functions.
 */
#include "download/LoadOptionEram.h"

#include <functional>
#include <optional>
#include <string_view>

#include "download/CaptureLines.h"
#include "download/EramValues.h"
#include "model/SystemError.h"
#include "tables/SpeechVocabulary.h"

namespace qm740 {
namespace {

// Both options show this module name; the procedure name and the detail text tell their boxes
// apart.
constexpr const char* kModule = "LoadEram";
constexpr long kSubscriptOutOfRange = 9;  // an entry the model does not have

// The RTC option holds records 01-30 of each kind; record 00 would land on
// the last entry the main image fills.
constexpr std::size_t kRTCRecordCount = 30;

// A fault without its line: the record decoders do not know where they are in the capture, so
// RunPasses adds the line number and text. An empty RecordResult means the scan goes on, whether
// the record was stored or passed over.
struct RecordFault {
    long number = 0;
    std::string reason;
};
using RecordResult = std::optional<RecordFault>;

// One pass over the capture: the lines that start with the tag go to decode.
struct Pass {
    // A view, so the text behind it must outlive the pass; the tags below are literals.
    std::string_view tag;
    std::function<RecordResult(Configuration&, std::string_view line)> decode;
};

// The characters from position `start` (counting from 1) on, at most
// `length` of them; empty where the line is shorter.
std::string_view Mid(std::string_view line, std::size_t start, std::size_t length = std::string_view::npos) {
    // start must be at least 1, since 0 would wrap in the subtraction below. With start equal to
    // the size, the last character is returned.
    if (start > line.size()) return {};
    return line.substr(start - 1, length);
}

// The value of exactly `count` decimal digits at `start`; nothing when the
// line does not hold them there.
std::optional<std::size_t> DigitsAt(std::string_view line, std::size_t start, std::size_t count) {
    const std::string_view digits = Mid(line, start, count);
    // Mid shortens its result at the end of the line, so a line that is too short is caught here.
    if (digits.size() != count) return std::nullopt;
    std::size_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value;
}

// Records are stored in the order of the passes, then in the order of the lines: the T1 records go
// in before the first T2 record, wherever they stand in the capture. Lines with no matching tag
// are ignored. What was stored before a fault stays in the configuration, and later passes do not
// run.
EramOutcome RunPasses(Configuration& config, const std::vector<std::string>& lines, const std::vector<Pass>& passes) {
    EramOutcome outcome;
    for (const Pass& pass : passes) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string_view line = lines[i];
            if (!line.starts_with(pass.tag)) continue;
            if (RecordResult fault = pass.decode(config, line)) {
                outcome.line = i + 1;
                outcome.lineText = lines[i];
                outcome.errorNumber = fault->number;
                outcome.reason = std::move(fault->reason);
                return outcome;
            }
        }
    }
    outcome.result = 0;
    return outcome;
}

void Report(const EramOutcome& outcome, Dialogs& dialogs, const char* procedure, const char* detail) {
    if (outcome.result == 0) return;
    ShowSystemError(dialogs, ErrorInfo{outcome.errorNumber, EramFaultText(outcome)}, kModule, procedure, "", detail);
}

// Leaves result at 8 and line at 0, so the box shows the reason alone.
EramOutcome Unreadable(const std::string& fileName) {
    EramOutcome outcome;
    outcome.errorNumber = kEramFileNotFound;
    outcome.reason = "the capture file " + fileName + " cannot be read";
    return outcome;
}

// ---- Autopatch option ----

template <typename Entries>
RecordResult StoreAPEntry(Entries& entries, std::string_view line) {
    // "RA0125551234" stores "5551234" as entry 12. A line that ends after the entry number stores
    // an empty text.
    const std::optional<std::size_t> entry = DigitsAt(line, 3, 3);
    if (!entry) return RecordFault{kEramTypeMismatch, "the entry number is not three digits"};
    // Entries are numbered from 1, so 000 is refused as well as a number past the end. The check
    // has to come before the subscript.
    if (*entry < 1 || *entry > Entries::size())
        return RecordFault{kSubscriptOutOfRange,
                           "entry " + std::to_string(*entry) + " is outside 1 to " + std::to_string(Entries::size())};
    entries[*entry] = std::string(Mid(line, 6));
    return std::nullopt;
}

const std::vector<Pass>& APPasses() {
    // Built on the first call and then shared. The functions keep no state; the configuration to
    // fill comes in with the call.
    static const std::vector<Pass> passes = {
        {"RA", [](Configuration& c, std::string_view line) { return StoreAPEntry(c.AutoDial, line); }},
        {"RT", [](Configuration& c, std::string_view line) { return StoreAPEntry(c.TollRestrict, line); }},
        {"RS",
         [](Configuration& c, std::string_view line) -> RecordResult {
             // A repeated RS line overwrites the earlier one, and a bare "RS" stores an empty
             // text.
             c.AnswerCode = std::string(Mid(line, 3));
             return std::nullopt;
         }},
        {"RR",
         [](Configuration& c, std::string_view line) -> RecordResult {
             c.RingNumber = std::string(Mid(line, 3));
             return std::nullopt;
         }},
        // The controller sends it, the configuration has no place for it.
        {"RI", [](Configuration&, std::string_view) -> RecordResult { return std::nullopt; }},
    };
    return passes;
}

// ---- RTC option ----

// Decodes one RTC record with its record number 1-30 and its payload.
using RTCRecord = std::function<RecordResult(Configuration&, std::size_t record, std::string_view line)>;

// Wraps a record decoder in the checks the three RTC kinds share. A decoder therefore gets a
// record number from 1 to 30 and a line of at least four characters, the tag and two digits.
std::function<RecordResult(Configuration&, std::string_view)> RTCRecordOf(RTCRecord decode) {
    return [decode = std::move(decode)](Configuration& config, std::string_view line) -> RecordResult {
        const std::optional<std::size_t> record = DigitsAt(line, 3, 2);
        // Passed over without a fault, so the scan continues; a bad entry number in an Autopatch
        // line stops the decode instead.
        if (!record) return std::nullopt;  // no record number: not a record
        if (*record < 1 || *record > kRTCRecordCount)
            return RecordFault{kSubscriptOutOfRange,
                               "record " + std::string(Mid(line, 3, 2)) + " is outside 01 to 30"};
        return decode(config, *record, line);
    };
}

RecordResult StoreRemoteMemory(Configuration& config, std::size_t record, std::string_view line) {
    // Records 01 to 30 fill entries 11 to 40.
    const std::size_t m = record + 10;
    const std::string_view payload = Mid(line, 5);
    // Fixed columns of the payload: 1 to 7, 8 to 9, 10 and 11. Where the payload is shorter, Mid
    // gives an empty text and the field is stored empty.
    config.FreqString[m] = std::string(Mid(payload, 1, 7));
    config.CTCSS[m] = std::string(Mid(payload, 8, 2));
    config.CTCSSMode[m] = std::string(Mid(payload, 10, 1));
    config.RadioMode[m] = std::string(Mid(payload, 11, 1));
    config.RemoteModified = true;
    return std::nullopt;
}

// "*code*code*...*N": field 0 unused, fields 1 to N vocabulary codes, N the
// last character. Each word is followed by a blank.
RecordResult StoreMessageMacro(Configuration& config, std::size_t record, std::string_view line) {
    // In "T205*12*7*2" the payload is "*12*7*2" and the count is 2, so the words of codes 12 and 7
    // go to entry 45.
    const std::string_view payload = Mid(line, 5);
    if (payload.empty()) return RecordFault{kEramTypeMismatch, "the message has no word count"};
    const char last = payload.back();
    if (last < '0' || last > '9') return RecordFault{kEramTypeMismatch, "the word count is not a digit"};
    // The count is one character, so a message has at most nine words.
    const std::size_t words = static_cast<std::size_t>(last - '0');
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t star = payload.find('*'); star != std::string_view::npos; star = payload.find('*', start)) {
        fields.push_back(payload.substr(start, star - start));
        start = star + 1;
    }
    // The text after the last star is a field too, even when empty. The list thus holds at least
    // one field, and the subtraction below cannot wrap.
    fields.push_back(payload.substr(start));
    // Keeps the loop below from indexing past the fields.
    if (words > fields.size() - 1)
        return RecordFault{kSubscriptOutOfRange, "the message holds " + std::to_string(fields.size() - 1) +
                                                     " codes, not " + std::to_string(words)};
    // A count of 0 leaves the entry as it was instead of clearing it.
    if (words == 0) return std::nullopt;
    std::string text;
    for (std::size_t k = 1; k <= words; ++k) text += VocabularyCodeToWord(fields[k]) + " ";
    // Records 01 to 30 fill entries 41 to 70.
    config.MessageMacro[record + 40] = std::move(text);
    return std::nullopt;
}

// The digits follow the record number; a line that ends with its own
// record number again carries it as a trailer.
RecordResult StoreDtmfMemory(Configuration& config, std::size_t record, std::string_view line) {
    // The subtraction cannot wrap, because RTCRecordOf has already found two digits after the tag.
    // "T30712307" ends with its record number 07, so its digits are "123", stored as "1 2 3 " in
    // entry 27.
    const bool trailer = Mid(line, 3, 2) == line.substr(line.size() - 2);
    // Six characters go to the tag, the record number and the trailer. In a line shorter than that
    // the number and the trailer overlap, as in "T307", and the length is set to 0 because the
    // unsigned subtraction would wrap.
    const std::string_view digits = trailer ? Mid(line, 5, line.size() < 6 ? 0 : line.size() - 6) : Mid(line, 5);
    std::string text;
    for (const char digit : digits) {
        text += digit;
        text += ' ';
    }
    // Records 01 to 30 fill entries 21 to 50.
    config.DTMF[record + 20] = std::move(text);
    return std::nullopt;
}

// Built once, like the Autopatch passes. The wrappers hold just the decoder they call, so the list
// can serve any configuration.
const std::vector<Pass>& RTCPasses() {
    static const std::vector<Pass> passes = {
        {"T1", RTCRecordOf(StoreRemoteMemory)},
        {"T2", RTCRecordOf(StoreMessageMacro)},
        {"T3", RTCRecordOf(StoreDtmfMemory)},
    };
    return passes;
}

constexpr const char* kAPProcedure = "LoadAPEram";
constexpr const char* kAPDetail = "Error in Autopatch download";
constexpr const char* kRTCProcedure = "LoadRTCEram";
constexpr const char* kRTCDetail = "Error in RTC download";

}  // namespace

EramOutcome DecodeAPEram(Configuration& config, const std::vector<std::string>& lines) {
    return RunPasses(config, lines, APPasses());
}

EramOutcome LoadAPEram(Configuration& config, const std::vector<std::string>& lines, Dialogs& dialogs) {
    EramOutcome outcome = DecodeAPEram(config, lines);
    Report(outcome, dialogs, kAPProcedure, kAPDetail);
    return outcome;
}

EramOutcome LoadAPEram(Configuration& config, const std::string& fileName, Dialogs& dialogs) {
    const std::optional<std::vector<std::string>> lines = ReadCaptureLines(fileName);
    // The overload for lines shows its own box on a fault, so the Report below is reached only for
    // an unreadable file and a failure gives one box.
    if (lines) return LoadAPEram(config, *lines, dialogs);
    EramOutcome outcome = Unreadable(fileName);
    Report(outcome, dialogs, kAPProcedure, kAPDetail);
    return outcome;
}

EramOutcome DecodeRTCEram(Configuration& config, const std::vector<std::string>& lines) {
    return RunPasses(config, lines, RTCPasses());
}

EramOutcome LoadRTCEram(Configuration& config, const std::vector<std::string>& lines, Dialogs& dialogs) {
    // The configuration is filled first and the box shown afterwards, so records stored before a
    // fault are already in place when the user sees it.
    EramOutcome outcome = DecodeRTCEram(config, lines);
    Report(outcome, dialogs, kRTCProcedure, kRTCDetail);
    return outcome;
}

EramOutcome LoadRTCEram(Configuration& config, const std::string& fileName, Dialogs& dialogs) {
    const std::optional<std::vector<std::string>> lines = ReadCaptureLines(fileName);
    // Same split as in LoadAPEram: the overload for lines reports decode faults, and the code
    // below reports the unreadable file.
    if (lines) return LoadRTCEram(config, *lines, dialogs);
    EramOutcome outcome = Unreadable(fileName);
    Report(outcome, dialogs, kRTCProcedure, kRTCDetail);
    return outcome;
}

}  // namespace qm740
