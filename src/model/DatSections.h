#pragma once
#include "model/DatLoad.h"

namespace qm740 {

// The sections of a dat file, each read by its own loader, called by
// LoadDatFile in this order. A loader may rely on every key of an earlier
// one, and on the option flags, being in the model already.
void LoadTimerSections(DatLoad& load);          // [Timers], tail messages and alarm enables of [PortSwitches], [Alarms]
void LoadSchedulerSection(DatLoad& load);       // [Scheduler]
void LoadAnalogRemoteSections(DatLoad& load);   // [Analog], [Remote]
void LoadIdentificationSections(DatLoad& load); // [ID], [IDExtras]
void LoadAccessCodeSection(DatLoad& load);      // [Unlock]
void LoadAutopatchSections(DatLoad& load);      // [Autopatch] and the special code sections
void LoadMacroSection(DatLoad& load);           // [Macros]
// The macros the external EEPROM adds (91-105), their codes and port
// restrictions, for a model that holds the rest of the file already.
void LoadEepromMacroItems(DatLoad& load);
void LoadMessageMacroAndCourtesySections(DatLoad& load);  // [MessageMacros], [Courtesy]
void LoadRssiThresholds(DatLoad& load);         // RSSI thresholds of [PortSwitches]
void LoadDtmfSection(DatLoad& load);            // [DTMF]
void LoadPortSwitchSection(DatLoad& load);      // the port switches of [PortSwitches]
void LoadDvrSection(DatLoad& load);             // [DVR]

}  // namespace qm740
