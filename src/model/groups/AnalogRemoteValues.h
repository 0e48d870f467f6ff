#pragma once
#include "model/groups/ModelArrays.h"

namespace qm740 {

// Analog meters, meter alarms and the remote base.
struct AnalogRemoteValues {
    // MeterChanged(n) covers the five values of meter n; element 9 covers
    // Vref, not a ninth meter.
    TextArray<kMeterCount> Meter, RealLow, MeterLow, RealHigh, MeterHigh;
    std::string Vref;
    FlagArray<kMeterCount + 1> MeterChanged;

    // MeterAlarmChanged(n) covers all four values of alarm n.
    TextArray<kMeterAlarmCount> MeterAlarmType, MeterNum, MeterSetPoint, MeterMacro;
    FlagArray<kMeterAlarmCount> MeterAlarmChanged;

    // RadioTypeChanged covers both radio types.
    std::string RadioType, YaesuType, RemoteBasePrefix;
    bool RadioTypeChanged = false, RemoteBasePrefixChanged = false;

    // RemoteMemoryChanged(n) covers all four values of memory n. Without the
    // RTC option only the first memories are used (RemoteMemoryCount).
    TextArray<kRemoteMemoryMax> FreqString, CTCSS, CTCSSMode, RadioMode;
    FlagArray<kRemoteMemoryMax> RemoteMemoryChanged;

    friend bool operator==(const AnalogRemoteValues&, const AnalogRemoteValues&) = default;
};

}  // namespace qm740
