#pragma once
#include "tables/ListTable.h"

class QComboBox;
class QListWidget;

namespace qm740 {

// Each appends its list (text, the code's numeric value as item data)
// without emptying the box first; the editors call them once when they load.

// The working macro function list: rows 1-951 (up to "990 Call Macro 90"),
// or all 966 rows with the external EEPROM. A separator row carries item
// data 0, which no function has.
void FillMacroFunctionList(QListWidget* list, const ListTable& functionList, bool hasEeprom);
// Macro numbers 1-90, or 1-105 with the external EEPROM.
void FillMacroNumberCombo(QComboBox* combo, bool hasEeprom);
// Ports 1-3.
void FillPortNumberCombo(QComboBox* combo);
// The port sets of PortChoices() a field of that mode offers (see
// PortChoiceRows): seven, plus "None" coded 0 in mode 2 or 99 in mode 3.
void FillPortChoiceCombo(QComboBox* combo, int mode);

// Any of the scheduler tables (SchedulerHourTable(), DayOfWeekTable() ...).
void FillSchedulerListCombo(QComboBox* combo, const ListTable& table);
// Setpoints 1-40.
void FillSetpointNumberCombo(QComboBox* combo);
// Minutes "00"-"59", item data 0-59.
void FillMinuteCombo(QComboBox* combo);

void FillRadioTypeCombo(QComboBox* combo);
void FillYaesuModelCombo(QComboBox* combo);

// The sixteen DTMF characters, item data their codes 1-16.
void FillDtmfDigitList(QListWidget* list);

void FillMeterUnitCombo(QComboBox* combo);
void FillMeterAlarmTypeCombo(QComboBox* combo);
// Meters 1-8; the analog editor fills both its alarm number and its meter
// number combos with it.
void FillMeterNumberCombo(QComboBox* combo);

}  // namespace qm740
