/*
 * Builds the spoken word table once and converts between words, row numbers and codes. All three
 * lookups first bring their argument to one form with LookupForm and then search the table in row
 * order. Words are found by FindWord, codes by the table's own search. Since a spelling can share
 * its code with another, going from word to code and back may change the spelling.
 */
#include "tables/SpeechVocabulary.h"

#include <array>
#include <cstdio>

#include "tables/LookupText.h"

namespace qm740 {

namespace {

// The words of codes 000 to 235, in code order.
constexpr std::array<const char*, 236> kWords = {
    "ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE",
    "TEN", "ELEVEN", "TWELVE", "THIRTEEN", "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN",
    "TWENTY", "THIRTY", "FOURTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY", "HUNDRED", "THOUSAND",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "ABOVE", "ACTIVE", "AFTERNOON", "ALERT", "ALL", "AMATEUR", "AMPS", "AND", "ANSWER", "APRIL",
    "ASSOCIATION", "AT", "AUGUST", "AUTO", "AUTOMATIC", "AUXILIARY", "AVERAGE", "A.M.", "BAND", "BASE",
    "BATTERY", "BELOW", "BUSY", "BY", "CALIBRATE", "CALL", "CANCEL", "CARRIER", "CAUTION", "CHANGE",
    "CHECK", "CLEAR", "CLOCK", "CODE", "COMPLETE", "COMPUTER", "CONNECT", "CONNECTED", "CONTROL", "CONTROLLER",
    "CURRENT", "DANGER", "DATE", "DAY", "DECEMBER", "DEGREES", "DEVIATION", "DIRECTION", "DISCONNECTED", "DOWN",
    "EAST", "ECHO", "EMERGENCY", "ENTER", "EQUAL", "ERROR", "EVENING", "FAILURE", "FEBRUARY", "FEET",
    "FREQUENCY", "FRIDAY", "FROM", "FULL", "GET", "GO", "GOOD", "HAM", "HELLO", "HELP",
    "HERTZ", "HIGH", "HOLD", "HOUR", "INTERNET", "INTRUDER", "IS", "JANUARY", "JULY", "JUNE",
    "LEFT", "LIGHT", "LINE", "LINK", "LOCK", "LOW", "MANUAL", "MARCH", "MAXIMUM", "MAY",
    "MEETING", "MEGA", "MESSAGES", "METER", "MILES_PER_HOUR", "MINIMUM", "MINUS", "MINUTES", "MIX", "MONDAY",
    "MONITOR", "MORNING", "MUTE", "NEGATIVE", "NET", "NIGHT", "NO", "NORTH", "NOT", "NOVEMBER",
    "NUMBER", "OCLOCK", "OCTOBER", "OF", "OFF", "ON", "OPERATOR", "OUT", "OVER", "PATCH",
    "PERCENT", "PHONE", "PLEASE", "PLUS", "POINT", "PORT", "POWER", "PROGRAM", "P.M.", "RADIO",
    "READY", "RECEIVE", "REMOTE", "REPEAT", "REPEATER", "SATURDAY", "SECONDS", "SELECT", "SEPTEMBER", "SET",
    "SKYWARN", "SOUTH", "SQUELCH", "START", "STOP", "SUNDAY", "SYSTEM", "TEMPERATURE", "THANK_YOU", "THE(LONG)",
    "THE(SHORT)", "THE_TIME_IS", "THIS", "THURSDAY", "TIME", "TIMEOUT", "TIMER", "TODAY", "TOMORROW", "TONE",
    "TONIGHT", "TRANSMIT", "TUESDAY", "UNDER", "UP", "USE(NOUN)", "USE(VERB)", "VOLTAGE", "VOLTS", "WAIT",
    "WARNING", "WATTS", "WEATHER", "WEDNESDAY", "WELCOME", "WEST", "YESTERDAY", "ZULU", "-S(MAKES_PLURAL)",
    "SILENCE(PAUSE)",
};

// The recorder tracks continue the numbering right after the last word code, 235.
constexpr int kFirstDvrCode = 236;
constexpr int kDvrTracks = 19;

std::string ThreeDigits(int code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%03d", code);
    return buffer;
}

// The order of the steps fixes the row numbers. A word's row is its code plus 1, but the separator
// shifts the tracks by one more: DVR1 has code 236 and row 238, DVR19 code 254 and row 256.
ListTable BuildSpeechVocabulary() {
    std::vector<ListRow> rows;
    // 236 words, the separator, 19 tracks and the extra spelling make 257 rows.
    rows.reserve(kWords.size() + 1 + kDvrTracks + 1);
    for (std::size_t code = 0; code < kWords.size(); ++code)
        rows.push_back({kWords[code], ThreeDigits(static_cast<int>(code))});
    rows.push_back({" ", "-1"});
    for (int track = 1; track <= kDvrTracks; ++track)
        rows.push_back({"DVR" + std::to_string(track), ThreeDigits(kFirstDvrCode + track - 1)});
    // Must stay behind the words: a search for "022" then stops at FOURTY in row 23, while FORTY
    // is still found by its text in row 257.
    rows.push_back({"FORTY", "022"});
    return ListTable(std::move(rows));
}

// Rows count from 1, hence the i + 1. The separator's text is a single blank, which a trimmed key
// cannot equal.
int FindWord(std::string_view word) {
    const std::string key = LookupForm(word);
    if (key.empty()) return -1;
    const auto& rows = SpeechVocabulary().Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].text == key) return static_cast<int>(i + 1);
    return -1;
}

}  // namespace

const ListTable& SpeechVocabulary() {
    static const ListTable table = BuildSpeechVocabulary();
    return table;
}

void InitSpeechVocabulary() { (void)SpeechVocabulary(); }

int VocabularyWordIndex(std::string_view word) { return FindWord(word); }

// FORTY and FOURTY both give "022".
std::string VocabularyWordToCode(std::string_view word) {
    const int row = FindWord(word);
    return row < 0 ? std::string() : SpeechVocabulary().Row(row).code;
}

std::string VocabularyCodeToWord(std::string_view code) {
    std::string key = LookupForm(code);
    // Must come before the padding, which would turn an empty text into "000", the code of ZERO.
    if (key.empty()) return {};
    // Padding also keeps the separator out of reach: "-1" becomes "0-1", which no row carries.
    // Keys of three or more characters are searched as they are.
    if (key.size() < 3) key.insert(0, 3 - key.size(), '0');
    const int row = SpeechVocabulary().IndexOfCode(key);
    return row < 0 ? std::string() : SpeechVocabulary().Row(row).text;
}

}  // namespace qm740
