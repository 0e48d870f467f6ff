/*
 * Turns the bytes of a memory capture, held as decimal texts, into numbers, strings and counts for
 * the model. A field's texts are read in one of three ways: leniently through LenientNumber,
 * strictly through StrictNumber and StrictCharacter, or as plain text by the word decoders. The
 * strict readers throw an EramFault with the byte's offset inside the field, which the caller adds
 * to the field's own position. The functions share no state, so they may be called in any order.
 */
#include "download/EramValues.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <vector>

#include "model/LeadingNumber.h"
#include "tables/DtmfDigits.h"
#include "tables/SpeechVocabulary.h"

namespace qm740 {
namespace {

constexpr std::string_view kNoneStored = "NONE STORED";

// Strips spaces but not tabs, so a tab beside a number still fails the digit test in StrictNumber.
// The result is a view into the caller's text and lives no longer than it.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string Trimmed(const std::string& text) { return std::string(TrimBlanks(text)); }

}  // namespace

std::string QuotedExcerpt(std::string_view text) {
    constexpr std::size_t kShown = 60;
    if (text.size() <= kShown) return "\"" + std::string(text) + "\"";
    // The count is that of the whole text, not of the excerpt: 61 characters show as the first 60,
    // the dots and "(61 characters)".
    return "\"" + std::string(text.substr(0, kShown)) + "...\" (" + std::to_string(text.size()) + " characters)";
}

std::string_view CaptureValueText(std::string_view line) {
    // Only the first comma divides the line: "12,5,6" gives "5,6".
    const std::size_t comma = line.find(',');
    return comma == std::string_view::npos ? line : line.substr(comma + 1);
}

std::int64_t LenientNumber(std::string_view text) {
    // Far beyond any byte, yet small enough that low + 256 x high cannot
    // overflow.
    constexpr double kLimit = 1e15;
    const double value = LeadingNumber(text);
    // Written as a negated comparison so that a NaN also lands on the limit instead of reaching
    // the cast, where it would be undefined.
    if (!(value < kLimit)) return static_cast<std::int64_t>(kLimit);
    if (!(value > -kLimit)) return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(value);
}

std::int64_t StrictNumber(EramBytes bytes, std::size_t offset) {
    const std::string_view text = TrimBlanks(bytes[offset]);
    // The message quotes the untrimmed text, so the blanks that were found show in the box.
    if (text.empty()) throw EramFault{kEramTypeMismatch, "no number in " + QuotedExcerpt(bytes[offset]), offset};
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            throw EramFault{kEramTypeMismatch, "not a number: " + QuotedExcerpt(bytes[offset]), offset};
        value = value * 10 + (c - '0');
        // Tested after each digit, so value stays far inside 64 bits however long the text is.
        // Leading zeros are harmless; a sign is refused above as a non-digit.
        if (value > INT32_MAX)
            throw EramFault{kEramOverflow, "number too large: " + QuotedExcerpt(bytes[offset]), offset};
    }
    return value;
}

unsigned char StrictCharacter(EramBytes bytes, std::size_t offset) {
    const std::int64_t value = StrictNumber(bytes, offset);
    // StrictNumber never returns a negative value, so the upper bound is the one check needed.
    if (value > 255)
        throw EramFault{kEramBadCharacterCode, "character code above 255: " + QuotedExcerpt(bytes[offset]), offset};
    return static_cast<unsigned char>(value);
}

// The texts "44" and "1" give 44 + 256 x 1 = 300.
std::int64_t SixteenBitValue(EramBytes bytes) { return LenientNumber(bytes[0]) + 256 * LenientNumber(bytes[1]); }

std::string SixteenBitText(EramBytes bytes, bool blankLed) {
    return (blankLed ? " " : "") + std::to_string(SixteenBitValue(bytes));
}

std::string DigitString(EramBytes bytes) {
    std::string text;
    // Stopping one short leaves the last byte unread, so a bad text there raises no fault. Neither
    // does one after the terminating 0.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const unsigned char c = StrictCharacter(bytes, i);
        if (c == 0) break;
        text += static_cast<char>(c);
    }
    return text;
}

std::string MacroBody(EramBytes bytes) {
    std::vector<std::int64_t> values(bytes.size());
    // The whole field is converted before the scan, so a bad text after the terminating 0 still
    // faults, unlike in DigitString.
    for (std::size_t i = 0; i < bytes.size(); ++i) values[i] = StrictNumber(bytes, i);
    std::string text;
    std::size_t i = 0;
    while (i < values.size() && values[i] != 0) {
        std::int64_t function = values[i];
        std::int64_t taken = values[i];
        ++i;
        // Up to three more bytes are added while the last one taken was 255: 255, 255, 10 gives
        // 520. A 0 taken here is an addend, not the end: 255, 0 gives function 255.
        for (int more = 0; more < 3 && taken == 255 && i < values.size(); ++more) {
            taken = values[i++];
            function += taken;
        }
        if (!text.empty()) text += ' ';
        text += std::to_string(function);
    }
    return text.empty() ? std::string(kNoneStored) : text;
}

std::string MacroCode(EramBytes bytes) {
    std::string code;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const unsigned char c = StrictCharacter(bytes, i);
        if (c == 0) break;
        // Byte 33 is hex 21, so code 1 is looked up first and code 2 after it.
        code += DtmfCodeToDigit(std::to_string(c & 0x0F));
        code += DtmfCodeToDigit(std::to_string(c >> 4));
    }
    return code;
}

std::string WordList(EramBytes bytes, std::int64_t length, EramWordLookup lookup) {
    std::string entries;
    for (const std::string_view code : bytes) {
        entries += lookup(code);
        entries += ' ';
    }
    // At most one entry a byte can be taken, so the length need not be
    // counted further.
    const std::int64_t turns = std::min<std::int64_t>(length, static_cast<std::int64_t>(bytes.size()));
    std::string result;
    std::size_t start = 0;
    for (std::int64_t turn = 0; turn < turns; ++turn) {
        const std::size_t blank = entries.find(' ', start);
        // With an empty first entry the blank is found at 0 on each turn and start never moves, so
        // nothing is appended.
        if (blank == std::string::npos || blank == 0) continue;
        result.append(entries, start, blank - start);
        result += ' ';
        start = blank + 1;
    }
    return Trimmed(result);
}

std::string MessageMacro(EramBytes bytes) {
    std::string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const std::string_view code = bytes[i];
        // Codes are compared as text and not parsed, so the strict readers' faults do not arise
        // here.
        if (code == "0") break;
        if (i > 0) text += ' ';
        text += code == "255" ? std::string("ZERO") : VocabularyCodeToWord(code);
    }
    text = Trimmed(text);
    return text.empty() ? std::string(kNoneStored) : text;
}

std::string DtmfMemory(EramBytes bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = StrictCharacter(bytes, i);
        // Unlike DigitString, the loop covers the field's last byte too.
        if (c == 0 || c == 255) break;
        if (!text.empty()) text += ' ';
        text += static_cast<char>(c);
    }
    return text.empty() ? std::string(kNoneStored) : text;
}

std::optional<float> SingleValue(EramBytes bytes) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(StrictCharacter(bytes, i)) << (8 * i);
    // The mask drops the sign bit, and four bytes of 255 also have exponent 255, so one test
    // covers erased values, infinities and not-a-numbers. Bytes 0, 0, 128, 63 make hex 3F800000,
    // which is 1.0.
    if (((bits >> 23) & 0xFF) == 0xFF) return std::nullopt;
    return std::bit_cast<float>(bits);
}

std::string CountText(EramBytes bytes) {
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < 4; ++i) count |= static_cast<std::uint64_t>(StrictCharacter(bytes, i)) << (8 * i);
    return count == 0xFFFFFFFFu ? "0" : std::to_string(count);
}

std::string SignedCorrection(EramBytes bytes) {
    const auto raw = static_cast<std::uint16_t>(SixteenBitValue(bytes) & 0xFFFF);
    // Widened to 32 bits so that hex 8000 can be negated. Bytes 251 and 255 give 65531, which
    // becomes -5 and is written "A5".
    const std::int32_t value = raw >= 0x8000 ? static_cast<std::int32_t>(raw) - 0x10000 : raw;
    return value < 0 ? "A" + std::to_string(-value) : std::to_string(value);
}

std::string RoundedText(double value) {
    // nearbyint rounds halves to even in the default rounding mode; adding
    // 0.0 turns a rounded -0 into 0.
    const double rounded = std::nearbyint(value) + 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", rounded);
    return text;
}

}  // namespace qm740
