/*
 * Turns a configuration into the bytes and records a controller would hold, so that tests can feed
 * them to the decoding side. For the memory image, EncodeEramBytes walks the rows of EramMap,
 * EncodeElement renders one element by the row's encoding into a zeroed buffer of the row's size,
 * and the result is copied to its place. The Put helpers rely on that zeroed buffer and write only
 * what fits. The RTC and autopatch records are built separately, as text straight from the model.
 */
#include "support/EramEncoder.h"

#include <bit>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "download/EramMap.h"
#include "tables/CwCharacters.h"
#include "tables/DtmfDigits.h"
#include "tables/SpeechVocabulary.h"

namespace qm740::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Trim(std::string text) {
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The whole-number value of a text of digits, else `otherwise`.
std::int64_t NumberOr(const std::string& raw, std::int64_t otherwise) {
    const std::string text = Trim(raw);
    // Twelve characters, sign included, keep the sum far inside 64 bits; longer text counts as no
    // number.
    if (text.empty() || text.size() > 12) return otherwise;
    bool negative = text[0] == '-';
    std::int64_t value = 0;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return otherwise;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::uint8_t ByteOf(const std::string& text, std::uint8_t otherwise = 0) {
    // The -1 makes text that is no number fail the range check just as a negative does, so "NONE"
    // and "256" both give `otherwise`.
    const std::int64_t value = NumberOr(text, -1);
    return value >= 0 && value <= 255 ? static_cast<std::uint8_t>(value) : otherwise;
}

void PutSixteen(Bytes& out, std::int64_t value) {
    // Low byte first, negatives in two's complement: -2 becomes 254, 255.
    out[0] = static_cast<std::uint8_t>(value & 0xFF);
    out[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void PutFour(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutCharacters(Bytes& out, const std::string& text, std::size_t room) {
    // Text beyond `room` is cut and bytes past its end keep their 0. Callers that pass one less
    // than the field's size thereby keep a closing 0.
    for (std::size_t i = 0; i < text.size() && i < room; ++i) out[i] = static_cast<std::uint8_t>(text[i]);
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

void PutMacroBody(Bytes& out, const std::string& text) {
    if (text == "NONE STORED") return;
    std::size_t at = 0;
    for (const std::string& word : Words(text)) {
        std::int64_t function = NumberOr(word, 0);
        // A number of 255 or more is spread over several bytes that add up to it: 600 becomes 255,
        // 255, 90, and 255 itself becomes 255, 0. At most three bytes of 255 are put ahead of the
        // rest.
        for (int more = 0; more < 3 && function >= 255 && at < out.size(); ++more) {
            out[at++] = 255;
            function -= 255;
        }
        if (at < out.size()) out[at++] = static_cast<std::uint8_t>(function);
    }
}

void PutMacroCode(Bytes& out, const std::string& code) {
    std::vector<int> nibbles;
    for (const char c : code) {
        const int digit = DtmfDigitIndex(std::string(1, c));
        if (digit >= 1 && digit <= 15) nibbles.push_back(digit);  // "D" (16) has no nibble
    }
    // Two digits share a byte, the first in the low half: nibbles 1, 2, 3 become 0x21, 0x03. An
    // odd count leaves the last high half 0, which no digit uses as they start at 1. Four bytes
    // hold eight digits; further ones are dropped.
    for (std::size_t i = 0; i < nibbles.size() && i / 2 < 4; i += 2) {
        const int high = i + 1 < nibbles.size() ? nibbles[i + 1] : 0;
        out[i / 2] = static_cast<std::uint8_t>(nibbles[i] | (high << 4));
    }
}

void PutWordCodes(Bytes& out, const std::string& text, bool voice) {
    // Unlike the other fields, the unused room here is 255 and not 0. A word whose code is not a
    // byte value also goes in as 255.
    std::fill(out.begin(), out.end(), 255);
    std::size_t at = 0;
    for (const std::string& word : Words(text)) {
        const std::string code = voice ? VocabularyWordToCode(word) : CwCharacterToCode(word);
        if (at < out.size()) out[at++] = ByteOf(code, 255);
    }
}

void PutMessage(Bytes& out, const std::string& text) {
    if (text == "NONE STORED") return;
    std::size_t at = 0;
    // ZERO is written as 255, which keeps it apart from the 0 bytes behind the last word. The `at
    // + 1` check leaves the final byte 0 even when the text is too long.
    for (const std::string& word : Words(text))
        if (at + 1 < out.size()) out[at++] = word == "ZERO" ? 255 : ByteOf(VocabularyWordToCode(word), 255);
}

// Stored as the bits of a 32-bit float, low byte first: 1.0 becomes 0, 0, 128, 63.
void PutSingle(Bytes& out, double value) { PutFour(out, std::bit_cast<std::uint32_t>(static_cast<float>(value))); }

std::int64_t MeterUnitCode(const std::string& text) {
    // The reverse of MeterUnitText is found by trying every 16-bit code. The lowest match wins,
    // and a text that matches none becomes 1.
    for (std::int64_t code = 0; code < 65536; ++code)
        if (MeterUnitText(code) == text) return code;
    return 1;
}

std::int64_t IdentificationLength(const Configuration& config, int slot, std::size_t port) {
    // The length is not a value of the model but is counted from the identification's words. The
    // row that asks passes its own slot, so the search needs another row of that slot which has a
    // member and whose index range covers `port`. Finding none means the map is inconsistent,
    // hence the throw.
    for (const EramRow& row : EramMap()) {
        if (row.idSlot != slot || row.member == nullptr) continue;
        if (port < row.firstIndex || port >= row.firstIndex + row.count) continue;
        return static_cast<std::int64_t>(Words(row.member(const_cast<Configuration&>(config), port)).size());
    }
    throw std::logic_error("no identification for slot " + std::to_string(slot));
}

Bytes EncodeElement(const EramRow& row, std::size_t index, const Configuration& constConfig) {
    Configuration& config = const_cast<Configuration&>(constConfig);  // accessors only read here
    // The size must stay exactly row.size, because the caller copies the whole buffer to its place
    // in the image.
    Bytes out(row.size, 0);
    const std::string text = row.member != nullptr ? row.member(config, index) : std::string();
    switch (row.encoding) {
        case EramEncoding::Byte:
        case EramEncoding::ByteTrimmed:
        case EramEncoding::SayHour:
        case EramEncoding::ZeroFor255:
        case EramEncoding::NumberZeroFor255:
        case EramEncoding::MeterAlarmType:
        case EramEncoding::ReceiveMacro:
        case EramEncoding::SchedulerMinute:
        case EramEncoding::SchedulerMacro: out[0] = ByteOf(text); break;
        case EramEncoding::EmptyFor255:
        // An empty text and "0" stay distinct, as 255 and 0.
        case EramEncoding::IdExtras: out[0] = text.empty() ? 255 : ByteOf(text); break;
        case EramEncoding::SixteenBit:
        case EramEncoding::SixteenBitBlankLed:
        case EramEncoding::CwTone2: PutSixteen(out, NumberOr(text, 0)); break;
        case EramEncoding::DigitString:
        case EramEncoding::PreAccessPrefix:
        case EramEncoding::RemoteBasePrefix: PutCharacters(out, text, row.size - 1); break;
        case EramEncoding::RemoteFrequency:
            if (text != "NONE STORED") PutCharacters(out, text, row.size - 1);
            break;
        case EramEncoding::MacroBody: PutMacroBody(out, text); break;
        case EramEncoding::MacroCode: PutMacroCode(out, text); break;
        case EramEncoding::IdLength: out[0] = ByteOf(std::to_string(IdentificationLength(config, row.idSlot, index))); break;
        case EramEncoding::CwIdentification: PutWordCodes(out, text, false); break;
        case EramEncoding::VoiceIdentification: PutWordCodes(out, text, true); break;
        case EramEncoding::MessageMacro: PutMessage(out, text); break;
        case EramEncoding::DtmfMemory:
            if (text != "NONE STORED") {
                std::string digits;
                for (const std::string& digit : Words(text)) digits += digit;
                // The blanks between digits are dropped, and the digits may fill the whole field
                // without a closing 0.
                PutCharacters(out, digits, row.size);
            }
            break;
        case EramEncoding::SignedCorrection: {
            // A leading "A" marks a negative value: "A12" becomes -12, stored as 244, 255.
            const std::int64_t value = text.starts_with("A") ? -NumberOr(text.substr(1), 0) : NumberOr(text, 0);
            PutSixteen(out, value);
            break;
        }
        case EramEncoding::NotKept: break;
        case EramEncoding::MeterUnit: PutSixteen(out, MeterUnitCode(text)); break;
        case EramEncoding::MeterScale: PutSixteen(out, NumberOr(text, 0)); break;
        // The text counts hundredths: "1250" is stored as 12.5.
        case EramEncoding::MeterSetPoint: PutSingle(out, static_cast<double>(NumberOr(text, 0)) / 100.0); break;
        case EramEncoding::SchedulerDay:
            // When the second member is "1", the third is put ahead of the text as a decimal
            // digit: "2" and "5" give the byte 25.
            out[0] = row.second(config, index) == "1" ? ByteOf(row.third(config, index) + text) : ByteOf(text);
            break;
        // "99" and "0A" share the code 254, so the image does not tell them apart.
        case EramEncoding::SchedulerHour: out[0] = text == "99" || text == "0A" ? 254 : ByteOf(text); break;
        case EramEncoding::ISDSelect: out[0] = text == "0" ? 5 : 4; break;
        case EramEncoding::DstDate: {
            // The month is padded to two digits so that the second part always starts at the same
            // byte: "4" and "12" give "0412".
            const std::string month = text.size() == 1 ? "0" + text : text;
            PutCharacters(out, month + row.second(config, index), row.size - 1);
            break;
        }
        case EramEncoding::TransmitTime: PutSingle(out, static_cast<double>(NumberOr(text, 0))); break;
        case EramEncoding::KeyUpCount: PutFour(out, static_cast<std::uint32_t>(NumberOr(text, 0))); break;
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeEramBytes(const Configuration& config, bool hasEEPROM) {
    Bytes image(hasEEPROM ? kEramExtendedBytes : kEramMainBytes, 0);
    for (const EramRow& row : EramMap()) {
        // Stopping here relies on the map listing its EEPROM rows last; a main row behind them
        // would stay 0. Going on would write past the end of the shorter image.
        if (row.eepromOnly && !hasEEPROM) break;
        for (std::size_t e = 0; e < row.count; ++e) {
            const Bytes element = EncodeElement(row, row.firstIndex + e, config);
            // Elements of a row lie side by side: with firstByte 100 and size 2, the fourth
            // element (e = 3) starts at byte 106.
            std::copy(element.begin(), element.end(), image.begin() + static_cast<std::ptrdiff_t>(row.firstByte + e * row.size));
        }
    }
    return image;
}

std::vector<std::string> CaptureLinesOf(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::string> lines;
    lines.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) lines.push_back(std::to_string(i) + "," + std::to_string(bytes[i]));
    return lines;
}

std::vector<std::string> EncodeEramLines(const Configuration& config, bool hasEEPROM) {
    return CaptureLinesOf(EncodeEramBytes(config, hasEEPROM));
}

namespace {

std::string TwoDigits(std::size_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }
// Builds on TwoDigits, so 7 becomes "007" and 42 becomes "042".
std::string ThreeDigits(std::size_t n) { return (n < 100 ? "0" : "") + TwoDigits(n); }

bool Unused(const std::string& value) { return value.empty() || value == "NONE" || value == "NONE STORED"; }

std::string WithoutBlanks(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != ' ') out += c;
    return out;
}

}  // namespace

std::vector<std::string> EncodeRTCRecords(const Configuration& config) {
    std::vector<std::string> records;
    for (std::size_t r = 1; r <= 30; ++r) {
        // Records are numbered from 1 in each group, while the model keeps all memories in one
        // array: here record 1 is memory 11 and record 30 is memory 40.
        const std::size_t m = r + 10;
        if (Unused(config.FreqString[m]) || Unused(config.CTCSS[m]) || Unused(config.CTCSSMode[m]) ||
            Unused(config.RadioMode[m]))
            continue;
        std::string frequency = config.FreqString[m];
        // Cuts or fills on the right to seven characters: "14652" becomes "1465200".
        frequency.resize(7, '0');
        std::string ctcss = config.CTCSS[m];
        // This one is filled on the left, "8" becoming "08", so each part of the record keeps a
        // fixed width.
        if (ctcss.size() < 2) ctcss.insert(0, 2 - ctcss.size(), '0');
        records.push_back("T1" + TwoDigits(r) + frequency + ctcss.substr(0, 2) + config.CTCSSMode[m].substr(0, 1) +
                          config.RadioMode[m].substr(0, 1));
    }
    for (std::size_t r = 1; r <= 30; ++r) {
        const std::size_t m = r + 40;
        if (Unused(config.MessageMacro[m])) continue;
        std::vector<std::string> words = Words(config.MessageMacro[m]);
        // Cut before the count is taken, so the closing digit agrees with the words written. Two
        // words with codes 12 and 7 in record 1 give "T201*12*7*2".
        if (words.size() > 9) words.resize(9);
        std::string payload;
        for (const std::string& word : words) payload += "*" + VocabularyWordToCode(word);
        records.push_back("T2" + TwoDigits(r) + payload + "*" + std::to_string(words.size()));
    }
    for (std::size_t r = 1; r <= 30; ++r) {
        const std::size_t m = r + 20;
        if (Unused(config.DTMF[m])) continue;
        records.push_back("T3" + TwoDigits(r) + WithoutBlanks(config.DTMF[m]));
    }
    return records;
}

std::vector<std::string> EncodeAPRecords(const Configuration& config) {
    std::vector<std::string> records;
    for (std::size_t n = 1; n <= kAutoDialCount; ++n)
        if (!config.AutoDial[n].empty()) records.push_back("RA" + ThreeDigits(n) + config.AutoDial[n]);
    for (std::size_t n = 1; n <= kTollRestrictCount; ++n)
        if (!config.TollRestrict[n].empty()) records.push_back("RT" + ThreeDigits(n) + config.TollRestrict[n]);
    // These two records are written even when their values are empty, unlike the numbered entries
    // above.
    records.push_back("RS" + config.AnswerCode);
    records.push_back("RR" + config.RingNumber);
    return records;
}

}  // namespace qm740::testing
