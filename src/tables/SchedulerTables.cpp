/*
 * Builds the scheduler and clock lists on first use and checks setpoint fields by searching those
 * same lists, so a field accepts what its list offers. Hours, months and weeks each come from one
 * row builder that feeds two tables, which keeps their codes alike. The Init functions merely
 * force the construction early; a table not yet built is made when first asked for.
 */
#include "tables/SchedulerTables.h"

#include <vector>

#include "tables/NumberList.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

// Midnight is "00" and noon "12"; from "1 PM" on, the code is the hour plus 12.
std::vector<ListRow> ClockHourRows() {
    return {{"12 AM", "00"}, {"1 AM", "01"}, {"2 AM", "02"},   {"3 AM", "03"},   {"4 AM", "04"},  {"5 AM", "05"},
            {"6 AM", "06"},  {"7 AM", "07"}, {"8 AM", "08"},   {"9 AM", "09"},   {"10 AM", "10"}, {"11 AM", "11"},
            {"12 PM", "12"}, {"1 PM", "13"}, {"2 PM", "14"},   {"3 PM", "15"},   {"4 PM", "16"},  {"5 PM", "17"},
            {"6 PM", "18"},  {"7 PM", "19"}, {"8 PM", "20"},   {"9 PM", "21"},   {"10 PM", "22"}, {"11 PM", "23"}};
}

// Only the text of row 1 varies. Codes are not padded, so January is "1" in row 2 and "01" matches
// nothing.
std::vector<ListRow> MonthRows(const char* firstRowText) {
    return {{firstRowText, "0"}, {"January", "1"},   {"February", "2"}, {"March", "3"},     {"April", "4"},
            {"May", "5"},        {"June", "6"},      {"July", "7"},     {"August", "8"},    {"September", "9"},
            {"October", "10"},   {"November", "11"}, {"December", "12"}};
}

std::vector<ListRow> WeekRows() { return {{"1st", "1"}, {"2nd", "2"}, {"3rd", "3"}, {"4th", "4"}, {"5th", "5"}}; }

// Turns a row search into a validator result: a found row becomes 0, a negative result becomes 8.
int InvalidUnlessCodeOf(const ListTable& table, std::string_view text) {
    return table.IndexOfCode(text) < 0 ? kInvalid : kValid;
}

}  // namespace

const ListTable& SchedulerHourTable() {
    // The two special rows come first and push the clock hours down, so hour h is in row h + 3:
    // "00" in row 3 and "23" in row 26. In ClockHourTable the same hour is in row h + 1.
    static const ListTable table = [] {
        std::vector<ListRow> rows{{"Disabled", "25"}, {"Every Hour", "99"}};
        for (auto& row : ClockHourRows()) rows.push_back(std::move(row));
        return ListTable(std::move(rows));
    }();
    return table;
}

const ListTable& ClockHourTable() {
    static const ListTable table(ClockHourRows());
    return table;
}

const ListTable& DayOfWeekTable() {
    // Display order differs from code order: Sunday is row 1 with code "7", and Everyday is row 10
    // with code "0".
    static const ListTable table({{"Sunday", "7"},
                                  {"Monday", "1"},
                                  {"Tuesday", "2"},
                                  {"Wednesday", "3"},
                                  {"Thursday", "4"},
                                  {"Friday", "5"},
                                  {"Saturday", "6"},
                                  {"Weekdays", "8"},
                                  {"Weekends", "9"},
                                  {"Everyday", "0"}});
    return table;
}

const ListTable& MonthTable() {
    static const ListTable table(MonthRows("EveryMonth"));
    return table;
}

const ListTable& DSTMonthTable() {
    static const ListTable table(MonthRows("Disabled"));
    return table;
}

const ListTable& DSTWeekTable() {
    static const ListTable table(WeekRows());
    return table;
}

const ListTable& SetpointWeekTable() {
    static const ListTable table(WeekRows());
    return table;
}

const ListTable& SetpointNumbers() {
    static const ListTable table = NumberList(1, kSchedulerSetpointCount);
    return table;
}

const ListTable& Minutes() {
    // Width 2 pads the first ten minutes, and counting starts at 0, so "05" is in row 6.
    static const ListTable table = NumberList(0, 59, 2);
    return table;
}

void InitSchedulerHours() { (void)SchedulerHourTable(); }
void InitDaysOfWeek() { (void)DayOfWeekTable(); }
void InitMonthsEvery() { (void)MonthTable(); }
void InitMonthsDisabled() { (void)DSTMonthTable(); }
void InitWeeksOfMonth() { (void)DSTWeekTable(); }
void InitClockHours() { (void)ClockHourTable(); }
void InitSetpointWeeks() { (void)SetpointWeekTable(); }

int IsInvalidDayOfWeek(std::string_view text) { return InvalidUnlessCodeOf(DayOfWeekTable(), text); }

int IsInvalidMonth(std::string_view text) {
    // "NONE" is not a row of the month table, so it must be accepted before the search.
    if (text == "NONE") return kValid;
    return InvalidUnlessCodeOf(MonthTable(), text);
}

// The special codes "25" and "99" pass along with "00" to "23"; "24" and "7" do not.
int IsInvalidSchedulerHour(std::string_view text) { return InvalidUnlessCodeOf(SchedulerHourTable(), text); }

int IsInvalidWeekOfMonth(std::string_view text) { return InvalidUnlessCodeOf(SetpointWeekTable(), text); }

}  // namespace qm740
