/*
 * Tidies, counts and checks blank-separated word lists. The piece check is strict about blanks
 * while the count skips empty pieces, so text should pass through NormalizeSpaces before it
 * reaches the ID and macro checks.
 */
#include "tables/WordListRules.h"

#include <algorithm>

#include "tables/CwCharacters.h"
#include "tables/LookupText.h"
#include "tables/SpeechVocabulary.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

constexpr std::string_view kNoneStored = "NONE STORED";

// The lookup may be any function that returns -1 for an unknown piece.
template <typename Lookup>
int ValidatePieces(std::string_view text, Lookup lookup) {
    if (TrimmedOfBlanks(text).empty()) return kValid;
    int result = kValid;
    // A doubled blank yields an empty piece, which fails the lookup and so the whole text.
    for (auto piece : SplitAtBlanks(text))
        if (lookup(piece) == -1) result = kInvalid;
    return result;
}

}  // namespace

std::string NormalizeSpaces(std::string_view text) {
    std::string result;
    for (auto piece : SplitAtBlanks(TrimmedOfBlanks(text))) {
        // Dropping empty pieces is what reduces a run of blanks to one.
        if (piece.empty()) continue;
        if (!result.empty()) result += ' ';
        result += piece;
    }
    return result;
}

int CountWords(std::string_view text) {
    // Counted as ordinary pieces, the marker would give 2.
    if (text == kNoneStored) return 0;
    const auto pieces = SplitAtBlanks(text);
    return static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [](auto p) { return !p.empty(); }));
}

int ValidateVoiceWords(std::string_view text) { return ValidatePieces(text, VocabularyWordIndex); }

int ValidateCwCharacters(std::string_view text) { return ValidatePieces(text, CwCharacterIndex); }

int ValidateVoiceId(std::string_view text) {
    // The piece check accepts an empty text, so it is refused here.
    if (text.empty() || ValidateVoiceWords(text) != kValid || CountWords(text) > kMaxVoiceIdWords) return kInvalid;
    return kValid;
}

int ValidateCwId(std::string_view text) {
    if (text.empty() || ValidateCwCharacters(text) != kValid || CountWords(text) > kMaxCwIdCharacters)
        return kInvalid;
    return kValid;
}

int ValidateMessageMacroText(std::string_view text) {
    // Must come first, since neither NONE nor STORED is in the vocabulary.
    if (text == kNoneStored) return kValid;
    if (text.empty() || ValidateVoiceWords(text) != kValid || text.find("DVR20") != std::string_view::npos ||
        CountWords(text) > kMaxMessageMacroWords)
        return kInvalid;
    return kValid;
}

CaretText InsertWordAtCursor(const CaretText& box, std::string_view word) { return InsertItemAtCaret(box, word); }

}  // namespace qm740
