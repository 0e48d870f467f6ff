/*
 * Checks the functions that fill combo boxes and lists with the editors' fixed choices. Each row
 * has a text for the user and a number as item data, and the two often differ, so both are
 * compared. Combo cases sit in a table run by one loop, while the DTMF and macro function lists
 * have tests of their own. The fillers append to what is there, so a fresh widget is used for each
 * case.
 */
#include "editors/logic/ui/LogicListFillers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <functional>
#include <vector>

#include "tables/MacroFunctions.h"
#include "tables/SchedulerTables.h"

namespace qm740 {
namespace {

// Gathers the numbers in row order, so one vector comparison covers both values and order.
std::vector<int> ItemData(const QComboBox& combo) {
    std::vector<int> data;
    for (int i = 0; i < combo.count(); ++i) data.push_back(combo.itemData(i).toInt());
    return data;
}

// Both ends are included: Range(0, 5) gives six values. A first above last gives an empty vector.
std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int n = first; n <= last; ++n) values.push_back(n);
    return values;
}

// The texts are compared for the first and last rows, the item data for the whole combo.
struct ComboCase {
    const char* name;
    std::function<void(QComboBox*)> fill;
    QString firstText;
    QString lastText;
    std::vector<int> data;
};

TEST(LogicListFillers, ComboTextsAndItemData) {
    // Item data is not the row number in several cases. "All Ports" carries 123, and "None"
    // carries 0 in port choice 2 but 99 in port choice 3. Among the days Sunday is 7 and Everyday
    // is 0, and the radio types skip 6.
    const ComboCase cases[] = {
        {"macros", [](QComboBox* c) { FillMacroNumberCombo(c, false); }, "1", "90", Range(1, 90)},
        {"macros+eeprom", [](QComboBox* c) { FillMacroNumberCombo(c, true); }, "1", "105", Range(1, 105)},
        {"ports", FillPortNumberCombo, "1", "3", {1, 2, 3}},
        {"port choices 1", [](QComboBox* c) { FillPortChoiceCombo(c, 1); }, "Port 1", "All Ports",
         {1, 2, 3, 12, 13, 23, 123}},
        {"port choices 2", [](QComboBox* c) { FillPortChoiceCombo(c, 2); }, "Port 1", "None",
         {1, 2, 3, 12, 13, 23, 123, 0}},
        {"port choices 3", [](QComboBox* c) { FillPortChoiceCombo(c, 3); }, "Port 1", "None",
         {1, 2, 3, 12, 13, 23, 123, 99}},
        {"setpoints", FillSetpointNumberCombo, "1", "40", Range(1, 40)},
        {"minutes", FillMinuteCombo, "00", "59", Range(0, 59)},
        {"hours", [](QComboBox* c) { FillSchedulerListCombo(c, SchedulerHourTable()); }, "Disabled", "11 PM",
         [] {
             // Two special rows come before the hours: "Disabled" carries 25 and the next row 99.
             // The hours 0 to 23 follow, 26 rows in all, and "11 PM" carries 23.
             std::vector<int> data{25, 99};
             for (int h : Range(0, 23)) data.push_back(h);
             return data;
         }()},
        {"days", [](QComboBox* c) { FillSchedulerListCombo(c, DayOfWeekTable()); }, "Sunday", "Everyday",
         {7, 1, 2, 3, 4, 5, 6, 8, 9, 0}},
        {"radio types", FillRadioTypeCombo, "Kenwood Serial", "Kenwood TM-V71/D710", {1, 2, 3, 4, 5, 7, 8, 9}},
        {"yaesu", FillYaesuModelCombo, "Non-Yaesu", "FT-897", Range(0, 5)},
        {"meter units", FillMeterUnitCombo, "OFF", "Percent", Range(0, 6)},
        {"meter alarm types", FillMeterAlarmTypeCombo, "Disabled", "High", {0, 1, 2}},
        {"meters", FillMeterNumberCombo, "1", "8", Range(1, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox combo;
        c.fill(&combo);
        // A wrong count stops the test before rows are read by index.
        ASSERT_EQ(combo.count(), static_cast<int>(c.data.size()));
        EXPECT_EQ(combo.itemText(0), c.firstText);
        EXPECT_EQ(combo.itemText(combo.count() - 1), c.lastText);
        EXPECT_EQ(ItemData(combo), c.data);
    }
}

// The day table has 10 rows, so a second fill gives 20. Row 10 is the first of the second copy and
// row 19 its "Everyday".
TEST(LogicListFillers, FillingTwiceAppends) {
    QComboBox combo;
    FillSchedulerListCombo(&combo, DayOfWeekTable());
    FillSchedulerListCombo(&combo, DayOfWeekTable());
    ASSERT_EQ(combo.count(), 20);
    EXPECT_EQ(combo.itemText(10), "Sunday");
    EXPECT_EQ(combo.itemData(19).toInt(), 0);
}

TEST(LogicListFillers, DtmfListCarriesTheCodes) {
    QListWidget list;
    FillDtmfDigitList(&list);
    ASSERT_EQ(list.count(), 16);
    const QString characters = "1234567890*#ABCD";
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(list.item(i)->text(), characters.mid(i, 1));
        // The code is the position in the string plus one, not the digit's value: "0" is tenth and
        // carries 10, "D" carries 16.
        EXPECT_EQ(list.item(i)->data(Qt::UserRole).toInt(), i + 1);
    }
}

// The macro calls are numbered 900 plus the macro, so macro 90 is 990 and macro 105 is 1005.
// Leaving out macros 91 to 105 makes the list 15 rows shorter, 951 against 966.
TEST(LogicListFillers, MacroFunctionListStopsAtMacroNinetyWithoutTheEeprom) {
    ListTable workingList;
    // One loaded table serves both cases, so the shorter fill must not cut rows from it before the
    // longer one runs.
    LoadMacroFunctionList(workingList);
    const struct {
        bool hasEeprom;
        int count;
        QString last;
        int lastData;
    } cases[] = {{false, 951, "990 Call Macro 90", 990}, {true, 966, "1005 Call Macro 105", 1005}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hasEeprom ? "with EEPROM" : "without EEPROM");
        QListWidget list;
        FillMacroFunctionList(&list, workingList, c.hasEeprom);
        ASSERT_EQ(list.count(), c.count);
        EXPECT_EQ(list.item(c.count - 1)->text(), c.last);
        EXPECT_EQ(list.item(c.count - 1)->data(Qt::UserRole).toInt(), c.lastData);
        // Row 143 is "126 Play DVR Track 1"; rows 616 and 617 are the two
        // separators after function 559.
        EXPECT_EQ(list.item(142)->text(), "126 Play DVR Track 1");
        EXPECT_EQ(list.item(142)->data(Qt::UserRole).toInt(), 126);
        // These row numbers count from 1 and item() counts from 0, hence the row - 1. A separator
        // is a single space with 0 as its data.
        for (int row : {7, 616, 617}) {
            EXPECT_EQ(list.item(row - 1)->text(), " ") << row;
            EXPECT_EQ(list.item(row - 1)->data(Qt::UserRole).toInt(), 0) << row;
        }
    }
}

// A table with no rows must be accepted and leave the list empty.
TEST(LogicListFillers, MacroFunctionListOfAnEmptyWorkingListAddsNothing) {
    QListWidget list;
    FillMacroFunctionList(&list, ListTable(), false);
    EXPECT_EQ(list.count(), 0);
}

}  // namespace
}  // namespace qm740
