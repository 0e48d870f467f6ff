/*
 * Fills the list boxes and combos of the logic editors from the shared tables. Each function picks
 * one table and passes it to FillList, so the editors need not know which table belongs to which
 * control. Options such as the EEPROM or the port mode only change which table, or how much of it,
 * is used.
 */
#include "editors/logic/ui/LogicListFillers.h"

#include <QComboBox>
#include <QListWidget>

#include "editors/ui/ListFill.h"
#include "tables/DtmfDigits.h"
#include "tables/MacroFunctions.h"
#include "tables/MacroNumbers.h"
#include "tables/MeterTables.h"
#include "tables/PortChoices.h"
#include "tables/RadioTables.h"
#include "tables/SchedulerTables.h"

namespace qm740 {

// Without the EEPROM the same table is cut short at a fixed row count, so the functions that need
// the EEPROM must stay at the end of it.
void FillMacroFunctionList(QListWidget* list, const ListTable& functionList, bool hasEeprom) {
    FillList(list, functionList, hasEeprom ? functionList.Count() : kMacroFunctionRowsWithoutEeprom);
}

void FillMacroNumberCombo(QComboBox* combo, bool hasEeprom) { FillList(combo, MacroNumbers(hasEeprom)); }

void FillPortNumberCombo(QComboBox* combo) { FillList(combo, PortNumbers()); }

// The mode is passed on unchanged, and PortChoiceList returns the rows that suit it.
void FillPortChoiceCombo(QComboBox* combo, int mode) { FillList(combo, PortChoiceList(mode)); }

void FillSchedulerListCombo(QComboBox* combo, const ListTable& table) { FillList(combo, table); }

void FillSetpointNumberCombo(QComboBox* combo) { FillList(combo, SetpointNumbers()); }

void FillMinuteCombo(QComboBox* combo) { FillList(combo, Minutes()); }

void FillRadioTypeCombo(QComboBox* combo) { FillList(combo, RadioTypeTable()); }

void FillYaesuModelCombo(QComboBox* combo) { FillList(combo, YaesuModelTable()); }

void FillDtmfDigitList(QListWidget* list) { FillList(list, DtmfDigitTable()); }

void FillMeterUnitCombo(QComboBox* combo) { FillList(combo, MeterUnitTable()); }

void FillMeterAlarmTypeCombo(QComboBox* combo) { FillList(combo, MeterAlarmTypeTable()); }

void FillMeterNumberCombo(QComboBox* combo) { FillList(combo, MeterNumbers()); }

}  // namespace qm740
