// The port timers, tail messages, aux audio and general timers, fan and
// linking settings and the logic alarms. Their keys live in three sections of
// the dat file: [Timers], [PortSwitches] (tail messages, alarm enables) and
// [Alarms] (general timers, alarm macros).

#include <cstdint>
#include <string>
#include <string_view>

#include "model/DatKeys.h"
#include "model/DatSections.h"
#include "model/LeadingNumber.h"
#include "model/sections/DatNumberText.h"
#include "tables/TimerTables.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

constexpr std::string_view kTimers = "Timers";
constexpr std::string_view kPortSwitches = "PortSwitches";
constexpr std::string_view kAlarms = "Alarms";

constexpr std::string_view kMacroDefault = "90";
constexpr std::string_view kPendingIdDefault = "10";

// The pending ID speech timer's default names its own reason.
constexpr LogForm kPendingIdSpeechForm{"Value received was '", "Defaulted to value of Pending ID Timer (in SECONDS) = "};
// The aux audio timers' entry opens a quote it never closes; the log has
// always read so.
constexpr LogForm kAuxTimerForm{"Value received was '", "Defaulted to '"};

auto NumberIn(std::int16_t minimum, std::int16_t maximum) {
    return [minimum, maximum](const std::string& value) { return IsInvalidNumber(value, minimum, maximum); };
}

int CheckFlag(const std::string& value) { return IsInvalidFlag(value); }

std::string Numbered(std::string_view text, std::size_t n) { return std::string(text) + std::to_string(n); }

// The time-out timer is only checked when its leading number is below the
// lowest time-out; 0 (off, and any text without a number) and everything
// from 15 up are kept as they are.
int CheckTimeOut(const std::string& value) {
    const double reading = LeadingNumber(value);
    if (reading == 0 || reading >= 15) return kValid;
    return IsInvalidNumber(value, 15, 32767);
}

// The speech timer's default is the pending ID interval in seconds. "NONE"
// passes the interval's own check but gives no number to multiply, so the
// interval's own default stands in for it rather than leaving the speech
// timer without a value.
std::string PendingIdSeconds(std::string_view pendingIdMinutes) {
    const std::string_view minutes = IsDigitsOnly(pendingIdMinutes) ? pendingIdMinutes : kPendingIdDefault;
    return std::to_string(static_cast<long long>(LeadingNumber(minutes)) * 60);
}

void LoadPortTimers(DatLoad& load, std::size_t port) {
    Configuration& c = load.config;
    const std::string timersPrefix = Numbered("Timers: Port ", port);
    const std::string switchesPrefix = Numbered("Port Switches: Port ", port);

    auto timer = [&](PortTexts& item, std::string_view name, auto check, std::string_view defaultValue,
                     std::string_view label) {
        return LoadField(load, item[port], kTimers, DatKeyName(name, port), check, defaultValue,
                         timersPrefix + std::string(label), kReceivedWas, c.TimersModified);
    };

    timer(c.HangTime1, "HangTime1", NumberIn(0, 255), "50", ": Hang Timer 1");
    timer(c.HangTime2, "HangTime2", NumberIn(0, 255), "50", ": Hang Timer 2");
    timer(c.HangTime3, "HangTime3", NumberIn(0, 255), "50", ": Hang Timer 3");
    timer(c.TimeOut, "TimeOut", CheckTimeOut, "180", ": Timeout Timer");
    timer(c.TOTReset, "TOTReset", NumberIn(0, 4), "0", ": TOT Reset Point");
    timer(c.TOTResetTimer, "TOTResetTimer", NumberIn(10, 200), "10", ": TOT Reset Timer");
    timer(c.IIDTime, "IIDTime", NumberIn(0, 255), "10", ": Initial ID Timer");
    timer(c.PIDTime, "PIDTime", NumberIn(0, 255), kPendingIdDefault, ": Pending ID Timer");
    timer(c.InActiveTime, "InActiveTime", NumberIn(0, 255), "20", ": Inactivity Timer");
    timer(c.InActivityMacro, "InActivityMacro", NumberIn(1, 105), kMacroDefault, ": Inactivity Timer Macro");
    c.InActivityMacro[port] = TwoDigitNumberText(c.InActivityMacro[port]);
    timer(c.DTMFTime, "DTMFTime", NumberIn(0, 99), "7", ": DTMF Mute Timer");
    timer(c.CTCSSTime, "CTCSSTime", NumberIn(0, 255), "50", ": Encode Timer");
    timer(c.KerchunkTime, "KerchunkTime", NumberIn(0, 32000), "1000", ": Kerchunk Timer");
    timer(c.KerchunkTimeout, "KerchunkTimeout", NumberIn(0, 255), "60", ": Kerchunk Timeout");

    // PIDTime of this port is in the model by now.
    const std::string pendingId = c.PIDTime[port];
    LoadField(
        load, c.IDSpeakTime[port], kTimers, DatKeyName("IDSpeakTime", port),
        [&pendingId](const std::string& value) { return ValidateTimerValue(value, pendingId); },
        PendingIdSeconds(pendingId), timersPrefix + ": Pending ID Speech Timer", kPendingIdSpeechForm,
        c.TimersModified);

    timer(c.AnnounceTime, "AnnounceTime", NumberIn(0, 3600), "0", ": TailMessage Timer");

    LoadField(
        load, c.TailMessageNum[port], kPortSwitches, DatKeyName("TailMessageNum", port),
        [](const std::string& value) { return TimerPortChoiceIndex(value) < 0 ? kInvalid : kValid; }, "0",
        switchesPrefix + ": Tail Message: Msg Nbr", kReceivedIs, c.PortSwitchesModified);
    LoadField(load, c.TailCounter[port], kPortSwitches, DatKeyName("TailCounter", port), NumberIn(0, 254), "0",
              switchesPrefix + ": Tail Message: Tail Counter:", kReceivedIs, c.PortSwitchesModified);
}

// The macros that play tail message 1-3 of a port. The message number leads
// the entry's prefix and the port follows as "Msg Nbr"; the log has always
// read so.
void LoadTailMessageMacros(DatLoad& load, std::size_t port) {
    Configuration& c = load.config;
    struct TailMacro {
        std::string_view name;
        PortTexts& item;
        std::string_view prefix;
    };
    const TailMacro macros[] = {{"P1MessageNum", c.P1MessageNum, "Port Switches: Port 1:"},
                                {"P2MessageNum", c.P2MessageNum, "Port Switches: Port 2:"},
                                {"P3MessageNum", c.P3MessageNum, "Port Switches: Port 3:"}};
    for (const TailMacro& macro : macros) {
        std::string& item = macro.item[port];
        const std::string label =
            std::string(macro.prefix) + " Tail Message: Msg Nbr: " + std::to_string(port) + ": Macro To Use";
        if (LoadField(load, item, kPortSwitches, DatKeyName(macro.name, port), NumberIn(1, 105), kMacroDefault, label,
                      kReceivedIs, c.PortSwitchesModified))
            item = TwoDigitNumberText(item);
    }
}

void LoadControllerTimers(DatLoad& load) {
    Configuration& c = load.config;

    for (std::size_t n = 1; n <= kPortCount; ++n) {
        std::string& item = c.AuxTime[n];
        if (LoadField(load, item, kTimers, DatKeyName("AuxTime", n), NumberIn(0, 32767), "50",
                      Numbered("Timers: public: Aux Audio Timers ", n), kAuxTimerForm, c.TimersModified))
            item = PlainNumberText(item);
    }

    for (std::size_t n = 1; n <= kGeneralTimerCount; ++n) {
        LoadField(load, c.GeneralTimer[n], kAlarms, DatKeyName("GeneralTimer", n), NumberIn(0, 32767), "0",
                  Numbered("Timers: public: General Timers: Timer ", n), kReceivedWas, c.TimersModified);
        LoadField(load, c.GeneralTimerMacro[n], kAlarms, DatKeyName("GeneralTimerMacro", n), NumberIn(1, 105),
                  kMacroDefault, Numbered("Timers: public: General Timers ", n) + ": Macro To Use", kReceivedWas,
                  c.TimersModified);
        c.GeneralTimerMacro[n] = TwoDigitNumberText(c.GeneralTimerMacro[n]);
    }

    LoadField(load, c.FanTime, kTimers, "FanTime", NumberIn(0, 255), "1", "Timers: public: Fan", kReceivedWas,
              c.TimersModified);
    LoadField(load, c.FanSelect, kTimers, "FanSelect", CheckFlag, "0", "Timers: public: Fan: All Xmt Activity",
              kReceivedWas, c.TimersModified);
    LoadField(load, c.XmtDelay, kTimers, "XmtDelay", NumberIn(0, 32767), "1000",
              "Timers: public: Speech/CW Delay Before Transmit", kReceivedWas, c.TimersModified);
    LoadField(load, c.TimeoutLink, kTimers, "TimeoutLink", CheckFlag, "0",
              "Timers: public: Timeout Timer Control: Enable Linking Control", kReceivedWas, c.TimersModified);
}

// An alarm macro of "0" means none chosen; it is taken as the default macro
// without a word in the log.
void LoadAlarmMacro(DatLoad& load, std::string& item, const std::string& key, const std::string& label) {
    item = load.Read(kAlarms, key);
    if (item == "0") item = std::string(kMacroDefault);
    CheckStored(load, item, key, NumberIn(1, 105), kMacroDefault, label, kReceivedWas, load.config.AlarmsModified);
    item = TwoDigitNumberText(item);
}

void LoadLogicAlarms(DatLoad& load) {
    Configuration& c = load.config;
    for (std::size_t n = 1; n <= kLogicAlarmCount; ++n) {
        const std::string alarmLabel = Numbered("LgcAlrms/RBase/AuxAudio: Logic Alarm Setup: Alarm Number ", n);
        LoadAlarmMacro(load, c.AlarmLowMacroNum[n], DatKeyName("AlarmLowMacroNum", n),
                       alarmLabel + " Low-to-High Macro To Use");
        LoadAlarmMacro(load, c.AlarmHighMacroNum[n], DatKeyName("AlarmHighMacroNum", n),
                       alarmLabel + " Alarm High-to-Low Macro");
        LoadField(load, c.Alarm[n], kPortSwitches, DatKeyName("Alarm", n), CheckFlag, "1",
                  "LgcAlrms/RBase/AuxAudio: Logic Alarm Setup", kReceivedIs, c.AlarmsModified);
    }
}

}  // namespace

void LoadTimerSections(DatLoad& load) {
    for (std::size_t port = 1; port <= kPortCount; ++port) LoadPortTimers(load, port);
    for (std::size_t port = 1; port <= kPortCount; ++port) LoadTailMessageMacros(load, port);
    LoadControllerTimers(load);
    LoadLogicAlarms(load);
}

}  // namespace qm740
