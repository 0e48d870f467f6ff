#pragma once
#include <string_view>

#include "tables/ConfigurationSizes.h"
#include "tables/ListTable.h"

namespace qm740 {

// Units of an analog meter: "OFF" "0", "Volts" "1" .. "Percent" "6".
const ListTable& MeterUnitTable();
// Meter alarm types: "Disabled" "0", "Low" "1", "High" "2".
const ListTable& MeterAlarmTypeTable();
// Meter (and meter alarm) numbers "1" .. "8" (kMeterCount).
const ListTable& MeterNumbers();

void InitMeterUnits();
void InitMeterAlarmTypes();

// Row whose code equals the text exactly ("00" and " 1" are not codes); -1
// for the empty text or no match.
int MeterUnitIndex(std::string_view text);
int MeterAlarmTypeIndex(std::string_view text);

// A meter alarm trip value: 0-35000 in decimal digits, optionally after one
// "A" (or "a") that marks it negative. 0 valid, 8 invalid.
int ValidateMeterValue(std::string_view text);

}  // namespace qm740
