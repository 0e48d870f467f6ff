/*
 * Provides the meter lists for units, alarm types and meter numbers, and checks a typed meter
 * value. Each list is a static table built on first use; the Init functions only trigger that
 * building early.
 */
#include "tables/MeterTables.h"

#include "tables/NumberList.h"
#include "tables/Validators.h"

namespace qm740 {

const ListTable& MeterUnitTable() {
    static const ListTable table({{"OFF", "0"},
                                  {"Volts", "1"},
                                  {"Amps", "2"},
                                  {"Watts", "3"},
                                  {"Degrees", "4"},
                                  {"MPH", "5"},
                                  {"Percent", "6"}});
    return table;
}

const ListTable& MeterAlarmTypeTable() {
    static const ListTable table({{"Disabled", "0"}, {"Low", "1"}, {"High", "2"}});
    return table;
}

const ListTable& MeterNumbers() {
    // The length follows the declared meter array size, so the list and the array cannot drift
    // apart.
    static const ListTable table = NumberList(1, static_cast<int>(kMeterCount));
    return table;
}

void InitMeterUnits() { (void)MeterUnitTable(); }
void InitMeterAlarmTypes() { (void)MeterAlarmTypeTable(); }

// The argument is the stored code, not the unit's name: "1" gives row 2, while "Volts" gives -1.
int MeterUnitIndex(std::string_view text) {
    if (text.empty()) return -1;
    return MeterUnitTable().IndexOfCode(text);
}

int MeterAlarmTypeIndex(std::string_view text) {
    if (text.empty()) return -1;
    return MeterAlarmTypeTable().IndexOfCode(text);
}

int ValidateMeterValue(std::string_view text) {
    if (text.empty()) return kInvalid;
    // One leading A in either case is set aside, so "A120" is checked as "120". Only the local
    // view is shortened; the caller's text keeps its prefix.
    if (text.front() == 'A' || text.front() == 'a') text.remove_prefix(1);
    return IsInvalidNumberStrict(text, 0, 35000);
}

}  // namespace qm740
