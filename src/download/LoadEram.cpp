/*
 * Decodes the main memory image into the configuration by walking the rows of EramMap, where
 * capture line n stands for byte n, counted from 0. The file overload of LoadEram reads the lines
 * and hands them to the other overload, which decodes through DecodeEram and shows a box on a
 * fault. EramDecoder does the work: it checks a line's address, gathers the texts of one element,
 * has DecodeEramElement convert them and stores the results. Faults come back as an EramOutcome,
 * not as exceptions.
 */
#include "download/LoadEram.h"

#include <array>

#include "download/CaptureLines.h"
#include "download/EramMap.h"
#include "download/EramRules.h"
#include "download/EramValues.h"
#include "model/SystemError.h"

namespace qm740 {
namespace {

constexpr const char* kModule = "LoadEram";
constexpr const char* kDetail = "Error in decoding download file";

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// A line with a comma carries its address before it, which must be the
// byte the line stands for; a line without one is taken as it stands.
bool AddressMatches(std::string_view line, std::size_t byte) {
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return true;
    const std::string_view address = TrimBlanks(line.substr(0, comma));
    // Nine digits at most keep the value below 2^32, so the sum cannot wrap even where size_t has
    // 32 bits. A comma with nothing before it is a mismatch.
    if (address.empty() || address.size() > 9) return false;
    std::size_t value = 0;
    for (const char c : address) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value == byte;
}

// Holds references to the configuration and the lines, so both must outlive it. One state_ is
// passed to the element decodes of a whole run, so a new decoder is made for each image.
class EramDecoder {
public:
    EramDecoder(Configuration& config, const std::vector<std::string>& lines, bool hasEEPROM)
        : config_(config), lines_(lines) {
        state_.hasEEPROM = hasEEPROM;
    }

    EramOutcome Run(const EramProgress& progress) {
        // Set before the first row, so it holds even when the decode stops early.
        config_.HasEEPROM = state_.hasEEPROM;
        const std::size_t total = state_.hasEEPROM ? kEramExtendedBytes : kEramMainBytes;
        for (const EramRow& row : EramMap()) {
            // Leaves the loop instead of skipping the row, which relies on the map keeping its
            // EEPROM rows at the end.
            if (row.eepromOnly && !state_.hasEEPROM) break;
            // Set before the row is decoded, so that a fault carries the label of the row it
            // happened in.
            outcome_.label = std::string(row.label);
            if (progress) progress(row.firstByte, total);
            if (!DecodeRow(row)) return outcome_;
        }
        // The outcome starts as a failure and becomes a success only here, after the last row.
        outcome_.result = 0;
        return outcome_;
    }

private:
    // A row is count elements of size bytes, back to back: with firstByte 100 and size 5, element
    // 2 covers bytes 110 to 114. A row's size must not exceed kEramLargestElement, the length of
    // the array.
    bool DecodeRow(const EramRow& row) {
        std::array<std::string_view, kEramLargestElement> values;
        for (std::size_t e = 0; e < row.count; ++e) {
            const std::size_t first = row.firstByte + e * row.size;
            for (std::size_t b = 0; b < row.size; ++b) {
                const std::size_t byte = first + b;
                if (byte >= lines_.size())
                    return Fail(byte, kEramInputPastEnd,
                                "the capture ends before this line: it holds only " + std::to_string(lines_.size()) +
                                    " lines");
                if (!AddressMatches(lines_[byte], byte))
                    return Fail(byte, kEramTypeMismatch, "the line is not byte " + std::to_string(byte));
                values[b] = CaptureValueText(lines_[byte]);
            }
            const std::size_t index = row.firstIndex + e;
            try {
                const EramElementTexts texts =
                    DecodeEramElement(row, index, EramBytes(values.data(), row.size), state_);
                // Stored after the whole element has decoded, so an element that throws leaves
                // none of its values behind.
                Store(row.member, index, texts.first);
                Store(row.second, index, texts.second);
                Store(row.third, index, texts.third);
            } catch (const EramFault& fault) {
                // The fault counts its byte within the element; adding first makes it a byte of
                // the image.
                return Fail(first + fault.byteOffset, fault.number, fault.reason);
            }
        }
        return true;
    }

    void Store(EramMember member, std::size_t index, const std::optional<std::string>& text) {
        // A row without this member, or a decode without this text, leaves the model's value as it
        // was.
        if (member != nullptr && text) member(config_, index) = *text;
    }

    // Takes the byte from 0 and records the line from 1. It returns false so that DecodeRow can
    // fail in one statement.
    bool Fail(std::size_t byte, long number, std::string reason) {
        outcome_.line = byte + 1;
        outcome_.lineText = byte < lines_.size() ? lines_[byte] : std::string();
        outcome_.errorNumber = number;
        outcome_.reason = std::move(reason);
        return false;
    }

    Configuration& config_;
    const std::vector<std::string>& lines_;
    EramDecodeState state_;
    EramOutcome outcome_;
};

void Report(const EramOutcome& outcome, Dialogs& dialogs) {
    if (outcome.result == 0) return;
    ShowSystemError(dialogs, ErrorInfo{outcome.errorNumber, EramFaultText(outcome)}, kModule, kModule,
                    outcome.label, kDetail);
}

}  // namespace

bool EEPROMFitted(std::string_view reply) { return reply == "YES"; }

EramOutcome DecodeEram(Configuration& config, const std::vector<std::string>& lines, bool hasEEPROM,
                       const EramProgress& progress) {
    return EramDecoder(config, lines, hasEEPROM).Run(progress);
}

EramOutcome LoadEram(Configuration& config, const std::vector<std::string>& lines, bool hasEEPROM,
                     Dialogs& dialogs, const EramProgress& progress) {
    EramOutcome outcome = DecodeEram(config, lines, hasEEPROM, progress);
    Report(outcome, dialogs);
    return outcome;
}

EramOutcome LoadEram(Configuration& config, const std::string& fileName, bool hasEEPROM, Dialogs& dialogs,
                     const EramProgress& progress) {
    const std::optional<std::vector<std::string>> lines = ReadCaptureLines(fileName);
    if (!lines) {
        EramOutcome outcome;
        outcome.label = "Open File";
        // The line stays 0, which makes EramFaultText give the reason without quoting a line.
        outcome.errorNumber = kEramFileNotFound;
        outcome.reason = "the capture file " + fileName + " cannot be read";
        Report(outcome, dialogs);
        return outcome;
    }
    return LoadEram(config, *lines, hasEEPROM, dialogs, progress);
}

std::string EramFaultText(const EramOutcome& outcome) {
    if (outcome.line == 0) return outcome.reason;
    return "line " + std::to_string(outcome.line) + " " + QuotedExcerpt(outcome.lineText) + ": " + outcome.reason;
}

}  // namespace qm740
