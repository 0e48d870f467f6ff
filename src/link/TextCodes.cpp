/*
 * Turns texts and numbers into the strings that controller commands are built from. Both text
 * converters share one splitter and differ only in the lookup passed to it.
 */
#include "link/TextCodes.h"

#include <cmath>

#include "model/LeadingNumber.h"
#include "tables/CwCharacters.h"
#include "tables/SpeechVocabulary.h"

namespace qm740 {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

template <typename Lookup>
std::string Codes(std::string_view text, Lookup lookup) {
    std::string codes;
    std::size_t start = 0;
    // A start equal to the size still gets a pass, which finds an empty piece; the next start is
    // then past the end. For "12 7" the starts are 0, 3 and 5, and 5 ends the loop.
    while (start <= text.size()) {
        auto blank = text.find(' ', start);
        if (blank == std::string_view::npos) blank = text.size();
        const std::string_view piece = TrimBlanks(text.substr(start, blank - start));
        // Doubled blanks give empty pieces, which never reach the lookup.
        if (!piece.empty()) codes += lookup(piece);
        start = blank + 1;
    }
    return codes;
}

}  // namespace

std::string VoiceTextToCodes(std::string_view text) { return Codes(text, VocabularyWordToCode); }

std::string CwTextToCodes(std::string_view text) { return Codes(text, CwCharacterToCode); }

std::string PaddedIndex(std::size_t index, int width) {
    std::string digits = std::to_string(index);
    // The subtraction is unsigned, so the test must come first: 7 at width 3 gains two zeros,
    // while 1234 stays whole instead of wrapping to a huge count.
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string PaddedNumber(std::string_view text, int width) {
    const double value = LeadingNumber(text);
    // The controller's numbers are small whole numbers; anything else (a
    // negative or absurd value) is sent as the nearest value we can write.
    const double rounded = std::round(value);
    // Limited before the cast, because converting a double beyond the range of long long is
    // undefined. 2.5 gives 3 and -2.6 gives 0.
    const long long whole = rounded < 0 ? 0 : rounded > 1e15 ? static_cast<long long>(1e15) : static_cast<long long>(rounded);
    std::string digits = std::to_string(whole);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string BlanksToStars(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch == ' ') ch = '*';
    return out;
}

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
        if (ch != ' ') out += ch;
    return out;
}

}  // namespace qm740
