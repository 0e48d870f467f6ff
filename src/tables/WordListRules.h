#pragma once
#include <string>
#include <string_view>

#include "tables/CaretText.h"

namespace qm740 {

// Word lists: vocabulary words (voice IDs, message macros) or CW characters
// (CW IDs) separated by single blanks. "NONE STORED" marks an empty message
// macro.

inline constexpr int kMaxVoiceIdWords = 22;
inline constexpr int kMaxCwIdCharacters = 15;
inline constexpr int kMaxMessageMacroWords = 9;

// Blanks trimmed, runs of blanks reduced to one; letter case kept. A text of
// blanks only becomes empty.
std::string NormalizeSpaces(std::string_view text);

// Number of words; "NONE STORED" (exactly) counts 0.
int CountWords(std::string_view text);

// 0 when every blank-separated piece is a vocabulary word (or a CW character)
// in any letter case, or the text is blank; 8 otherwise. An empty piece from
// a leading, trailing or doubled blank is never a word, so callers normalise
// the text first.
int ValidateVoiceWords(std::string_view text);
int ValidateCwCharacters(std::string_view text);

// Not empty, every word known, 1 to 22 words.
int ValidateVoiceId(std::string_view text);
// Not empty, every character known, 1 to 15 characters.
int ValidateCwId(std::string_view text);
// "NONE STORED", or: not empty, every word known, no "DVR20" anywhere, at
// most 9 words.
int ValidateMessageMacroText(std::string_view text);

// Puts a word or CW character chosen in a list into a word-list box at the
// caret, as its own blank-separated entry (the insertion rule all list-fed
// text boxes share). Blanks already around the caret are not merged; the
// field is normalised when it is validated.
CaretText InsertWordAtCursor(const CaretText& box, std::string_view word);

}  // namespace qm740
