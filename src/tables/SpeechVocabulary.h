#pragma once
#include <string>
#include <string_view>

#include "tables/ListTable.h"

namespace qm740 {

// The controller's spoken words: 257 rows of (word, three-digit word number).
// Rows 1-236 carry codes 000-235, row 237 is a separator (" ", "-1") between
// the words and the recorder tracks DVR1-DVR19 (236-254), and row 257 is the
// second spelling FORTY of FOURTY (both "022").
const ListTable& SpeechVocabulary();
void InitSpeechVocabulary();

// Every lookup trims blanks and upper-cases its argument first.
// Row 1-257 of the first row whose word matches; -1 when the text is empty
// or not a word (the separator is never a word).
int VocabularyWordIndex(std::string_view word);
// The word's three-digit code, empty when it is not a word.
std::string VocabularyWordToCode(std::string_view word);
// The word of a code; one- and two-digit codes are read as zero-padded ("7"
// is "007"). The first row wins, so "022" gives FOURTY. Empty when no row
// carries the code.
std::string VocabularyCodeToWord(std::string_view code);

}  // namespace qm740
