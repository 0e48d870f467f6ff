// Upload sections 10-19: scheduler and clock, meters, remote base settings
// and macros 1-40, receive macros, logic alarms, ID extras, message macros,
// macro codes 41-105, DTMF memories.
#include "link/CommandSenders.h"
#include "link/UploadRowHelpers.h"

namespace qm740 {

using namespace upload_rows;

namespace {

// Section 10. MonthToRun "0" goes as "00" on the wire only; the model keeps
// what the user chose.
LinkCommand Setpoint(const UploadBuild& b) {
    const Configuration& c = b.config;
    const std::size_t i = b.index;
    // A monthly setpoint puts the week in front of the weekday, so Week "2" and DOW "3" go as
    // "23"; otherwise the weekday goes alone as "3".
    const std::string day = c.Monthly[i] == "1" ? c.Week[i] + c.DOW[i] : c.DOW[i];
    const std::string& hours = c.Hours[i];
    // Three stored spellings, "99", "0A" and "254", all go out as "99". Any other hour passes
    // through unpadded, and both the serial and the DTMF form use the result.
    const std::string hour = hours == "99" || hours == "0A" || hours == "254" ? "99" : hours;
    const std::string month = c.MonthToRun[i] == "0" ? "00" : c.MonthToRun[i];
    // The serial line separates its fields with "*", but the DTMF digits run together, so there
    // the field boundaries depend on the widths held in the model.
    return LinkCommand{
        {Line("1*4001" + Index(b) + "*" + day + "*" + month + "*" + hour + "*" + c.Minutes[i] + "*" + c.MacroToRun[i])},
        {Dtmf("*4001" + PaddedIndex(i, 2), day + hour + c.Minutes[i] + c.MacroToRun[i])}};
}
LinkCommand DstDates(const UploadBuild& b) {
    const Configuration& c = b.config;
    // The month is padded to two digits and the week is appended as stored: month "3" with week
    // "2" gives "032", so the start line reads "1*21311032". The stop date is built in the same
    // way.
    const std::string start = PaddedNumber(c.DSTMonthStart, 2) + c.DSTWeekStart;
    const std::string stop = PaddedNumber(c.DSTMonthStop, 2) + c.DSTWeekStop;
    return LinkCommand{{Line("1*21311" + start), Line("1*21310" + stop)},
                       {Dtmf("*31311", start), Dtmf("*31310", stop)}};
}
LinkCommand DstHours(const UploadBuild& b) {
    const Configuration& c = b.config;
    LinkCommand command{{Line("1*21321" + PaddedNumber(c.DSTStartHour, 2)), Line("1*21322" + PaddedNumber(c.DSTEndHour, 2))},
                        {Dtmf("*31321", c.DSTStartHour), Dtmf("*31322", c.DSTEndHour)}};
    // The pause hangs on the first DTMF command, so it falls between the start hour and the end
    // hour. The serial lines get no such wait.
    command.dtmf.front().waitAfterMs = b.timing.dstHoursGapMs;
    return command;
}
// The option belongs to the whole controller, so the index that the row signature demands is
// ignored.
bool WithoutRtc(const Configuration& c, std::size_t) { return !c.HasRTC; }
const UploadRow kSetpointRows[] = {
    {.name = "scheduler setpoint", .reads = {UPLOAD_FLAG(SetpointChanged)}, .build = Setpoint},
};
// The two daylight-saving rows share DSTChanged. The dates row keeps the flag so that the hours
// row still finds it set, and the hours row then lets it go. The dates must therefore stay ahead
// of the hours.
const UploadRow kClockRows[] = {
    {.name = "daylight-saving dates", .reads = {UPLOAD_FLAG1(DSTChanged)}, .build = DstDates, .keepsFlags = true},
    {.name = "daylight-saving hours", .reads = {UPLOAD_FLAG1(DSTChanged)}, .build = DstHours},
    {.name = "say year", .reads = {UPLOAD_FLAG1(SayYearChanged)}, .build = UPLOAD_VALUE1("*5102", SayYear)},
    {.name = "24-hour readback", .reads = {UPLOAD_FLAG1(TwentyFourChanged)}, .build = UPLOAD_VALUE1("*5103", TwentyFour)},
    {.name = "say hours", .reads = {UPLOAD_FLAG1(SayHourChanged)}, .build = UPLOAD_VALUE1("*5104", SayHour)},
    // With the RTC option the controller keeps its own time: no correction.
    {.name = "clock correction",
     .reads = {UPLOAD_FLAG1(ClockCorrectionChanged)},
     .build = UPLOAD_VALUE1("*5105", ClockCorrection),
     .enabled = WithoutRtc},
};
std::size_t SetpointCount(const Configuration&) { return kSetpointCount; }
// The setpoints are counted; the clock rows have a null counter because they read single settings,
// not an array of items.
const UploadLoop kSection10[] = {{SetpointCount, kSetpointRows}, {nullptr, kClockRows}};

// Section 11. A meter alarm's enable follows from its type and goes in a
// loop of its own; the alarm's flag stays until then.
LinkCommand MeterCalibration(const UploadBuild& b) {
    const Configuration& c = b.config;
    const std::size_t i = b.index;
    // Every value is closed by its own "*", and the low pair comes before the high pair. Meter 1
    // with real 0 to 100 and reading 0 to 500 gives "*1*0*0*100*500*".
    const std::string fields =
        "*" + c.Meter[i] + "*" + c.RealLow[i] + "*" + c.MeterLow[i] + "*" + c.RealHigh[i] + "*" + c.MeterHigh[i] + "*";
    return Simple(b, "*2064" + Index(b), "*2064" + Index(b), fields);
}
LinkCommand MeterAlarm(const UploadBuild& b) {
    const Configuration& c = b.config;
    const std::size_t i = b.index;
    const std::string fields =
        "*" + c.MeterNum[i] + "*" + c.MeterAlarmType[i] + "*" + c.MeterSetPoint[i] + "*" + c.MeterMacro[i] + "*";
    return Simple(b, "*2066" + Index(b), "*2066" + Index(b), fields);
}
LinkCommand MeterAlarmEnable(const UploadBuild& b) {
    // The enable is not stored in its own right: alarm type "0" gives "0", and every other type
    // gives "1".
    const std::string enable = b.config.MeterAlarmType[b.index] == "0" ? "0" : "1";
    return Simple(b, "1600" + Index(b), "1600" + Index(b), enable);
}
std::size_t MeterCount(const Configuration&) { return kMeterCount; }
const UploadRow kMeterRows[] = {
    {.name = "meter", .reads = {UPLOAD_FLAG(MeterChanged)}, .build = MeterCalibration},
};
// The reference has no flag of its own. It borrows the slot one past the last meter in
// MeterChanged, so that array must stay large enough for index kMeterCount + 1, and the meter loop
// must not run into it.
const UploadRow kVrefRows[] = {
    {.name = "analog reference",
     .reads = {[](Configuration& c, std::size_t) -> bool& { return c.MeterChanged[kMeterCount + 1]; }},
     .build = UPLOAD_VALUE1("*2065", Vref)},
};
const UploadRow kMeterAlarmRows[] = {
    {.name = "meter alarm", .reads = {UPLOAD_FLAG(MeterAlarmChanged)}, .build = MeterAlarm, .keepsFlags = true},
};
// Unlike the alarm row, this one does not keep the flag. If it ran ahead of the alarm loop, the
// flag would be gone before the alarm itself was sent.
const UploadRow kMeterAlarmEnableRows[] = {
    {.name = "meter alarm enable", .reads = {UPLOAD_FLAG(MeterAlarmChanged)}, .build = MeterAlarmEnable},
};
const UploadLoop kSection11[] = {{MeterCount, kMeterRows},
                                 {nullptr, kVrefRows},
                                 {MeterCount, kMeterAlarmRows},
                                 {MeterCount, kMeterAlarmEnableRows}};

// Section 12. Macros 1-40 are stored with two "*" after the functions.
LinkCommand RadioType(const UploadBuild& b) {
    // Both types hang on one flag, so a change to either sends the two commands together.
    const Configuration& c = b.config;
    return LinkCommand{{Line("1*2083" + c.RadioType), Line("1*2084" + c.YaesuType)},
                       {Dtmf("*2083", c.RadioType), Dtmf("*2084", c.YaesuType)}};
}
LinkCommand RemoteBasePrefix(const UploadBuild& b) {
    return LinkCommand{{Line("1*2060" + b.config.RemoteBasePrefix)}, {Dtmf("*2060", b.config.RemoteBasePrefix)}};
}
LinkCommand LowMacro(const UploadBuild& b) {
    const std::string& macro = b.config.Macro[b.index];
    // An empty macro is erased by number and not stored: macro 7 goes as "1*4003007". Testing the
    // marker first also keeps its text from being sent as functions.
    if (macro == kNoneStored)
        return LinkCommand{{Line("1*4003" + PaddedIndex(b.index, 3))}, {Dtmf("*4003" + PaddedIndex(b.index, 3))}};
    // With functions that become "12*34", the serial line ends in "12*34**", while the DTMF data
    // is "12*34*". The second "*" belongs to the serial form only.
    const std::string stars = BlanksToStars(macro);
    DtmfCommand store = Dtmf("*4002" + Index(b) + "*", stars + "*");
    // This store is closed by its own "*", not by the terminator.
    store.terminated = false;
    // The DTMF store is copied into the command here, so its terminated flag has to be set before
    // this line.
    return LinkCommand{{Line("1*4002" + Index(b) + "*" + stars + "**")}, {store}};
}
LinkCommand LowMacroCode(const UploadBuild& b) {
    const std::string& code = b.config.MacroCode[b.index];
    // The macro number takes three digits on the cable but two over the air: macro 7 starts
    // "1*2050007" and "*205007". Two digits are enough because this loop ends at macro 40.
    return LinkCommand{{Line("1*2050" + PaddedIndex(b.index, 3) + code)}, {Dtmf("*2050" + PaddedIndex(b.index, 2), code)}};
}
LinkCommand PortAllow(const UploadBuild& b) {
    const std::string& ports = b.config.PortToAllow[b.index];
    return LinkCommand{{Line("1*4005" + PaddedIndex(b.index, 3) + ports)}, {Dtmf("*4005" + PaddedIndex(b.index, 2), ports)}};
}
const UploadRow kRemoteSettingRows[] = {
    {.name = "radio type", .reads = {UPLOAD_FLAG1(RadioTypeChanged)}, .build = RadioType},
    {.name = "remote base prefix", .reads = {UPLOAD_FLAG1(RemoteBasePrefixChanged)}, .build = RemoteBasePrefix},
};
const UploadRow kLowMacroRows[] = {{.name = "macro 1-40", .reads = {UPLOAD_FLAG(MacroChanged)}, .build = LowMacro}};
const UploadRow kLowMacroCodeRows[] = {
    {.name = "macro code", .reads = {UPLOAD_FLAG(MacroCodeChanged)}, .build = LowMacroCode},
};
const UploadRow kPortAllowRows[] = {
    {.name = "macro port restriction", .reads = {UPLOAD_FLAG(PortToAllowChanged)}, .build = PortAllow},
};
std::size_t LowMacroCount(const Configuration&) { return kMacroCount; }
// Port restrictions lie in one array over the whole macro number range, so this loop is not split
// at 40 and 90 as the macro loops are. The configuration is ignored, so the range does not follow
// the number of macros it has.
std::size_t AllMacroNumbers(const Configuration&) { return kMacroNumberMax; }
const UploadLoop kSection12[] = {{nullptr, kRemoteSettingRows},
                                 {LowMacroCount, kLowMacroRows},
                                 {LowMacroCount, kLowMacroCodeRows},
                                 {AllMacroNumbers, kPortAllowRows}};

// Section 13.
const UploadRow kReceiveMacroRows[] = {
    {.name = "receive macros",
     .reads = {UPLOAD_FLAG(RcvMacroActiveChanged), UPLOAD_FLAG(RcvMacroInactiveChanged)},
     .build = [](const UploadBuild& b) { return ReceiveMacrosCommand(b.config, b.index); }},
};
// One command covers both receive macros, which is why its row reads two flags. The section has
// per-port scope, so the loop needs no counter of its own.
const UploadLoop kSection13[] = {{nullptr, kReceiveMacroRows}};

// Section 14. A macro number "0" means no macro: nothing to send.
bool LowAlarmSet(const Configuration& c, std::size_t i) { return c.AlarmLowMacroNum[i] != "0"; }
// The two sides are tested separately. An alarm with low macro "0" and high macro "12" sends only
// the *2102 command.
bool HighAlarmSet(const Configuration& c, std::size_t i) { return c.AlarmHighMacroNum[i] != "0"; }
LinkCommand AlarmLow(const UploadBuild& b) {
    return Simple(b, "*2101" + Index(b), "*2101" + Index(b), b.config.AlarmLowMacroNum[b.index]);
}
LinkCommand AlarmHigh(const UploadBuild& b) {
    return Simple(b, "*2102" + Index(b), "*2102" + Index(b), b.config.AlarmHighMacroNum[b.index]);
}
const UploadRow kLogicAlarmRows[] = {
    {.name = "logic alarm low macro", .reads = {UPLOAD_FLAG(AlarmLowMacroNumChanged)}, .build = AlarmLow, .enabled = LowAlarmSet},
    {.name = "logic alarm high macro", .reads = {UPLOAD_FLAG(AlarmHighMacroNumChanged)}, .build = AlarmHigh, .enabled = HighAlarmSet},
};
std::size_t LogicAlarmCount(const Configuration&) { return kLogicAlarmCount; }
const UploadLoop kSection14[] = {{LogicAlarmCount, kLogicAlarmRows}};

// Section 15. Over the air the extras carry the ID's number, as over the
// cable; the constant ID goes in an unlock period of its own.
template <int Id>
LinkCommand IdExtras(const UploadBuild& b) {
    const Configuration& c = b.config;
    // Id is fixed at compile time, and whatever is not 1 or 2 falls through to ID 3, so only 1 to
    // 3 may be instantiated. The same number ends the command: Id 2 gives "*80072".
    const std::string& value = Id == 1 ? c.ID1Extras[b.index] : Id == 2 ? c.ID2Extras[b.index] : c.ID3Extras[b.index];
    const std::string command = "*8007" + std::to_string(Id);
    return Simple(b, command, command, value);
}
// Row order matters here. Speech enable locks after itself, so the constant ID begins a new unlock
// period, which it then closes as well. A row put between those two would share the constant ID's
// period.
const UploadRow kIdExtrasRows[] = {
    {.name = "extras of ID 1", .reads = {UPLOAD_FLAG(ID1ExtrasChanged)}, .build = IdExtras<1>},
    {.name = "extras of ID 2", .reads = {UPLOAD_FLAG(ID2ExtrasChanged)}, .build = IdExtras<2>},
    {.name = "extras of ID 3", .reads = {UPLOAD_FLAG(ID3ExtrasChanged)}, .build = IdExtras<3>},
    {.name = "speech enable",
     .reads = {UPLOAD_FLAG(SpeechEnableChanged)},
     .build = UPLOAD_VALUE("*8008", SpeechEnable),
     .period = UploadPeriod::LockAfter},
    {.name = "constant ID",
     .reads = {UPLOAD_FLAG(ConstantIDChanged)},
     .build = UPLOAD_VALUE("*8009", ConstantID),
     .period = UploadPeriod::LockAfter},
};
const UploadLoop kSection15[] = {{nullptr, kIdExtrasRows}};

// Section 16. The controller needs a pause before each message macro and
// between its line and the reply.
LinkCommand MessageMacro(const UploadBuild& b) {
    const std::string& text = b.config.MessageMacro[b.index];
    // The empty marker must not reach the voice translation, which would treat it as text. Memory
    // 5 without a text goes as "1*210305" with nothing after the number.
    const std::string codes = text == kNoneStored ? std::string() : VoiceTextToCodes(text);
    LinkCommand command{{Line("1*2103" + PaddedIndex(b.index, 2) + codes)}, {Dtmf("*2103" + PaddedIndex(b.index, 2), codes)}};
    // This wait covers the whole command, while the next one belongs to the serial line alone and
    // delays the reading of its reply.
    command.waitBeforeMs = b.timing.messageMacroLeadMs;
    command.serial.front().waitBeforeReplyMs = b.timing.messageMacroWriteMs;
    // Message macros from 41 up have their serial line handled by RtcBoardStores as well; number
    // 40 does not. The DTMF form is the same on both sides of the limit.
    if (b.index > 40) RtcBoardStores(b, command.serial.front());
    return command;
}
const UploadRow kMessageMacroRows[] = {
    {.name = "message macro", .reads = {UPLOAD_FLAG(MessageMacroChanged)}, .build = MessageMacro, .stepsOnlyWhenTaken = true},
};
const UploadLoop kSection16[] = {{MessageMacroCount, kMessageMacroRows}};

// Sections 17 and 18.
LinkCommand ShortMacroCode(const UploadBuild& b) {
    const std::string& code = b.config.ShortMacroCode[b.index];
    // The index counts from 1 within this block, so 40 is added to get the macro number: index 1
    // goes as "1*2050041" and "*205041", and index 50 becomes macro 90.
    return LinkCommand{{Line("1*2050" + PaddedIndex(b.index + 40, 3) + code)},
                       {Dtmf("*2050" + PaddedIndex(b.index + 40, 2), code)}};
}
LinkCommand ExtendedMacroCode(const UploadBuild& b) {
    const std::string& code = b.config.ExtendedMacroCode[b.index];
    // Here the offset is 90, and the DTMF form also takes three digits, since the block runs past
    // 99: index 1 gives "*2050091" and index 15 gives "*2050105".
    return LinkCommand{{Line("1*2050" + PaddedIndex(b.index + 90, 3) + code)},
                       {Dtmf("*2050" + PaddedIndex(b.index + 90, 3), code)}};
}
const UploadRow kShortMacroCodeRows[] = {
    {.name = "macro code 41-90", .reads = {UPLOAD_FLAG(ShortMacroCodeChanged)}, .build = ShortMacroCode},
};
const UploadRow kExtendedMacroCodeRows[] = {
    {.name = "macro code 91-105", .reads = {UPLOAD_FLAG(ExtendedMacroCodeChanged)}, .build = ExtendedMacroCode},
};
std::size_t ShortMacroCodeCount(const Configuration&) { return kShortMacroCount; }
// What remains after the first two blocks: with 105 macros, 105 - 40 - 50 leaves 15, and with 90
// the loop is empty. The arithmetic is unsigned, so MacroCount must not be below the sum of the
// two blocks or the result wraps to a huge count.
std::size_t ExtendedMacroCodeCount(const Configuration& c) { return MacroCount(c) - kMacroCount - kShortMacroCount; }
const UploadLoop kSection17[] = {{ShortMacroCodeCount, kShortMacroCodeRows}};
const UploadLoop kSection18[] = {{ExtendedMacroCodeCount, kExtendedMacroCodeRows}};

// Section 19. An empty memory ("NONE STORED") is stored empty in both forms.
LinkCommand DtmfMemory(const UploadBuild& b) {
    const std::string& memory = b.config.DTMF[b.index];
    // Blanks in a stored memory are there for the reader only and are taken out before sending.
    // The empty marker becomes an empty string, so memory 3 then goes as "1*210503".
    const std::string digits = memory == kNoneStored ? std::string() : WithoutBlanks(memory);
    LinkCommand command{{Line("1*2105" + PaddedIndex(b.index, 2) + digits)}, {Dtmf("*2105" + PaddedIndex(b.index, 2), digits)}};
    // Memories from 21 up pass through RtcBoardStores, on the serial line only.
    if (b.index > 20) RtcBoardStores(b, command.serial.front());
    // The settling pause is added only when b.complete is set; otherwise the next command follows
    // without it.
    if (b.complete) command.waitAfterMs = b.timing.dtmfMemorySettleMs;
    return command;
}
const UploadRow kDtmfMemoryRows[] = {
    {.name = "DTMF memory", .reads = {UPLOAD_FLAG(DTMFChanged)}, .build = DtmfMemory},
};
const UploadRow kRegenTimingRows[] = {
    {.name = "regenerated tone duration", .reads = {UPLOAD_FLAG1(DTMFDurChanged)}, .build = UPLOAD_VALUE1("*2106", DTMFDur)},
    {.name = "regenerated digit pause", .reads = {UPLOAD_FLAG1(DTMFDelayChanged)}, .build = UPLOAD_VALUE1("*2107", DTMFDelay)},
};
const UploadLoop kSection19[] = {{DTMFMemoryCount, kDtmfMemoryRows}, {nullptr, kRegenTimingRows}};

// Each entry states its section number outright, so the number does not come from the position in
// the array. Sections 13 and 15 are the per-port ones, and their builders use the index for
// per-port values.
const UploadSection kSections[] = {
    {10, UploadScope::Controller, kSection10}, {11, UploadScope::Controller, kSection11},
    {12, UploadScope::Controller, kSection12}, {13, UploadScope::PerPort, kSection13},
    {14, UploadScope::Controller, kSection14}, {15, UploadScope::PerPort, kSection15},
    {16, UploadScope::Controller, kSection16}, {17, UploadScope::Controller, kSection17},
    {18, UploadScope::Controller, kSection18}, {19, UploadScope::Controller, kSection19},
};

}  // namespace

// The span only refers to the constant table above, which lives as long as the program, so callers
// may keep it and have nothing to free.
std::span<const UploadSection> UploadSectionsSchedulerAndMacros() { return kSections; }

}  // namespace qm740
