/*
 * Turns the bytes of one image element into the texts for its row's members. DecodeEramElement
 * picks the rule by the row's encoding; one-line rules stand in its switch, longer ones in the
 * helpers before it, and the conversions shared by many rows come from outside. Nothing is written
 * to the model here: the texts go back to the caller. The only thing carried from one call to the
 * next is the decode state, where length rows leave what later identification rows need.
 */
#include "download/EramRules.h"

#include <cmath>

#include "tables/CwCharacters.h"
#include "tables/SpeechVocabulary.h"

namespace qm740 {
namespace {

// Bytes arrive as decimal text, and comparing with this is an exact text match, so a 255 with a
// blank beside it does not count.
constexpr std::string_view kErased = "255";

// Removes blanks only, not tabs; a text of nothing but blanks becomes empty.
std::string TrimmedText(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

// A scheduler time or macro number is written with at least two digits.
std::string TwoDigits(std::string text) { return text.size() < 2 ? "0" + text : text; }

std::string MeterScale(EramBytes bytes) {
    const std::int64_t low = LenientNumber(bytes[0]);
    const std::int64_t high = LenientNumber(bytes[1]);
    // Must come before the next line, which would turn 255 and 255 into "255". Otherwise low 44
    // with high 1 gives 44 + 256 = 300, and low 10 with high 255 gives 10.
    if (low == 255 && high == 255) return "0";
    return std::to_string(high == 255 ? low : low + 256 * high);
}

std::string MeterSetPoint(EramBytes bytes) {
    const std::optional<float> value = SingleValue(bytes);
    if (!value) return "0";
    // Widened to double before scaling, so the product is not rounded to float first. In the
    // default rounding mode ties go to the even number: 0.125 becomes 12.5 and then 12.
    const double scaled = std::nearbyint(static_cast<double>(*value) * 100.0);
    // The result has to fit 32 signed bits: 30,000,000 would scale to 3,000,000,000 and is
    // refused.
    if (scaled < INT32_MIN || scaled > INT32_MAX)
        throw EramFault{kEramOverflow, "set point " + RoundedText(*value) + " is too large", 0};
    return RoundedText(scaled);
}

std::string ReceiveMacro(std::string_view text, bool hasEEPROM) {
    const std::int64_t macro = LenientNumber(text);
    // Macros 91 to 105 live in the external EEPROM, so without it 91 falls back to "90", just as 0
    // or 106 does with it.
    const std::int64_t last = hasEEPROM ? 105 : 90;
    return macro >= 1 && macro <= last ? std::to_string(macro) : "90";
}

std::string SchedulerHour(std::string_view text) {
    // Returns before the padding, so an erased hour is "0" while a stored 0 becomes "00" and 7
    // becomes "07".
    if (text == kErased) return "0";
    if (text == "254") return "0A";
    return TwoDigits(std::string(text));
}

std::string SchedulerMacro(std::string_view text) {
    // Zero becomes the first macro, "01"; 5 becomes "05" and 105 stays as it is.
    if (LenientNumber(text) < 1) return "01";
    if (text == kErased) return "0";
    return TwoDigits(std::string(text));
}

// Characters of the bytes before the last, up to a byte 0, leaving out the
// codes given.
std::string CharactersUpToZero(EramBytes bytes, unsigned char skip1, unsigned char skip2) {
    std::string text;
    // Written as i + 1 < size so that an empty element cannot wrap the unsigned count. Of 8 bytes
    // at most 7 become characters.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const unsigned char c = StrictCharacter(bytes, i);
        if (c == 0) break;
        // A skipped code does not end the text: 49, 252, 50, 0 gives "12".
        if (c != skip1 && c != skip2) text += static_cast<char>(c);
    }
    return text;
}

EramElementTexts DstDate(EramBytes bytes) {
    const std::string digits = DigitString(bytes);
    std::string month = digits.substr(0, 2);
    // Drops one leading zero: digits "032" give month "3" and week "2", while "112" gives "11" and
    // "2".
    if (!month.empty() && month[0] == '0') month.erase(0, 1);
    // The check for empty keeps size() - 1 from wrapping, which would make substr throw.
    std::string week = digits.empty() ? std::string() : digits.substr(digits.size() - 1);
    return {month, week, std::nullopt};
}

EramElementTexts SchedulerDay(std::string_view text) {
    // Two characters hold week and day: "25" gives DOW "5", Monthly "1" and Week "2". Any other
    // length goes to DOW whole with Monthly "0", and Week is left alone.
    if (text.size() == 2) return {std::string(text.substr(1, 1)), "1", std::string(text.substr(0, 1))};
    return {std::string(text), "0", std::nullopt};
}

}  // namespace

// Rows must be decoded in map order with one shared state, since a length not yet read counts as
// 0. The element needs at least one byte, because the first is read before the switch; the index
// matters only to the ID encodings, where it is the port.
EramElementTexts DecodeEramElement(const EramRow& row, std::size_t index, EramBytes bytes, EramDecodeState& state) {
    const std::string_view text = bytes[0];
    switch (row.encoding) {
        case EramEncoding::Byte: return {std::string(text)};
        case EramEncoding::ByteTrimmed: return {TrimmedText(text)};
        case EramEncoding::SixteenBit: return {SixteenBitText(bytes, false)};
        case EramEncoding::SixteenBitBlankLed: return {SixteenBitText(bytes, true)};
        case EramEncoding::DigitString: return {DigitString(bytes)};
        case EramEncoding::MacroBody: return {MacroBody(bytes)};
        case EramEncoding::MacroCode: return {MacroCode(bytes)};
        case EramEncoding::IdLength:
            state.IdLength(row.idSlot, index) = LenientNumber(text);
            return {};
        case EramEncoding::CwIdentification:
            return {WordList(bytes, state.IdLength(row.idSlot, index), &CwCodeToCharacter)};
        case EramEncoding::VoiceIdentification:
            return {WordList(bytes, state.IdLength(row.idSlot, index), &VocabularyCodeToWord)};
        case EramEncoding::MessageMacro: return {MessageMacro(bytes)};
        case EramEncoding::DtmfMemory: return {DtmfMemory(bytes)};
        case EramEncoding::SignedCorrection: return {SignedCorrection(bytes)};
        case EramEncoding::NotKept: return {};
        case EramEncoding::PreAccessPrefix: {
            std::string prefix = DigitString(bytes);
            return {prefix.empty() ? "0" : prefix};
        }
        case EramEncoding::SayHour: {
            std::string flag = TrimmedText(text);
            return {flag == "0" || flag == "1" ? flag : "0"};
        }
        // The empty string is still a text, so it clears the member instead of leaving the old
        // value.
        case EramEncoding::EmptyFor255: return {text == kErased ? std::string() : std::string(text)};
        case EramEncoding::ZeroFor255: return {text == kErased ? "0" : std::string(text)};
        case EramEncoding::NumberZeroFor255: {
            const std::int64_t number = LenientNumber(text);
            return {number == 255 ? "0" : std::to_string(number)};
        }
        case EramEncoding::CwTone2: {
            const std::int64_t tone = SixteenBitValue(bytes);
            // Zero gets no leading blank, any other tone does: 1000 becomes " 1000".
            return {tone == 0 ? "0000" : " " + std::to_string(tone)};
        }
        case EramEncoding::MeterUnit: return {MeterUnitText(SixteenBitValue(bytes))};
        case EramEncoding::MeterScale: return {MeterScale(bytes)};
        case EramEncoding::MeterAlarmType:
            if (text == kErased) return {"0"};
            // Keeps the second digit, so "21" becomes "1".
            if (text == "20" || text == "21" || text == "22") return {std::string(text.substr(1))};
            return {std::string(text)};
        case EramEncoding::MeterSetPoint: return {MeterSetPoint(bytes)};
        case EramEncoding::ReceiveMacro: return {ReceiveMacro(text, state.hasEEPROM)};
        case EramEncoding::SchedulerDay: return SchedulerDay(text);
        case EramEncoding::SchedulerHour: return {SchedulerHour(text)};
        case EramEncoding::SchedulerMinute: return {text == kErased ? "0" : TwoDigits(std::string(text))};
        case EramEncoding::SchedulerMacro: return {SchedulerMacro(text)};
        case EramEncoding::IdExtras: return {text == kErased ? std::string() : std::string(text)};
        case EramEncoding::ISDSelect: return {TrimmedText(text) == "5" ? "0" : "1"};
        case EramEncoding::RemoteBasePrefix: return {CharactersUpToZero(bytes, 252, 253)};
        case EramEncoding::RemoteFrequency: {
            // Only one code is to be skipped, hence 255 twice. A memory filled with 255 yields no
            // characters and so reads "NONE STORED".
            std::string frequency = CharactersUpToZero(bytes, 255, 255);
            return {frequency.empty() ? "NONE STORED" : frequency};
        }
        case EramEncoding::DstDate: return DstDate(bytes);
        case EramEncoding::TransmitTime: {
            const std::optional<float> hours = SingleValue(bytes);
            return {hours ? RoundedText(*hours) : "0"};
        }
        case EramEncoding::KeyUpCount: return {CountText(bytes)};
    }
    // Each enumerator returns inside the switch, so this serves only a value outside the
    // enumeration. Without a default case, compilers can warn when a new encoding has no rule.
    return {};
}

}  // namespace qm740
