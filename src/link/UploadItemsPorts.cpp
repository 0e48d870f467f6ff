// Upload sections 20-26: new port unlock and lock codes, regeneration,
// autopatch and options, port settings, logic alarm enables, DVR tables and
// CW IDs.
#include "link/CommandSenders.h"
#include "link/UploadRowHelpers.h"

namespace qm740 {

using namespace upload_rows;

namespace {

// Sections 20 and 21: the new code when one waits, else the one in force.
LinkCommand NewPortUnlock(const UploadBuild& b) {
    const Configuration& c = b.config;
    // In a complete upload the row goes out whether or not a new code waits, so the fallback keeps
    // an empty code from being sent when nothing was entered. Section 20 runs per port, so b.index
    // is the port in both arrays.
    const std::string& code = c.NewPortUnlock[b.index].empty() ? c.CurrentPortUnlock[b.index] : c.NewPortUnlock[b.index];
    return NewPortUnlockCommand(b.index, code);
}
// The result depends on the model at the moment the item is built. Nothing here changes Lock: the
// driver makes the new code current only after the command has been sent.
LinkCommand NewLock(const UploadBuild& b) {
    return NewLockCommand(b.config.NewLock.empty() ? b.config.Lock : b.config.NewLock);
}
// Period Own makes the driver play an unlock, this command and a lock by themselves over the air.
// The access value makes it record the code in the model and the dat file on both links. A
// selective upload skips the row, so a waiting code and its flag stay as they are.
const UploadRow kNewPortUnlockRows[] = {
    {.name = "new port unlock code",
     .reads = {UPLOAD_FLAG(NewPortUnlockChanged)},
     .build = NewPortUnlock,
     .completeOnly = true,
     .period = UploadPeriod::Own,
     .access = UploadAccess::PortUnlock},
};
// Over the air the lock that follows this command is still played with the old lock code, because
// the driver calls MakeCurrent only after SendLock. Access and period belong together here: with
// another period the code would go out inside a shared unlock period.
const UploadRow kNewLockRows[] = {
    {.name = "new lock code",
     .reads = {UPLOAD_FLAG1(NewLockChanged)},
     .build = NewLock,
     .completeOnly = true,
     .period = UploadPeriod::Own,
     .access = UploadAccess::Lock},
};
// Without a count function the row runs once, but the section is PerPort, so it is walked for
// ports 1 to 3 with the port as its index.
const UploadLoop kSection20[] = {{nullptr, kNewPortUnlockRows}};
// The section is controller-wide, so this row runs once, with index 1; NewLock does not use the
// index.
const UploadLoop kSection21[] = {{nullptr, kNewLockRows}};

// Section 22. Rows of the autopatch are sent only with the option.
bool WithAutopatch(const Configuration& c, std::size_t) { return c.HasAP1; }
// The index is a port here although the section is controller-wide: the route digit stays "1" and
// the port follows the command number. For port 2 the cable lines start "1*21042", "1*21172" and
// "1*21182". One flag covers the three values, and the driver clears it only after all of them
// have gone out.
LinkCommand Regenerate(const UploadBuild& b) {
    const Configuration& c = b.config;
    const std::size_t p = b.index;
    const std::string n = Index(b);
    return LinkCommand{
        {Line("1*2104" + n + c.DTMFRegenPrefix[p]), Line("1*2117" + n + c.DTMFPort[p]), Line("1*2118" + n + c.DTMFSpeech[p])},
        {Dtmf("*2104" + n, c.DTMFRegenPrefix[p]), Dtmf("*2117" + n, c.DTMFPort[p]), Dtmf("*2118" + n, c.DTMFSpeech[p])}};
}
// Removes blanks at both ends, but not tabs or other white space. "  55 " has its first digit at 2
// and its last at 3, so the result is 2 characters long, "55". Text of blanks alone gives an empty
// view. The result points into the caller's text and must not outlive it.
std::string_view TrimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
// An empty autodial or toll restriction entry is sent as "0".
LinkCommand NumberEntry(const UploadBuild& b, std::string_view command, const std::string& value) {
    // Both link forms share this part, the command and the index padded to three places; only the
    // cable line has the route digit "1" in front.
    const std::string padded = std::string(command) + PaddedIndex(b.index, 3);
    // The two forms test for emptiness differently. The cable line replaces only a truly empty
    // value with "0", while over the air a value of nothing but blanks becomes "0" too. The
    // trimming serves the test alone: a value with anything else in it is passed on with its
    // blanks.
    return LinkCommand{{Line("1" + padded + (value.empty() ? std::string("0") : value))},
                       {Dtmf(padded, TrimmedBlanks(value).empty() ? std::string_view("0") : std::string_view(value))}};
}
LinkCommand AutoDial(const UploadBuild& b) { return NumberEntry(b, "*2115", b.config.AutoDial[b.index]); }
LinkCommand TollRestrict(const UploadBuild& b) {
    LinkCommand command = NumberEntry(b, "*2056", b.config.TollRestrict[b.index]);
    // The wait is set on the cable line, so it follows each entry on the cable only; a wait on the
    // command itself would be slept by the driver on either link. front() is valid because
    // NumberEntry always builds exactly one line.
    command.serial.front().waitAfterMs = b.timing.tollRestrictSettleMs;
    return command;
}
// Commands whose DTMF form differs from the cable's in more than the route.
#define UPLOAD_VALUE_AS(serialCommand, dtmfCommand, member) \
    [](const UploadBuild& b) { return Simple(b, serialCommand, dtmfCommand, b.config.member); }
const UploadRow kRegenerateRows[] = {
    {.name = "DTMF regenerate", .reads = {UPLOAD_FLAG(DTMFRegenChanged)}, .build = Regenerate},
};
// Without the option these rows are skipped even in a complete upload. Their flags stay set, so a
// change made meanwhile is still pending if HasAP1 becomes true.
const UploadRow kAutopatchPrefixRows[] = {
    {.name = "AP hang-up prefix", .reads = {UPLOAD_FLAG1(APHangUpPrefixChanged)}, .build = UPLOAD_VALUE1("*2052", APHangUpPrefix), .enabled = WithAutopatch},
    {.name = "AP off-hook prefix", .reads = {UPLOAD_FLAG1(APOffHookPrefixChanged)}, .build = UPLOAD_VALUE1("*2053", APOffHookPrefix), .enabled = WithAutopatch},
    {.name = "AP autodial prefix", .reads = {UPLOAD_FLAG1(APAutoDialPrefixChanged)}, .build = UPLOAD_VALUE1("*2054", APAutoDialPrefix), .enabled = WithAutopatch},
    {.name = "AP timer extend prefix", .reads = {UPLOAD_FLAG1(APTimerExtendPrefixChanged)}, .build = UPLOAD_VALUE1("*2055", APTimerExtendPrefix), .enabled = WithAutopatch},
    {.name = "AP answer code", .reads = {UPLOAD_FLAG1(AnswerCodeChanged)}, .build = UPLOAD_VALUE1("*2057", AnswerCode), .enabled = WithAutopatch},
};
// Each entry is an item with its own flag and its own progress step, so a selective upload sends
// just the changed numbers.
const UploadRow kAutoDialRows[] = {
    {.name = "AP autodial", .reads = {UPLOAD_FLAG(AutoDialChanged)}, .build = AutoDial, .enabled = WithAutopatch},
};
const UploadRow kTollRestrictRows[] = {
    {.name = "AP toll restriction", .reads = {UPLOAD_FLAG(TollRestrictChanged)}, .build = TollRestrict, .enabled = WithAutopatch},
};
// Only the ring count and the time-out depend on the autopatch option; the other rows, the patch
// ones included, are sent without it.
const UploadRow kOptionRows[] = {
    {.name = "AP ring count", .reads = {UPLOAD_FLAG1(RingNumberChanged)}, .build = UPLOAD_VALUE1("*1025", RingNumber), .enabled = WithAutopatch},
    {.name = "AP time-out", .reads = {UPLOAD_FLAG1(APTimeOutChanged)}, .build = UPLOAD_VALUE1("*1024", APTimeOut), .enabled = WithAutopatch},
    {.name = "pre-access prefix", .reads = {UPLOAD_FLAG1(PreAccessPrefixChanged)}, .build = UPLOAD_VALUE1("*2108", PreAccessPrefix)},
    {.name = "patch enable", .reads = {UPLOAD_FLAG1(EnablePatchChanged)}, .build = UPLOAD_VALUE1("*2116", EnablePatch)},
    {.name = "patch mute", .reads = {UPLOAD_FLAG1(PatchMuteChanged)}, .build = UPLOAD_VALUE1("270", PatchMute)},
    {.name = "pad test prefix", .reads = {UPLOAD_FLAG1(DTMFTestPrefixChanged)}, .build = UPLOAD_VALUE1("*2093", DTMFTestPrefix)},
    {.name = "pre-program prefix", .reads = {UPLOAD_FLAG1(PreProgramPrefixChanged)}, .build = UPLOAD_VALUE1("*2109", PreProgramPrefix)},
    {.name = "macro subset", .reads = {UPLOAD_FLAG1(MacroSubsetChanged)}, .build = UPLOAD_VALUE1("*4009", MacroSubset)},
    {.name = "macro subset enable", .reads = {UPLOAD_FLAG1(MacroSubsetEnableChanged)}, .build = UPLOAD_VALUE1("280", MacroSubsetEnable)},
    {.name = "DTMF mute digit", .reads = {UPLOAD_FLAG1(DTMFMuteDigitSelectChanged)}, .build = UPLOAD_VALUE1("*2090", DTMFMuteDigitSelect)},
    // Over the air the wind direction and DR1 numbers are the other way round.
    {.name = "wind direction", .reads = {UPLOAD_FLAG1(WindDirectionSelectChanged)}, .build = UPLOAD_VALUE_AS("*2123", "*2124", WindDirectionSelect)},
    {.name = "voice recorder chip", .reads = {UPLOAD_FLAG1(ISDSelectChanged)}, .build = UPLOAD_VALUE1("*7007", ISDSelect)},
    {.name = "DR1 mode", .reads = {UPLOAD_FLAG1(DR1SelectChanged)}, .build = UPLOAD_VALUE_AS("*2124", "*2123", DR1Select)},
    {.name = "voice responses", .reads = {UPLOAD_FLAG1(VoiceResponseChanged)}, .build = UPLOAD_VALUE1("*2135", VoiceResponse)},
};
// Looping over the ports here, rather than making the section PerPort, keeps all three in port 1's
// unlock period and on route "1".
std::size_t RegenerateCount(const Configuration&) { return kPortCount; }
std::size_t AutoDialCount(const Configuration&) { return kAutoDialCount; }
std::size_t TollRestrictCount(const Configuration&) { return kTollRestrictCount; }
// The loops run in this order, each finishing its whole index range before the next starts, so all
// autodial entries go out before the first toll restriction.
const UploadLoop kSection22[] = {{RegenerateCount, kRegenerateRows},  {nullptr, kAutopatchPrefixRows},
                                 {AutoDialCount, kAutoDialRows},      {TollRestrictCount, kTollRestrictRows},
                                 {nullptr, kOptionRows}};

// Section 23. A port switch line carries, after its route digit, the port
// and a two-digit switch number; over the air the port and switch number.
LinkCommand PortSwitch(const UploadBuild& b, bool routedByPort1, std::string_view number, const std::string& value) {
    const std::string p = Index(b);
    // Only the first digit of the cable line depends on this choice; the port itself follows in
    // either case, and the DTMF form has no route digit.
    const std::string route = routedByPort1 ? "1" : p;
    // For port 2 with the value "1", switch "10" routed by port 1 gives the line "12101", while
    // switch "11" routed by its own port gives "22111". Over the air they are "210" and "211",
    // each followed by the value.
    return LinkCommand{{Line(route + p + std::string(number) + value)}, {Dtmf(p + std::string(number), value)}};
}
// The lambda captures nothing, so it converts to the plain function pointer that UploadRow::build
// holds. The route choice and the number must therefore be constants, not local variables.
#define UPLOAD_SWITCH(port1Routes, number, member) \
    [](const UploadBuild& b) { return PortSwitch(b, port1Routes, number, b.config.member[b.index]); }
// Port p's macro of tail message j is P<j>MessageNum(p).
LinkCommand TailMessages(const UploadBuild& b) {
    const Configuration& c = b.config;
    const std::size_t p = b.index;
    // The array starts at 0 and the messages at 1, hence the j - 1 below. For port 2 and message 3
    // the cable line is "2*21103" followed by P3MessageNum[2].
    const std::string* messages[] = {&c.P1MessageNum[p], &c.P2MessageNum[p], &c.P3MessageNum[p]};
    LinkCommand command;
    for (int j = 1; j <= 3; ++j) {
        const std::string n = std::to_string(j);
        command.serial.push_back(Line(b.route + "*2110" + n + *messages[j - 1]));
        command.dtmf.push_back(Dtmf("*2110" + n, *messages[j - 1]));
    }
    return command;
}
// The command numbers differ between the links, *2130 on the cable and *2728 over the air, with 1
// for the low and 2 for the high threshold in both. One flag covers the pair.
LinkCommand Rssi(const UploadBuild& b) {
    const Configuration& c = b.config;
    return LinkCommand{{Line(b.route + "*21301" + c.RSSILow[b.index]), Line(b.route + "*21302" + c.RSSIHigh[b.index])},
                       {Dtmf("*27281", c.RSSILow[b.index]), Dtmf("*27282", c.RSSIHigh[b.index])}};
}
// All rows are walked for one port within that port's unlock period, and the port picks both flag
// and value. With 23 rows, one of them without a step, a port makes 22 steps and the three ports
// 66. A row added or removed changes that total unless its steps are 0.
const UploadRow kPortSettingRows[] = {
    {.name = "kerchunk timer", .reads = {UPLOAD_FLAG(KerchunkTimeChanged)}, .build = UPLOAD_VALUE("*1018", KerchunkTime)},
    {.name = "kerchunk reset timer", .reads = {UPLOAD_FLAG(KerchunkTimeoutChanged)}, .build = UPLOAD_VALUE("*1008", KerchunkTimeout)},
    {.name = "transmitter enable", .reads = {UPLOAD_FLAG(TxEnableChanged)}, .build = UPLOAD_SWITCH(false, "11", TxEnable)},
    {.name = "receiver enable", .reads = {UPLOAD_FLAG(RxEnableChanged)}, .build = UPLOAD_SWITCH(true, "10", RxEnable)},
    {.name = "full duplex", .reads = {UPLOAD_FLAG(FDupChanged)}, .build = UPLOAD_SWITCH(true, "14", FDup)},
    {.name = "PL access", .reads = {UPLOAD_FLAG(PLAccessChanged)}, .build = UPLOAD_SWITCH(true, "12", PLAccess)},
    {.name = "DTMF enable", .reads = {UPLOAD_FLAG(DTMFEnableChanged)}, .build = UPLOAD_SWITCH(false, "16", DTMFEnable)},
    {.name = "DTMF needs PL", .reads = {UPLOAD_FLAG(DTMFNeedPLChanged)}, .build = UPLOAD_SWITCH(false, "17", DTMFNeedPL)},
    {.name = "DTMF covertone", .reads = {UPLOAD_FLAG(DTMFCovertoneChanged)}, .build = UPLOAD_SWITCH(false, "13", DTMFCovertone)},
    {.name = "monitor mix", .reads = {UPLOAD_FLAG(MonMixChanged)}, .build = UPLOAD_SWITCH(false, "19", MonMix)},
    {.name = "kerchunk filter", .reads = {UPLOAD_FLAG(KerchunkChanged)}, .build = UPLOAD_SWITCH(false, "15", Kerchunk)},
    {.name = "speech override", .reads = {UPLOAD_FLAG(SpeechOverrideChanged)}, .build = UPLOAD_SWITCH(false, "20", SpeechOverride)},
    {.name = "speech ID override", .reads = {UPLOAD_FLAG(SpeechIDOverrideChanged)}, .build = UPLOAD_SWITCH(false, "18", SpeechIDOverride)},
    {.name = "courtesy tone by PL", .reads = {UPLOAD_FLAG(CTCSSCTChanged)}, .build = UPLOAD_VALUE("*2088", CTCSSCT)},
    {.name = "PL during ID", .reads = {UPLOAD_FLAG(CTCSSIDChanged)}, .build = UPLOAD_VALUE("*2089", CTCSSID)},
    {.name = "DTMF mute", .reads = {UPLOAD_FLAG(DTMFMuteChanged)}, .build = UPLOAD_SWITCH(false, "21", DTMFMute)},
    {.name = "tail message selection", .reads = {UPLOAD_FLAG(TailMessageNumChanged)}, .build = UPLOAD_VALUE("*2111", TailMessageNum)},
    {.name = "tail messages", .reads = {UPLOAD_FLAG(TailMessagesChanged)}, .build = TailMessages},
    {.name = "tail counter", .reads = {UPLOAD_FLAG(TailCounterChanged)}, .build = UPLOAD_VALUE("*2112", TailCounter)},
    {.name = "PL encode polarity", .reads = {UPLOAD_FLAG(PLEncodePolarityChanged)}, .build = UPLOAD_VALUE("*1021", PLEncodePolarity)},
    {.name = "COS/PL close", .reads = {UPLOAD_FLAG(COSCloseChanged)}, .build = UPLOAD_SWITCH(false, "22", COSClose)},
    // ID start and RSSI thresholds make one step together.
    {.name = "ID start", .reads = {UPLOAD_FLAG(IDStartSelectChanged)}, .build = UPLOAD_VALUE("*2121", IDStartSelect), .steps = 0},
    {.name = "RSSI thresholds", .reads = {UPLOAD_FLAG(RSSIChanged)}, .build = Rssi},
};
#undef UPLOAD_SWITCH
const UploadLoop kSection23[] = {{nullptr, kPortSettingRows}};

// Section 24.
LinkCommand AlarmEnable(const UploadBuild& b) {
    const std::string& value = b.config.Alarm[b.index];
    // The alarm number sits before the 91 on the cable and after the 19 over the air. Alarm 3 with
    // the value "1" is the line "13911", or "193" followed by the value.
    return LinkCommand{{Line("1" + Index(b) + "91" + value)}, {Dtmf("19" + Index(b), value)}};
}
const UploadRow kAlarmEnableRows[] = {
    {.name = "logic alarm enable", .reads = {UPLOAD_FLAG(AlarmChanged)}, .build = AlarmEnable},
};
// The last row has neither flags nor a command and is there only for its step. With the first row
// making none, this table adds two steps.
const UploadRow kSwitchRows[] = {
    {.name = "speech after terminator", .reads = {UPLOAD_FLAG1(AllowTerminatorSpeechChanged)}, .build = UPLOAD_VALUE1("*2091", AllowTerminatorSpeech), .steps = 0},
    {.name = "transmit timer units", .reads = {UPLOAD_FLAG1(TxKeySelectChanged)}, .build = UPLOAD_VALUE1("*2125", TxKeySelect)},
    {.name = "logic alarm switches"},
};
std::size_t LogicAlarmCount(const Configuration&) { return kLogicAlarmCount; }
const UploadLoop kSection24[] = {{LogicAlarmCount, kAlarmEnableRows}, {nullptr, kSwitchRows}};

// Section 25. The DVR tables have no flags and no DTMF form: a complete
// upload over the cable sends them whole when DVR writing is on.
std::size_t DvrSecondsCount(const Configuration& c) { return c.DVRWriteEnabled ? DVRRowCount(c) : 0; }
// A count of 0 leaves out the loop's items together with their steps, so with DVR writing off the
// whole section adds nothing to the progress.
std::size_t DvrTrackCount(const Configuration& c) { return c.DVRWriteEnabled ? kDVRTrackCount : 0; }
std::size_t DvrStepCount(const Configuration& c) { return c.DVRWriteEnabled ? 1 : 0; }
// With no flags named there is nothing for the driver to clear. The index is not padded here, so
// the star marks where it ends: row 12 with the value "30" is "1*909112*30".
const UploadRow kDvrSecondsRows[] = {
    {.name = "DVR seconds",
     .build = [](const UploadBuild& b) { return LinkCommand{{Line("1*9091" + Index(b) + "*" + b.config.DVRSeconds[b.index])}}; },
     .steps = 0,
     .completeOnly = true},
};
// The index is padded to two places, so the value can follow it without a separator.
const UploadRow kDvrTrackRows[] = {
    {.name = "DVR track",
     .build = [](const UploadBuild& b) { return LinkCommand{{Line("1*9092" + PaddedIndex(b.index, 2) + b.config.DVRTracks[b.index])}}; },
     .steps = 0,
     .completeOnly = true},
};
const UploadRow kDvrRowsUsedRows[] = {
    {.name = "DVR rows used",
     .build = [](const UploadBuild& b) { return LinkCommand{{Line("1*9093" + PaddedIndex(b.index, 2) + b.config.DVRRowsUsed[b.index])}}; },
     .steps = 0,
     .completeOnly = true},
};
// This row sends nothing and makes one step. It is used twice in the section, so the tables count
// two steps however many lines they take.
const UploadRow kDvrStepRows[] = {{.name = "DVR tables"}};
// The first step comes after all the seconds, the second after both track tables. The tracks and
// their used rows are separate loops, so every track line goes out before the first line of used
// rows.
const UploadLoop kSection25[] = {{DvrSecondsCount, kDvrSecondsRows},
                                 {DvrStepCount, kDvrStepRows},
                                 {DvrTrackCount, kDvrTrackRows},
                                 {DvrTrackCount, kDvrRowsUsedRows},
                                 {DvrStepCount, kDvrStepRows}};

// Section 26.
const UploadRow kCwIdRows[] = {
    {.name = "CW ID 1", .reads = {UPLOAD_FLAG(CWID1Changed)}, .build = [](const UploadBuild& b) { return Simple(b, "*8002", "*8002", CwTextToCodes(b.config.CWID1[b.index])); }},
    {.name = "CW ID 2", .reads = {UPLOAD_FLAG(CWID2Changed)}, .build = [](const UploadBuild& b) { return Simple(b, "*8003", "*8003", CwTextToCodes(b.config.CWID2[b.index])); }},
};
// The index of both rows is the port. The text is turned into codes only when the item is built,
// so the model keeps it as text.
const UploadLoop kSection26[] = {{nullptr, kCwIdRows}};

// The scope decides the route digit and whose unlock period a section uses. The new access codes
// go first and become current as they are sent, so the sections after them work with the codes the
// controller then holds.
const UploadSection kSections[] = {
    {20, UploadScope::PerPort, kSection20},    {21, UploadScope::Controller, kSection21},
    {22, UploadScope::Controller, kSection22}, {23, UploadScope::PerPort, kSection23},
    {24, UploadScope::Controller, kSection24}, {25, UploadScope::Controller, kSection25},
    {26, UploadScope::PerPort, kSection26},
};

}  // namespace

std::span<const UploadSection> UploadSectionsCodesAndPorts() { return kSections; }

// Joins the three parts into one table on the first call; later calls return the same one. Only
// the section entries are copied: their loops and rows still refer to the static arrays of each
// part.
std::span<const UploadSection> UploadSections() {
    static const std::vector<UploadSection> all = [] {
        std::vector<UploadSection> sections;
        // The order of this list is the order of the upload, sections 1-9, 10-19 and 20-26; the
        // section numbers are not used for sorting.
        for (auto part : {UploadSectionsTimersAndTones(), UploadSectionsSchedulerAndMacros(), UploadSectionsCodesAndPorts()})
            sections.insert(sections.end(), part.begin(), part.end());
        return sections;
    }();
    // The span stays valid for callers because the vector is static and is not changed once built.
    return all;
}

}  // namespace qm740
