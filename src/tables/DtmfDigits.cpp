/*
 * Holds the DTMF character table and the rules for a memory text made of such characters. Typed
 * text is spaced out into single characters, and validation then splits it at blanks and looks
 * each part up in the table. Looking up, counting and validating share one exact match, so a part
 * is counted precisely when validation would accept it. The text "NONE STORED" is handled before
 * any splitting, since its words are not digits.
 */
#include "tables/DtmfDigits.h"

#include "tables/TextParts.h"
#include "tables/ValidatorResults.h"

namespace qm740 {

namespace {
constexpr std::string_view kNoneStored = "NONE STORED";

// In UTF-8, every byte after the first of a multi-byte character has 10 as its top two bits.
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

const ListTable& DtmfDigits() {
    static const ListTable table({{"1", "1"},
                                  {"2", "2"},
                                  {"3", "3"},
                                  {"4", "4"},
                                  {"5", "5"},
                                  {"6", "6"},
                                  {"7", "7"},
                                  {"8", "8"},
                                  {"9", "9"},
                                  {"0", "10"},
                                  {"*", "11"},
                                  {"#", "12"},
                                  {"A", "13"},
                                  {"B", "14"},
                                  {"C", "15"},
                                  {"D", "16"}});
    return table;
}

void InitDtmfDigits() { (void)DtmfDigits(); }

int DtmfDigitIndex(std::string_view character) {
    if (character.empty()) return -1;
    // The table has an index for codes only; with sixteen rows a walk over the texts is enough.
    const auto& rows = DtmfDigits().Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].text == character) return static_cast<int>(i + 1);
    return -1;
}

std::string DtmfCodeToDigit(std::string_view code) {
    if (code.empty()) return {};
    // The code is matched as text, so "10" finds "0" but "010" finds nothing.
    const int row = DtmfDigits().IndexOfCode(code);
    if (row < 0) return {};
    return DtmfDigits().Row(static_cast<std::size_t>(row)).text;
}

int CountDtmfDigits(std::string_view text) {
    if (text == kNoneStored || text.empty()) return 0;
    int count = 0;
    for (const auto part : SplitAtBlanks(text))
        if (DtmfDigitIndex(part) != -1) ++count;
    return count;
}

int ValidateDtmfMemory(std::string_view text) {
    if (text == kNoneStored) return kValid;
    if (text.empty()) return kInvalid;
    // A doubled, leading or trailing blank yields an empty part, which has no row, so this loop
    // also enforces the single-blank spacing.
    for (const auto part : SplitAtBlanks(text))
        if (DtmfDigitIndex(part) == -1) return kInvalid;
    // Each part has passed by now, so the count is the number of parts: ten are accepted, eleven
    // are not.
    return CountDtmfDigits(text) > kMaxDtmfMemoryDigits ? kInvalid : kValid;
}

CaretText InsertDtmfDigitAtCursor(const CaretText& box, std::string_view digit) {
    return InsertItemAtCaret(box, digit);
}

std::string SpaceOutDtmfDigits(std::string_view text) {
    // Without this exit the words would be spread into single letters and no longer be recognised
    // as the empty memory.
    if (text == kNoneStored) return std::string(kNoneStored);
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Existing blanks are dropped and new ones put in, so "1  23" becomes "1 2 3" and a text
        // already spaced comes back the same.
        if (text[i] == ' ') continue;
        // A character typed outside ASCII stays whole instead of being torn
        // into bytes that no longer form text; validation refuses it later.
        if (!result.empty() && !IsUtf8Continuation(text[i])) result += ' ';
        result += text[i];
    }
    return result;
}

}  // namespace qm740
