#pragma once
#include "model/Configuration.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/Waiter.h"

namespace qm740 {

// What a dat load needs of the outside world.
struct DatLoadEnvironment {
    Dialogs& dialogs;
    Clock& clock;
    Waiter& waiter;
    Launcher& launcher;
    AppPaths& paths;
};

// The tick of an option's Yes / No menu items after a load.
enum class OptionTick { None, Yes, No };
struct OptionMenuTicks {
    OptionTick rtc = OptionTick::None;
    OptionTick ap1 = OptionTick::None;
    OptionTick eeprom = OptionTick::None;
    OptionTick dvrWrite = OptionTick::None;  // Yes: DVRWrite "1", No: "0"
};

enum class DatLoadResult {
    Loaded,   // DatLoaded is true
    Refused,  // the user declined a mismatched firmware version; the model is empty
    Failed,   // the load could not run to its end; the model must not be used
};

struct DatLoadOutcome {
    DatLoadResult result = DatLoadResult::Failed;
    OptionMenuTicks ticks;
};

// Reads config.DatFileName into the model, checking, defaulting and logging
// every value; see the shell for the steps around it.
DatLoadOutcome LoadDatFile(Configuration& config, DatLoadEnvironment& env);

// After the controller turned out to have the external EEPROM that the
// loaded file did not claim (HasEEPROM now true): reads from
// config.DatFileName only the items the option adds (macros 91-105, their
// codes and port restrictions), checked and defaulted as a load does, with
// their faults added to the error log of the load. Every other value and
// every changed flag stays as it is. False, after a box, when the file could
// not be read.
bool LoadEepromItems(Configuration& config, DatLoadEnvironment& env);

// Writes the whole model into config.DatFileName, new access codes waiting
// to be sent included. On success sets DatSaved; on failure shows the write
// error boxes, leaves the old file as it was and DatSaved unchanged.
bool SaveDatFile(Configuration& config, Dialogs& dialogs);
// The same into another file, which it replaces whole: the keys of the
// current file that the program does not write itself go along. On success
// `path` becomes config.DatFileName; on failure nothing changes.
bool SaveDatFileAs(Configuration& config, Dialogs& dialogs, std::string path);

}  // namespace qm740
