// Upload sections 1-9: remote base memories, the new terminator, timers,
// courtesy tones, macros 41-105 and the voice and CW settings.
#include "link/CommandSenders.h"
#include "link/UploadRowHelpers.h"

namespace qm740 {

using namespace upload_rows;

namespace {

// Section 1. A memory with any field unset sends nothing, yet counts as sent.
LinkCommand RemoteMemory(const UploadBuild& b) {
    const Configuration& c = b.config;
    const std::size_t i = b.index;
    LinkCommand command;
    // This is set ahead of the early return on purpose of order: a memory with an unset field
    // returns no lines, yet still carries the settling pause when b.complete is set.
    if (b.complete) command.waitAfterMs = b.timing.remoteMemorySettleMs;
    if (c.FreqString[i] == "NONE" || c.CTCSS[i] == "NONE" || c.CTCSSMode[i] == "NONE" || c.RadioMode[i] == "NONE")
        return command;
    // Only the last line names the memory; the three before it carry the frequency, the tone with
    // its mode, and the radio mode. The *2086 line must therefore stay last, after all the values
    // have gone out.
    command.serial = {Line("1**2221" + c.FreqString[i]), Line("1**2222" + c.CTCSS[i] + c.CTCSSMode[i]),
                      Line("1**2223" + c.RadioMode[i]), Line("1*2086" + Index(b))};
    // The extra wait follows the *2086 line, so the next memory's values are not sent straight
    // after it.
    command.serial.back().waitAfterMs = b.timing.remoteMemorySelectMs;
    // From memory 11 on, all four lines go through RtcBoardStores, not just the one that names the
    // memory. Memory 10 is still sent without it.
    if (i > 10)
        for (SerialLine& line : command.serial) RtcBoardStores(b, line);
    const std::string& prefix = c.RemoteBasePrefix;
    // Over the air the first three commands start with the user's remote base prefix and the
    // digits 1 to 3 instead of "**222". With prefix "55" the frequency goes after "551". The *2086
    // command does not use the prefix.
    command.dtmf = {Dtmf(prefix + "1", c.FreqString[i]), Dtmf(prefix + "2", c.CTCSS[i] + c.CTCSSMode[i]),
                    Dtmf(prefix + "3", c.RadioMode[i]), Dtmf("*2086", Index(b))};
    return command;
}

const UploadRow kRemoteMemoryRows[] = {
    {.name = "remote base memory", .reads = {UPLOAD_FLAG(RemoteMemoryChanged)}, .build = RemoteMemory},
};
// This row has a name but neither flags nor a builder, so code that walks the rows must cope with
// both being absent. It sits in a loop of its own and so comes once, after the memories.
const UploadRow kAfterRemoteMemoryRows[] = {{.name = "remote base memories"}};
const UploadLoop kSection1[] = {{RemoteMemoryCount, kRemoteMemoryRows}, {nullptr, kAfterRemoteMemoryRows}};

// Section 2. The controller wants three bare CRs and a pause first.
LinkCommand NewTerminator(const UploadBuild& b) {
    const Configuration& c = b.config;
    // With no new terminator entered, the current one is sent again, so the command never goes out
    // with an empty value.
    LinkCommand command = NewTerminatorCommand(c.NewTerminator.empty() ? c.Terminator : c.NewTerminator);
    // The pause has to be set before the bare lines are inserted. At this point front() is still
    // the terminator command; afterwards it would be the first bare line, and the pause would come
    // too early.
    command.serial.front().waitBeforeMs = b.timing.newTerminatorLeadMs;
    // An empty line has no answer to compare, so its reply check is switched off.
    const SerialLine bare{"", ReplyCheck::None};
    command.serial.insert(command.serial.begin(), {bare, bare, bare});
    return command;
}

const UploadRow kNewTerminatorRows[] = {
    {.name = "new terminator",
     .reads = {UPLOAD_FLAG1(NewTerminatorChanged)},
     .build = NewTerminator,
     .completeOnly = true,
     .period = UploadPeriod::Own,
     .access = UploadAccess::Terminator},
};
const UploadLoop kSection2[] = {{nullptr, kNewTerminatorRows}};

// Section 3. The three hang timers make one step.
const UploadRow kPortTimerRows[] = {
    {.name = "hang timer 1", .reads = {UPLOAD_FLAG(HangTime1Changed)}, .build = UPLOAD_VALUE("*10001", HangTime1), .steps = 0},
    {.name = "hang timer 2", .reads = {UPLOAD_FLAG(HangTime2Changed)}, .build = UPLOAD_VALUE("*10002", HangTime2), .steps = 0},
    {.name = "hang timer 3", .reads = {UPLOAD_FLAG(HangTime3Changed)}, .build = UPLOAD_VALUE("*10003", HangTime3)},
    {.name = "time-out", .reads = {UPLOAD_FLAG(TimeOutChanged)}, .build = UPLOAD_VALUE("*1001", TimeOut)},
    {.name = "time-out reset point", .reads = {UPLOAD_FLAG(TOTResetChanged)}, .build = UPLOAD_VALUE("*2122", TOTReset)},
    {.name = "time-out reset timer", .reads = {UPLOAD_FLAG(TOTResetTimerChanged)}, .build = UPLOAD_VALUE("*1009", TOTResetTimer)},
    {.name = "initial ID timer", .reads = {UPLOAD_FLAG(IIDTimeChanged)}, .build = UPLOAD_VALUE("*1002", IIDTime)},
    {.name = "pending ID timer", .reads = {UPLOAD_FLAG(PIDTimeChanged)}, .build = UPLOAD_VALUE("*1003", PIDTime)},
    {.name = "inactivity timer", .reads = {UPLOAD_FLAG(InActiveTimeChanged)}, .build = UPLOAD_VALUE("*1005", InActiveTime)},
    {.name = "inactivity macro", .reads = {UPLOAD_FLAG(InActivityMacroChanged)}, .build = UPLOAD_VALUE("*2114", InActivityMacro)},
    {.name = "DTMF mute timer", .reads = {UPLOAD_FLAG(DTMFTimeChanged)}, .build = UPLOAD_VALUE("*1006", DTMFTime)},
    {.name = "CTCSS timer", .reads = {UPLOAD_FLAG(CTCSSTimeChanged)}, .build = UPLOAD_VALUE("*1007", CTCSSTime)},
    {.name = "ID speech timer", .reads = {UPLOAD_FLAG(IDSpeakTimeChanged)}, .build = UPLOAD_VALUE("*1019", IDSpeakTime)},
    {.name = "tail message timer", .reads = {UPLOAD_FLAG(AnnounceTimeChanged)}, .build = UPLOAD_VALUE("*1020", AnnounceTime)},
};
// The rows read arrays by index although the loop has no counter: the section's per-port scope
// stands in for an item loop.
const UploadLoop kSection3[] = {{nullptr, kPortTimerRows}};

// Section 4. Aux timer i is timer number i + 2; each in an unlock period of
// its own.
LinkCommand AuxTimer(const UploadBuild& b) {
    // Index 1 gives timer 3 and so "*1013"; index 3 gives timer 5 and "*1015". The number is not
    // padded, so the command keeps its length only while index + 2 is a single digit.
    const std::string timer = std::to_string(b.index + 2);
    return Simple(b, "*101" + timer, "*101" + timer, b.config.AuxTime[b.index]);
}
const UploadRow kAuxTimerRows[] = {
    {.name = "aux timer", .reads = {UPLOAD_FLAG(AuxTimeChanged)}, .build = AuxTimer, .period = UploadPeriod::LockAfter},
};
// This count matches timers 3 to 5, and AuxTime must have entries for indexes 1 to 3.
std::size_t AuxTimerCount(const Configuration&) { return 3; }
const UploadLoop kSection4[] = {{AuxTimerCount, kAuxTimerRows}};

// Section 5.
LinkCommand GeneralTimer(const UploadBuild& b) {
    const Configuration& c = b.config;
    const std::string i = Index(b);
    // A timer's duration and its macro share one flag, so both are sent when either changes. The
    // same index goes into the two commands, which ties the macro to its timer.
    return LinkCommand{{Line("1*1017" + i + c.GeneralTimer[b.index]), Line("1*2092" + i + c.GeneralTimerMacro[b.index])},
                       {Dtmf("*1017" + i, c.GeneralTimer[b.index]), Dtmf("*2092" + i, c.GeneralTimerMacro[b.index])}};
}
const UploadRow kGeneralTimerRows[] = {
    {.name = "general timer", .reads = {UPLOAD_FLAG(GeneralTimerChanged)}, .build = GeneralTimer},
};
const UploadRow kControllerTimerRows[] = {
    {.name = "fan timer", .reads = {UPLOAD_FLAG1(FanTimeChanged)}, .build = UPLOAD_VALUE1("*1004", FanTime)},
    {.name = "fan on all transmitters", .reads = {UPLOAD_FLAG1(FanSelectChanged)}, .build = UPLOAD_VALUE1("*2119", FanSelect)},
    {.name = "transmit delay", .reads = {UPLOAD_FLAG1(XmtDelayChanged)}, .build = UPLOAD_VALUE1("*1022", XmtDelay)},
    {.name = "timeout link", .reads = {UPLOAD_FLAG1(TimeoutLinkChanged)}, .build = UPLOAD_VALUE1("*2051", TimeoutLink)},
};
std::size_t GeneralTimerCount(const Configuration&) { return kGeneralTimerCount; }
const UploadLoop kSection5[] = {{GeneralTimerCount, kGeneralTimerRows}, {nullptr, kControllerTimerRows}};

// Section 6. Segment k of courtesy tone ct; the controller settles after each.
template <int Segment>
LinkCommand CourtesySegment(const UploadBuild& b) {
    const Configuration& c = b.config;
    const std::size_t ct = b.index;
    // The last branch of each of these choices takes whatever is not 1 to 3, so the template may
    // only be used with segments 1 to 4.
    const auto& delay = Segment == 1 ? c.P1Delay1 : Segment == 2 ? c.P1Delay2 : Segment == 3 ? c.P1Delay3 : c.P1Delay4;
    const auto& duration = Segment == 1 ? c.P1Dur1 : Segment == 2 ? c.P1Dur2 : Segment == 3 ? c.P1Dur3 : c.P1Dur4;
    // Segment k owns tones 2k - 1 and 2k, so segment 3 takes P1Tone5 here and P1Tone6 below.
    const auto& first = Segment == 1 ? c.P1Tone1 : Segment == 2 ? c.P1Tone3 : Segment == 3 ? c.P1Tone5 : c.P1Tone7;
    const auto& second = Segment == 1 ? c.P1Tone2 : Segment == 2 ? c.P1Tone4 : Segment == 3 ? c.P1Tone6 : c.P1Tone8;
    // The segment digit comes before the two-digit tone number: segment 2 of courtesy tone 7 is
    // "*3207".
    const std::string command = "*3" + std::to_string(Segment) + PaddedIndex(ct, 2);
    // Each of the four fields is closed by "*", the last one too. Delay 10, duration 20 and tones
    // 30 and 40 give "10*20*30*40*".
    const std::string fields = delay[ct] + "*" + duration[ct] + "*" + first[ct] + "*" + second[ct] + "*";
    LinkCommand result = Simple(b, command, command, fields);
    result.waitAfterMs = b.timing.courtesySegmentSettleMs;
    return result;
}
// Each segment has a flag of its own, so a change to one does not resend the other three of the
// same courtesy tone.
const UploadRow kCourtesyRows[] = {
    {.name = "courtesy tone segment 1", .reads = {UPLOAD_FLAG(CTSegment1Changed)}, .build = CourtesySegment<1>},
    {.name = "courtesy tone segment 2", .reads = {UPLOAD_FLAG(CTSegment2Changed)}, .build = CourtesySegment<2>},
    {.name = "courtesy tone segment 3", .reads = {UPLOAD_FLAG(CTSegment3Changed)}, .build = CourtesySegment<3>},
    {.name = "courtesy tone segment 4", .reads = {UPLOAD_FLAG(CTSegment4Changed)}, .build = CourtesySegment<4>},
};
std::size_t CourtesyToneCount(const Configuration&) { return kCourtesyToneCount; }
const UploadLoop kSection6[] = {{CourtesyToneCount, kCourtesyRows}};

// Sections 7 and 8. Macros 41-105 are stored with one "*" after the
// functions (macros 1-40 take two) and erased by number.
LinkCommand HighMacro(const std::string& functions, std::size_t number) {
    // The number passed in is the real macro number, not the index within a block. Erasing macro
    // 41 gives "1*4003041" on the cable and "*400341" over the air.
    if (functions == kNoneStored) {
        return LinkCommand{{Line("1*4003" + PaddedIndex(number, 3))}, {Dtmf("*4003" + PaddedIndex(number, 2))}};
    }
    const std::string stars = BlanksToStars(functions);
    // With functions that become "12*34", macro 41 goes as "1*400241*12*34*". The DTMF form has no
    // "*" between number and functions and leaves the command's termination at its default, unlike
    // the store for macros 1-40.
    return LinkCommand{{Line("1*4002" + std::to_string(number) + "*" + stars + "*")},
                       {Dtmf("*4002" + PaddedIndex(number, 2), stars)}};
}
// The offsets turn an index counted from 1 into the macro number: 1 to 50 become 41 to 90 here,
// and the extended block starts at 91.
LinkCommand ShortMacro(const UploadBuild& b) { return HighMacro(b.config.ShortMacro[b.index], b.index + 40); }
LinkCommand ExtendedMacro(const UploadBuild& b) { return HighMacro(b.config.ExtendedMacro[b.index], b.index + 90); }
const UploadRow kShortMacroRows[] = {
    {.name = "macro 41-90", .reads = {UPLOAD_FLAG(ShortMacroChanged)}, .build = ShortMacro},
};
const UploadRow kExtendedMacroRows[] = {
    {.name = "macro 91-105", .reads = {UPLOAD_FLAG(ExtendedMacroChanged)}, .build = ExtendedMacro},
};
std::size_t ShortMacroCount(const Configuration&) { return kShortMacroCount; }
// The extended block is what the configuration has beyond macro 90, so 105 macros give 15 and 90
// give none. MacroCount must not be smaller than the two fixed blocks, because the unsigned result
// would wrap.
std::size_t ExtendedMacroCount(const Configuration& c) { return MacroCount(c) - kMacroCount - kShortMacroCount; }
const UploadLoop kSection7[] = {{ShortMacroCount, kShortMacroRows}};
const UploadLoop kSection8[] = {{ExtendedMacroCount, kExtendedMacroRows}};

// Section 9.
#define UPLOAD_VOICE(command, member) \
    [](const UploadBuild& b) { return Simple(b, command, command, VoiceTextToCodes(b.config.member[b.index])); }
LinkCommand CwTones(const UploadBuild& b) {
    const Configuration& c = b.config;
    // Both tones are padded to four digits so that they can be joined without a separator: "800"
    // and "1200" go as "08001200".
    std::string tones = PaddedNumber(c.CWTone1[b.index], 4);
    const std::string second = PaddedNumber(c.CWTone2[b.index], 4);
    // A second tone of zero is left out altogether, so "800" with "0" goes as "0800" alone.
    if (second != "0000") tones += second;
    return Simple(b, "*8001", "*8001", tones);
}
// The ID number sets the fifth character of the command and the kind sets the last: voice ID 2 is
// "*80051" and pending ID 2 is "*80052". The texts are translated to codes as the command is
// built. The two CW tones travel in one command, so that row reads both flags.
const UploadRow kVoiceCwRows[] = {
    {.name = "voice ID 1", .reads = {UPLOAD_FLAG(VoiceID1Changed)}, .build = UPLOAD_VOICE("*80041", VoiceID1)},
    {.name = "voice ID 2", .reads = {UPLOAD_FLAG(VoiceID2Changed)}, .build = UPLOAD_VOICE("*80051", VoiceID2)},
    {.name = "voice ID 3", .reads = {UPLOAD_FLAG(VoiceID3Changed)}, .build = UPLOAD_VOICE("*80061", VoiceID3)},
    {.name = "pending ID 1", .reads = {UPLOAD_FLAG(PendingID1Changed)}, .build = UPLOAD_VOICE("*80042", PendingID1)},
    {.name = "pending ID 2", .reads = {UPLOAD_FLAG(PendingID2Changed)}, .build = UPLOAD_VOICE("*80052", PendingID2)},
    {.name = "pending ID 3", .reads = {UPLOAD_FLAG(PendingID3Changed)}, .build = UPLOAD_VOICE("*80062", PendingID3)},
    {.name = "CW speed", .reads = {UPLOAD_FLAG(CWSpeedChanged)}, .build = UPLOAD_VALUE("*8000", CWSpeed)},
    {.name = "CW tones", .reads = {UPLOAD_FLAG(CWTone1Changed), UPLOAD_FLAG(CWTone2Changed)}, .build = CwTones},
};
#undef UPLOAD_VOICE
const UploadLoop kSection9[] = {{nullptr, kVoiceCwRows}};

// Sections 3 and 9 are per port; the others are sent for the controller as a whole. A builder in a
// per-port section gets its port through the index, so a change of scope here changes what that
// index means.
const UploadSection kSections[] = {
    {1, UploadScope::Controller, kSection1}, {2, UploadScope::Controller, kSection2},
    {3, UploadScope::PerPort, kSection3},    {4, UploadScope::Controller, kSection4},
    {5, UploadScope::Controller, kSection5}, {6, UploadScope::Controller, kSection6},
    {7, UploadScope::Controller, kSection7}, {8, UploadScope::Controller, kSection8},
    {9, UploadScope::PerPort, kSection9},
};

}  // namespace

// The returned span points into the constant table above and owns nothing; the table stays valid
// for the life of the program.
std::span<const UploadSection> UploadSectionsTimersAndTones() { return kSections; }

}  // namespace qm740
