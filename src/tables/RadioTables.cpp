/*
 * Supplies the remote base's radio and Yaesu model lists and checks the fields of one memory. The
 * index functions share one exact code search, and the three ranged checks share one routine that
 * differs only in its bounds.
 */
#include "tables/RadioTables.h"

#include <cstdint>

#include "tables/Validators.h"

namespace qm740 {

namespace {

// Memories 1 to 10 are always in use; above them a memory may be unused.
constexpr int kLastFixedRemoteMemory = 10;

// "NONE" has to be settled before IsInvalidNumber, which accepts it whatever the range. Thus
// "NONE" gives 8 for memory 10 and 0 for memory 11.
int ValidateMemoryValue(std::string_view text, int memoryNumber, std::int16_t minimum, std::int16_t maximum) {
    if (text.empty()) return kInvalid;
    if (text == "NONE") return memoryNumber > kLastFixedRemoteMemory ? kValid : kInvalid;
    return IsInvalidNumber(text, minimum, maximum);
}

// Answers empty text itself, so the result does not depend on how the table treats an empty code.
int IndexOfNonEmptyCode(const ListTable& table, std::string_view text) {
    if (text.empty()) return -1;
    return table.IndexOfCode(text);
}

}  // namespace

const ListTable& RadioTypeTable() {
    // The gap in the codes makes "7" row 6 and "9" row 8; convert through the table, not by
    // arithmetic.
    static const ListTable table({{"Kenwood Serial", "1"},
                                  {"Icom", "2"},
                                  {"Yaesu", "3"},
                                  {"Kenwood V7A", "4"},
                                  {"Mirrow", "5"},
                                  {"Kenwood G707", "7"},
                                  {"Kenwood TM-271/281", "8"},
                                  {"Kenwood TM-V71/D710", "9"}});
    return table;
}

const ListTable& YaesuModelTable() {
    static const ListTable table({{"Non-Yaesu", "0"},
                                  {"FT-100D", "1"},
                                  {"FT-817", "2"},
                                  {"FT-847", "3"},
                                  {"FT-857", "4"},
                                  {"FT-897", "5"}});
    return table;
}

void InitRadioTypes() {
    (void)RadioTypeTable();
    (void)YaesuModelTable();
}

int RadioTypeIndex(std::string_view text) { return IndexOfNonEmptyCode(RadioTypeTable(), text); }

int YaesuModelIndex(std::string_view text) { return IndexOfNonEmptyCode(YaesuModelTable(), text); }

// The unused memory number gives this check the same signature as the three below.
int IsAllDigits(std::string_view text, int /*memoryNumber*/) { return IsDigitsOnly(text) ? kValid : kInvalid; }

// The bounds are inclusive: "049" passes and "50" fails.
int ValidateCtcssCode(std::string_view text, int memoryNumber) { return ValidateMemoryValue(text, memoryNumber, 0, 49); }

int ValidateCtcssMode(std::string_view text, int memoryNumber) { return ValidateMemoryValue(text, memoryNumber, 0, 2); }

int ValidateRadioMode(std::string_view text, int memoryNumber) { return ValidateMemoryValue(text, memoryNumber, 1, 5); }

}  // namespace qm740
