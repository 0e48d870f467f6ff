/*
 * Translates between CW characters and their two-digit codes through one static table built on
 * first use. Both directions bring the argument to its lookup form, find a 1-based row and read
 * the other column. A miss travels as -1 between the functions and becomes an empty string in the
 * two that return text.
 */
#include "tables/CwCharacters.h"

#include "tables/LookupText.h"

namespace qm740 {

const ListTable& CwCharacters() {
    static const ListTable table({
        {"0", "00"}, {"1", "01"}, {"2", "02"}, {"3", "03"}, {"4", "04"},
        {"5", "05"}, {"6", "06"}, {"7", "07"}, {"8", "08"}, {"9", "09"},
        {"A", "21"}, {"B", "22"}, {"C", "23"}, {"D", "31"}, {"E", "32"}, {"F", "33"}, {"G", "41"}, {"H", "42"},
        {"I", "43"}, {"J", "51"}, {"K", "52"}, {"L", "53"}, {"M", "61"}, {"N", "62"}, {"O", "63"}, {"P", "70"},
        {"Q", "71"}, {"R", "72"}, {"S", "73"}, {"T", "81"}, {"U", "82"}, {"V", "83"}, {"W", "91"}, {"X", "92"},
        {"Y", "93"}, {"Z", "90"},
        {"SK", "60"}, {"WORD_SPACE", "11"}, {"-", "10"}, {"/", "12"}, {"AR", "13"}, {",", "14"}, {"?", "20"},
    });
    return table;
}

void InitCwCharacters() { (void)CwCharacters(); }

namespace {

int FindCharacter(std::string_view character) {
    const std::string key = LookupForm(character);
    if (key.empty()) return -1;
    // ListTable indexes codes, not texts, so this direction walks the rows.
    const auto& rows = CwCharacters().Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].text == key) return static_cast<int>(i + 1);
    return -1;
}

}  // namespace

int CwCharacterIndex(std::string_view character) { return FindCharacter(character); }

std::string CwCharacterToCode(std::string_view character) {
    const int row = FindCharacter(character);
    // The sign is tested first because Row takes an unsigned number and would throw on -1.
    return row < 0 ? std::string() : CwCharacters().Row(row).code;
}

std::string CwCodeToCharacter(std::string_view code) {
    std::string key = LookupForm(code);
    if (key.empty()) return {};
    // The key is not empty here, so this pads exactly one character: "5" becomes "05", which the
    // exact code lookup can match.
    if (key.size() < 2) key.insert(0, 1, '0');
    const int row = CwCharacters().IndexOfCode(key);
    return row < 0 ? std::string() : CwCharacters().Row(row).text;
}

}  // namespace qm740
