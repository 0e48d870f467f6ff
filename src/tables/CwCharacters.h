#pragma once
#include <string>
#include <string_view>

#include "tables/ListTable.h"

namespace qm740 {

// The characters a CW ID may hold: 43 rows of (character, two-digit code).
// Digits keep their value; a letter is its telephone key and its place on
// the key; the prosigns SK and AR and WORD_SPACE are one character each.
const ListTable& CwCharacters();
void InitCwCharacters();

// Every lookup trims blanks and upper-cases its argument first.
// Row 1-43 of the character; -1 when the text is empty or not a character.
int CwCharacterIndex(std::string_view character);
// The character's two-digit code, empty when it is not a character.
std::string CwCharacterToCode(std::string_view character);
// The character of a code; a one-digit code is read as zero-padded ("5" is
// "05"). Empty when no row carries the code.
std::string CwCodeToCharacter(std::string_view code);

}  // namespace qm740
