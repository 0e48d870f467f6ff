/*
 * Turns text into DTMF keys and back, and finds line breaks in cable lines.
 */
#include "link/LinkCommand.h"


namespace qm740 {

void AppendKeys(std::vector<std::string>& keys, std::string_view text) {
    for (char ch : text) {
        // Only a to d are raised, so "a1-e" gives "A" and "1": the dash and the e are dropped.
        if (ch >= 'a' && ch <= 'd') ch = static_cast<char>(ch - 'a' + 'A');
        const bool key = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'D') || ch == '*' || ch == '#';
        if (key) keys.emplace_back(1, ch);
    }
}

std::vector<std::string> Keys(std::string_view text) {
    std::vector<std::string> keys;
    AppendKeys(keys, text);
    return keys;
}

std::string JoinKeys(const std::vector<std::string>& keys) {
    std::string joined;
    for (const std::string& key : keys) joined += key;
    return joined;
}

bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Checks the serial lines alone; a command without them gives false.
bool HoldsLineBreak(const LinkCommand& command) {
    for (const SerialLine& line : command.serial)
        if (HoldsLineBreak(line.text)) return true;
    return false;
}

}  // namespace qm740
