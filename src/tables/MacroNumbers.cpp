/*
 * Supplies the number lists for macros and ports and checks a macro range. The EEPROM option
 * selects between two static lists, and the lists with "NONE" are built from the plain ones.
 */
#include "tables/MacroNumbers.h"

#include "tables/NumberList.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {
constexpr int kMacrosWithoutEeprom = 90;
constexpr int kMacrosWithEeprom = 105;
}  // namespace

int HighestMacroNumber(bool hasEeprom) { return hasEeprom ? kMacrosWithEeprom : kMacrosWithoutEeprom; }

const ListTable& MacroNumbers(bool hasEeprom) {
    // Both lists are built on the first call whatever the option, so a reference handed out
    // earlier stays valid when the option changes.
    static const ListTable without = NumberList(1, HighestMacroNumber(false));
    static const ListTable with = NumberList(1, HighestMacroNumber(true));
    return hasEeprom ? with : without;
}

const ListTable& MacroNumbersWithNone(bool hasEeprom) {
    static const auto build = [](bool eeprom) {
        // "NONE" takes row 1 and shifts the rest, so macro 5 stands in row 6 here but in row 5 of
        // the plain list.
        std::vector<ListRow> rows{{"NONE", "0"}};
        const auto& numbers = MacroNumbers(eeprom).Rows();
        rows.insert(rows.end(), numbers.begin(), numbers.end());
        return ListTable(std::move(rows));
    };
    static const ListTable without = build(false), with = build(true);
    return hasEeprom ? with : without;
}

const ListTable& PortNumbers() {
    static const ListTable table = NumberList(1, 3);
    return table;
}

// "001090" is read as macros 1 to 90, and "005005" is a valid range of one macro. The upper limit
// is 105 whatever the EEPROM option.
int ValidateMacroRange(std::string_view text) {
    if (text.size() != 6) return kInvalid;
    const auto first = text.substr(0, 3);
    const auto last = text.substr(3, 3);
    if (IsInvalidNumber(first, 1, kMacrosWithEeprom) != kValid) return kInvalid;
    if (IsInvalidNumber(last, 1, kMacrosWithEeprom) != kValid) return kInvalid;
    // Both are three digits, so comparing the texts compares the numbers.
    return first > last ? kInvalid : kValid;
}

}  // namespace qm740
