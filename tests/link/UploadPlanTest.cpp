// The upload's item table laid out for a configuration: how many lines and
// steps each option combination makes, and the exact line and DTMF keys of
// the items whose form is easy to get wrong.
#include <gtest/gtest.h>

#include "link/CommandSenders.h"
#include "link/TextCodes.h"
#include "link/UploadPlan.h"
#include "support/FakePlatform.h"
#include "support/UploadSupport.h"

namespace qm740 {
namespace {

using testing::TempFolder;
using testing::UploadConfiguration;

// One option combination and the totals its upload plan must give. The cases fill it by position,
// so a field added or moved here shifts the values of each case in the table below.
struct PlanCountCase {
    const char* name;
    // With complete false the plan takes only items flagged as changed, and these cases flag none.
    // That is why both selective cases expect 0 lines.
    bool rtc, eeprom, ap1, dvr, complete;
    const char* isd;
    int lines, steps;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of a dump of its bytes.
void PrintTo(const PlanCountCase& c, std::ostream* os) { *os << c.name; }

class UploadCountTest : public ::testing::TestWithParam<PlanCountCase> {};

TEST_P(UploadCountTest, LinesAndStepsFollowFromTheTable) {
    const PlanCountCase& c = GetParam();
    TempFolder folder;
    Configuration config = UploadConfiguration(folder.File("u.dat"), c.rtc, c.eeprom, c.ap1);
    // DVR writing and the ISD choice are set on the finished configuration, since
    // UploadConfiguration is given only the RTC, EEPROM and AP1 options. Both must be set before
    // PlanUpload runs.
    config.DVRWriteEnabled = c.dvr;
    config.ISDSelect = c.isd;
    // The second plan option, false here, says whether an RTC board answers the items it stores.
    // It stays off so that only the configured options move the totals.
    const UploadTotals totals = CountUpload(PlanUpload(config, {c.complete, false, {}}));
    // Bare CRs are counted apart from acknowledged lines, so a complete upload's three do not
    // appear in this figure.
    EXPECT_EQ(totals.acknowledgedLines, c.lines);
    EXPECT_EQ(totals.steps, c.steps);
    // The new terminator's three bare CRs go only in a complete upload.
    EXPECT_EQ(totals.bareLines, c.complete ? 3 : 0);
}

// The options add up independently, each as a difference from "all". Dropping AP1 takes 307 lines
// but no step (1252 - 307 = 945). Dropping EEPROM takes 30 of each. Dropping RTC takes 180 lines
// and 90 steps but adds one line, giving 1252 - 180 + 1 = 1073. DVR adds two steps whichever ISD
// is chosen, while its lines depend on it: 168 for "1", 104 for "0". "none" combines the three
// removals, giving 735 + 1 = 736 lines and 978 steps.
INSTANTIATE_TEST_SUITE_P(
    Options, UploadCountTest,
    ::testing::Values(PlanCountCase{"all", true, true, true, false, true, "1", 1252, 1098},
                      PlanCountCase{"noAP1", true, true, false, false, true, "1", 945, 1098},
                      PlanCountCase{"noRTC", false, true, true, false, true, "1", 1073, 1008},
                      PlanCountCase{"noEEPROM", true, false, true, false, true, "1", 1222, 1068},
                      PlanCountCase{"dvr128", true, true, true, true, true, "1", 1252 + 168, 1100},
                      PlanCountCase{"dvr64", true, true, true, true, true, "0", 1252 + 104, 1100},
                      PlanCountCase{"none", false, false, false, false, true, "0", 1252 - 180 + 1 - 30 - 307, 1098 - 90 - 30},
                      // Nothing flagged: no line, and the steps of every item
                      // but the message macros (only taken ones step) and
                      // the DVR tables (steps made, tables not sent).
                      PlanCountCase{"selective", true, true, true, false, false, "1", 0, 1098 - 70},
                      PlanCountCase{"selectiveDvr", true, true, true, true, false, "1", 0, 1100 - 70}),
    [](const auto& info) { return std::string(info.param.name); });

// Both plans come from the same configuration and differ only in the RTC board option, so any
// difference in totals is the board's doing.
TEST(UploadPlanTest, RtcBoardAnswersTheItemsItStores) {
    TempFolder folder;
    const Configuration config = UploadConfiguration(folder.File("u.dat"));
    const UploadTotals plain = CountUpload(PlanUpload(config, {true, false, {}}));
    const UploadTotals board = CountUpload(PlanUpload(config, {true, true, {}}));
    EXPECT_EQ(plain.rtcBoardLines, 0);
    // Remote base memories 11-40 (four lines each), message macros 41-70,
    // DTMF memories 21-50.
    EXPECT_EQ(board.rtcBoardLines, 30 * 4 + 30 + 30);
    // Each of the 180 lines the board answers (120 + 30 + 30) costs a further 100 ms, so the plan
    // grows by 18000 ms.
    EXPECT_EQ(board.serialWaitsMs - plain.serialWaitsMs, 180 * 100);
}

// The sum covers the waits attached to the planned items, 82800 ms. Changing one item's wait
// changes this total, and with it the elapsed time of a whole upload.
TEST(UploadPlanTest, SettleWaitsOfACompleteUpload) {
    TempFolder folder;
    const Configuration config = UploadConfiguration(folder.File("u.dat"));
    // The opening's 50 ms gap belongs to the driver, not to an item.
    EXPECT_EQ(CountUpload(PlanUpload(config, {true, false, {}})).serialWaitsMs, 82850 - 50);
}

// One item's serial lines and DTMF commands ("T" marks the terminator).
struct ItemForms {
    std::vector<std::string> lines;
    std::vector<std::string> dtmf;
};

// Plans a complete upload, so the wanted item need not be flagged, and returns the first item
// whose row name and index both match. Only line texts and keys are copied: waits and reply checks
// are not compared by the tests using this.
ItemForms FormsOf(const Configuration& config, std::string_view name, std::size_t index) {
    for (const PlannedItem& item : PlanUpload(config, {true, false, {}})) {
        if (item.row->name != name || item.index != index) continue;
        ItemForms forms;
        for (const SerialLine& line : item.command.serial) forms.lines.push_back(line.text);
        // The terminator is a flag on the command and not one of its keys, so it is written as a
        // trailing "T". A command that ends itself, such as macro 7 with its closing star, shows
        // none.
        for (const DtmfCommand& command : item.command.dtmf)
            forms.dtmf.push_back(JoinKeys(command.keys) + (command.terminated ? "T" : ""));
        return forms;
    }
    // The failure must be recorded here, because the empty result returned next equals what a case
    // expecting no lines wants, and a misspelt item name would then pass. ASSERT macros cannot be
    // used in a function that returns a value.
    ADD_FAILURE() << "no item " << name << " " << index;
    return {};
}

// One item, an optional change to the configuration, and the exact serial and DTMF forms expected
// from it.
struct EdgeCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*change)(Configuration&);
    const char* item;
    // Counts within the item's row, not across the plan or by macro number: index 7 of "macro
    // 41-90" is macro 47, and index 1 of "macro code 91-105" is macro 91.
    std::size_t index;
    std::vector<std::string> lines;
    std::vector<std::string> dtmf;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.what; }

class UploadEdgeCaseTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(UploadEdgeCaseTest, SerialLineAndDtmfKeys) {
    const EdgeCase& c = GetParam();
    TempFolder folder;
    Configuration config = UploadConfiguration(folder.File("u.dat"));
    // The change has to come before FormsOf, which builds the plan from the configuration as it
    // stands at that moment.
    if (c.change != nullptr) c.change(config);
    const ItemForms forms = FormsOf(config, c.item, c.index);
    EXPECT_EQ(forms.lines, c.lines) << c.what;
    EXPECT_EQ(forms.dtmf, c.dtmf) << c.what;
}

// Stands in for cases that rely on the values UploadConfiguration already provides.
void Nothing(Configuration&) {}

// A serial line opens with the port digit, which the DTMF form leaves out: time-out 120 of port 2
// is 2 + *1001 + 120 on the cable and *1001120 over the air. The rest may differ too, so neither
// form can be derived from the other. Erased macro 47 is 047 on the cable but 47 over the air, and
// remote memory 3 has **22 on the cable where the air form has B, except in its last line, which
// has neither prefix.
INSTANTIATE_TEST_SUITE_P(
    Items, UploadEdgeCaseTest,
    ::testing::Values(
        EdgeCase{"macro 7 takes two closing stars; over the air its own star ends it", Nothing, "macro 1-40", 7,
                 {"1*40027*12*5*300**"}, {"*40027*12*5*300*"}},
        EdgeCase{"macro 47 takes one", Nothing, "macro 41-90", 7, {"1*400247*12*5*300*"}, {"*40024712*5*300T"}},
        EdgeCase{"erased macro 47", [](Configuration& c) { c.ShortMacro[7] = "NONE STORED"; }, "macro 41-90", 7,
                 {"1*4003047"}, {"*400347T"}},
        EdgeCase{"erased macro 12 goes by its three-digit number",
                 [](Configuration& c) { c.Macro[12] = "NONE STORED"; }, "macro 1-40", 12, {"1*4003012"}, {"*4003012T"}},
        EdgeCase{"setpoint 5: week and day, month 0 as 00 on the wire, hour 0A as 99", Nothing,
                 "scheduler setpoint", 5, {"1*40015*23*00*99*15*20"}, {"*40010523991520T"}},
        EdgeCase{"CW tone 2 of 0 is left out", Nothing, "CW tones", 2, {"2*80010800"}, {"*80010800T"}},
        EdgeCase{"two CW tones follow each other",
                 [](Configuration& c) { c.CWTone1[3] = "800", c.CWTone2[3] = "1200"; }, "CW tones", 3,
                 {"3*800108001200"}, {"*800108001200T"}},
        EdgeCase{"an empty autodial entry is sent as 0", [](Configuration& c) { c.AutoDial[7] = ""; }, "AP autodial", 7,
                 {"1*21150070"}, {"*21150070T"}},
        EdgeCase{"aux timer 2 is timer 4", [](Configuration& c) { c.AuxTime[2] = "55"; }, "aux timer", 2,
                 {"1*101455"}, {"*101455T"}},
        EdgeCase{"a remote memory with a field unset sends nothing",
                 [](Configuration& c) { c.CTCSSMode[3] = "NONE"; }, "remote base memory", 3, {}, {}},
        EdgeCase{"remote memory 3 in four lines; over the air behind the remote base prefix", Nothing,
                 "remote base memory", 3, {"1**2221146045", "1**2222130", "1**22234", "1*20863"},
                 {"B21146045T", "B22130T", "B234T", "*20863T"}},
        EdgeCase{"port 2's tail messages: macro of message j is P<j>MessageNum(2)",
                 [](Configuration& c) { c.P1MessageNum[2] = "41", c.P2MessageNum[2] = "42", c.P3MessageNum[2] = "43"; },
                 "tail messages", 2, {"2*2110141", "2*2110242", "2*2110343"}, {"*2110141T", "*2110242T", "*2110343T"}},
        EdgeCase{"time-out 120 of port 2", [](Configuration& c) { c.TimeOut[2] = "120"; }, "time-out", 2,
                 {"2*1001120"}, {"*1001120T"}},
        EdgeCase{"unknown voice words add nothing", [](Configuration& c) { c.VoiceID1[1] = "HELLO XYZZY ON"; },
                 "voice ID 1", 1, {"1*80041124171"}, {"*80041124171T"}},
        EdgeCase{"a voice ID of unknown words only", [](Configuration& c) { c.VoiceID2[1] = "XYZZY"; }, "voice ID 2",
                 1, {"1*80051"}, {"*80051T"}},
        EdgeCase{"macro subset enable plays its own value",
                 [](Configuration& c) { c.MacroSubset = "001105", c.MacroSubsetEnable = "1"; }, "macro subset enable",
                 1, {"12801"}, {"2801T"}},
        EdgeCase{"an empty DTMF memory is stored empty in both forms", Nothing, "DTMF memory", 4, {"1*210504"},
                 {"*210504T"}},
        EdgeCase{"a DTMF memory loses its blanks", Nothing, "DTMF memory", 21, {"1*21052177#"}, {"*21052177#T"}},
        EdgeCase{"ID 3's extras carry the ID number, not the port", [](Configuration& c) { c.ID3Extras[2] = "7"; },
                 "extras of ID 3", 2, {"2*800737"}, {"*800737T"}},
        EdgeCase{"both daylight-saving date commands start with 3131", Nothing, "daylight-saving dates", 1,
                 {"1*21311031", "1*21310112"}, {"*31311031T", "*31310112T"}},
        EdgeCase{"wind direction and DR1 swap their numbers over the air",
                 [](Configuration& c) { c.WindDirectionSelect = "1"; }, "wind direction", 1, {"1*21231"}, {"*21241T"}},
        EdgeCase{"receiver enable is routed by port 1", [](Configuration& c) { c.RxEnable[3] = "1"; },
                 "receiver enable", 3, {"13101"}, {"3101T"}},
        EdgeCase{"transmitter enable is routed by its port", [](Configuration& c) { c.TxEnable[3] = "0"; },
                 "transmitter enable", 3, {"33110"}, {"3110T"}},
        EdgeCase{"alarm enable 2", [](Configuration& c) { c.Alarm[2] = "1"; }, "logic alarm enable", 2, {"12911"},
                 {"1921T"}},
        EdgeCase{"meter alarm enable from its type", [](Configuration& c) { c.MeterAlarmType[4] = "2"; },
                 "meter alarm enable", 4, {"1160041"}, {"160041T"}},
        EdgeCase{"patch enable plays its command, value and terminator",
                 [](Configuration& c) { c.EnablePatch = "1"; }, "patch enable", 1, {"1*21161"}, {"*21161T"}},
        EdgeCase{"PL encode polarity of port 2", [](Configuration& c) { c.PLEncodePolarity[2] = "1"; },
                 "PL encode polarity", 2, {"2*10211"}, {"*10211T"}},
        EdgeCase{"message macro 1 as word codes", Nothing, "message macro", 1,
                 {"1*210301124095171"}, {"*210301124095171T"}},
        EdgeCase{"macro 91's code", [](Configuration& c) { c.ExtendedMacroCode[1] = "5091"; }, "macro code 91-105", 1,
                 {"1*20500915091"}, {"*20500915091T"}},
        EdgeCase{"macro 41's code", [](Configuration& c) { c.ShortMacroCode[1] = "5041"; }, "macro code 41-90", 1,
                 {"1*20500415041"}, {"*2050415041T"}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The 00 expected on the wire for setpoint 5 has to be made while the line is built. Written back
// into the model, it would alter the user's configuration merely by planning an upload.
TEST(UploadPlanTest, SetpointSendsMonthZeroAsDoubleZeroWithoutChangingTheModel) {
    TempFolder folder;
    const Configuration config = UploadConfiguration(folder.File("u.dat"));
    (void)PlanUpload(config, {true, false, {}});
    EXPECT_EQ(config.MonthToRun[5], "0");
}

// Steps are counted per item whether or not it yields a line, so the step total does not depend on
// the values configured.
TEST(UploadPlanTest, AlarmMacroZeroIsNeverSentButKeepsItsStep) {
    TempFolder folder;
    Configuration config = UploadConfiguration(folder.File("u.dat"));
    config.AlarmLowMacroNum[2] = "0";
    const auto plan = PlanUpload(config, {true, false, {}});
    // The baseline is a fresh configuration, as the other one already holds the zero. The expected
    // difference of one line relies on UploadConfiguration giving alarm 2 a low macro other than
    // 0.
    const auto full = CountUpload(PlanUpload(UploadConfiguration(folder.File("u.dat")), {true, false, {}}));
    EXPECT_EQ(CountUpload(plan).acknowledgedLines, full.acknowledgedLines - 1);
    EXPECT_EQ(CountUpload(plan).steps, full.steps);
}

struct PlanTextCase {
    const char* text;
    const char* voice;
    const char* cw;
};

// Each text goes through both converters, because a word known to one may be unknown to the other
// and then adds nothing there.
TEST(TextCodesTest, WordsAndCharactersAsCodes) {
    // Voice codes have three digits and CW codes two. "W 1 A W" becomes 052 030 052 in voice,
    // where the 1 is dropped, and 91 01 21 91 in CW. Words are matched whole: in "K Q9" the Q9 is
    // dropped and not split into Q and 9. Lower case, doubled blanks and a trailing blank make no
    // difference.
    const PlanTextCase cases[] = {
        {"", "", ""},
        {"HELLO ON", "124171", "" },
        {"hello  on ", "124171", ""},
        {"XYZZY", "", ""},
        {"W 1 A W", "052030052", "91012191"},
        {"SK WORD_SPACE ?", "", "601120"},
        {"K Q9", "040", "52"},
        {"A", "030", "21"},
    };
    for (const PlanTextCase& c : cases) {
        EXPECT_EQ(VoiceTextToCodes(c.text), c.voice) << c.text;
        EXPECT_EQ(CwTextToCodes(c.text), c.cw) << c.text;
    }
}

TEST(CommandSendersTest, StandaloneCommands) {
    Configuration config;
    config.Terminator = "D";
    config.RcvMacroActive[2] = "12";
    config.RcvMacroInactive[2] = "34";
    const LinkCommand receive = ReceiveMacrosCommand(config, 2);
    // After the port and *2113 comes 1 for the active macro or 0 for the inactive one, then the
    // macro number: 2*2113 + 1 + 12 and 2*2113 + 0 + 34. The active line goes first.
    EXPECT_EQ(receive.serial, (std::vector<SerialLine>{{"2*2113112"}, {"2*2113034"}}));
    EXPECT_EQ(JoinKeys(receive.dtmf[0].keys) + "|" + JoinKeys(receive.dtmf[1].keys), "*2113112|*2113034");

    const LinkCommand reset = ResetCommand({});
    // An ASSERT, because the checks below index both lines and would read past the end if one were
    // absent.
    ASSERT_EQ(reset.serial.size(), 2u);
    EXPECT_EQ(reset.serial[0].text, "1*0*137128");
    EXPECT_EQ(reset.serial[1].text, "0*137128");
    EXPECT_EQ(reset.serial[1].waitBeforeMs, 100);
    // No reply is checked for the reset line, so sending it cannot stall on a controller that is
    // restarting.
    EXPECT_EQ(reset.serial[0].check, ReplyCheck::None);
    EXPECT_EQ(JoinKeys(reset.dtmf.at(0).keys), "*21999");

    const LinkCommand erase = EraseAllMacrosCommand(config, {});
    // The serial form carries the configured terminator in its text, here D, while the DTMF keys
    // checked below end without it.
    EXPECT_EQ(erase.serial.at(0).text, "1*400499D");
    EXPECT_EQ(erase.serial.at(1).text, "1*400699D");
    EXPECT_EQ(JoinKeys(erase.dtmf.at(0).keys) + "|" + JoinKeys(erase.dtmf.at(1).keys), "*400499|*400699");

    EXPECT_EQ(NewPortUnlockCommand(3, "1A#").serial.at(0).text, "3*90001A#");
    // Letters in the code are put into upper case: 1a# is played as 1A#.
    EXPECT_EQ(JoinKeys(NewPortUnlockCommand(3, "1a#").dtmf.at(0).keys), "*90001A#");
    // The lock and terminator commands take no port and go out on port 1, whereas the unlock code
    // above is sent on the port it belongs to.
    EXPECT_EQ(NewLockCommand("#").serial.at(0).text, "1*9010#");
    EXPECT_EQ(NewTerminatorCommand("C").serial.at(0).text, "1*9020C");
}

// The date goes out as month, day and two-digit year (03 07 24) and the time as hour, minute and
// second (14 05 09), each padded to two digits. The weekday in the reading is not sent.
TEST(CommandSendersTest, ClockDateAndTimeCommands) {
    const LocalDateTime at{2024, 3, 7, 14, 5, 9, 4};
    const LinkCommand date = ClockDateCommand(at, {});
    const LinkCommand time = ClockTimeCommand(at, {});
    ASSERT_EQ(date.serial.size(), 1u);
    ASSERT_EQ(time.serial.size(), 1u);
    EXPECT_EQ(date.serial[0].text, "1*5101030724");
    EXPECT_EQ(time.serial[0].text, "1*5100140509");
    EXPECT_EQ(date.serial[0].waitBeforeMs, 50);
    // The settle time is part of the date command itself, so whatever sends the time next is held
    // back for half a second.
    EXPECT_EQ(date.serial[0].waitAfterMs, 500);
    EXPECT_EQ(time.serial[0].waitAfterMs, 500);
    EXPECT_EQ(JoinKeys(date.dtmf.at(0).keys) + "|" + JoinKeys(time.dtmf.at(0).keys), "*5101030724|*5100140509");
}

// Date and time are sent one after the other, so midnight can fall between the two readings.
// Sending 00:00:01 after the date of 7 March would leave the clock almost a day behind, whereas
// keeping 23:59:59 costs only a couple of seconds.
TEST(CommandSendersTest, TheTimeReadingKeepsToTheDateSent) {
    const LocalDateTime date{2024, 3, 7, 23, 59, 59, 4};
    const LocalDateTime sameDay{2024, 3, 7, 23, 59, 59, 4};
    const LocalDateTime nextDay{2024, 3, 8, 0, 0, 1, 5};
    // On the same day the later reading wins: minute 6 can only come from the second argument,
    // since the first has 59.
    EXPECT_EQ(TimeReading(date, LocalDateTime{2024, 3, 7, 14, 6, 0, 4}).minute, 6);
    EXPECT_EQ(TimeReading(date, sameDay).second, 59);
    EXPECT_EQ(TimeReading(date, nextDay).hour, 23) << "midnight passed: the first reading's time";
}

}  // namespace
}  // namespace qm740
