// The timers editor's presenter: field checks, pending codes, Apply's flags
// and the save-and-reload law.
#include "editors/ports/TimersEditor.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/EditorPresenterFixture.h"
#include "support/SaveReload.h"

namespace qm740 {
namespace {

using testing::DatFileWorld;

// Drives the timers editor's presenter without a window: a test types into fields by name and
// element, leaves or applies them, then compares the working values, the model in config and the
// boxes handed back. Text goes into the editor's working copy and reaches config only through a
// successful Apply, while the pending code is written into config at once. A test that changes
// config itself has to call Load afterwards, or the working copy still holds the old values. The
// last test takes whole sets of accepted forms through save and reload.
class TimersEditorTest : public testing::EditorPresenterTest {
protected:
    TimersEditorTest() : EditorPresenterTest(TimersEditor()) {}

    void Type(const std::string& name, std::size_t index, const std::string& text) { editor.Edit(At(name, index), text); }
};

// One field's range as the test probes it: highest must pass and onePast must be refused, which
// pins the upper limit from both sides. The lower limit shows only in emptyPasses, because an
// empty box is checked as "0".
struct TimerCheckCase {
    const char* field;
    // The port, 1 to 3, for fields that each port has; 0 for the single fan and transmit delay
    // fields, and the timer's own number for GeneralTimerSet.
    std::size_t index;
    int pendingCode;
    const char* highest;  // the largest value the check lets through
    const char* onePast;
    bool emptyPasses;  // an empty box becomes "0": does that pass?
    const char* message;
    const char* title;
};
void PrintTo(const TimerCheckCase& c, std::ostream* os) { *os << c.field; }

class TimersFieldCheckTest : public TimersEditorTest, public ::testing::WithParamInterface<TimerCheckCase> {};

// Leave hands back an empty optional when the value passes and the box to show when it is refused.
// The pending code is read before the first Leave, which shows that the edit alone sets it.
TEST_P(TimersFieldCheckTest, BoundsEmptyBoxAndTheBox) {
    const TimerCheckCase& c = GetParam();
    const FieldRef at = At(c.field, c.index);

    Type(c.field, c.index, c.highest);
    EXPECT_EQ(editor.Pending(), c.pendingCode);
    EXPECT_FALSE(editor.Leave(at)) << c.highest;

    Type(c.field, c.index, c.onePast);
    const auto box = editor.Leave(at);
    ASSERT_TRUE(box) << c.onePast;
    EXPECT_EQ(box->text, c.message);
    EXPECT_EQ(box->title, c.title);
    EXPECT_EQ(box->icon, MessageIcon::Exclamation);
    EXPECT_EQ(box->buttons, MessageButtons::Ok);
    EXPECT_EQ(editor.Working(at), c.onePast);  // a refused value stays as typed

    // Blanks alone count as an empty box. The text becomes "0" even when that is then refused:
    // TOTResetTimerSet gets its box because 0 is below 10, yet its working value is "0" as well.
    Type(c.field, c.index, "  ");
    EXPECT_EQ(editor.Leave(at).has_value(), !c.emptyPasses);
    EXPECT_EQ(editor.Working(at), "0");
}

// Each test is named after its field, so a second case for the same field would give a duplicate
// test name, which GoogleTest rejects. TimeOutTimer lets an empty box through although its message
// starts at 15, because "0" is accepted apart from the range.
INSTANTIATE_TEST_SUITE_P(
    Fields, TimersFieldCheckTest,
    ::testing::Values(
        TimerCheckCase{"HangTimer1", 2, 100, "255", "256", true, "Invalid Hang Timer, must be whole number between 0 and 255",
                  "Port 2: Hang Timer"},
        TimerCheckCase{"HangTimer2", 1, 200, "255", "256", true,
                  "Invalid Hang Timer 2, must be whole number between 0 and 255", "Port 1: Hang Timer"},
        TimerCheckCase{"HangTimer3", 3, 300, "255", "256", true,
                  "Invalid Hang Timer 3, must be whole number between 0 and 255", "Port 3: Hang Timer"},
        TimerCheckCase{"TimeOutTimer", 1, 2, "32767", "32768", true, "Invalid Timeout Timer, must be between 15 and 32767",
                  "Port 1: Timeout Timer"},
        TimerCheckCase{"TOTResetTimerSet", 2, kTOTResetTimerPendingCode, "200", "201", false,
                  "Invalid Timeout Reset Timer, must be between 10 and 200", "Port 2: Timeout Reset Timer"},
        TimerCheckCase{"IIDTimer", 3, 3, "255", "256", true, "Invalid IID Timer, must be between 0 and 255",
                  "Port 3: Initial ID Timer"},
        TimerCheckCase{"PIDTimer", 1, 4, "255", "256", true, "Invalid PID Timer, must be between 0 and 255",
                  "Port 1: Pending ID Timer"},
        TimerCheckCase{"InactiveTimer", 2, 5, "255", "256", true, "Invalid Inactivity Timer, must be between 0 and 255",
                  "Port 2: Inactivity Timer"},
        TimerCheckCase{"DTMFTimer", 3, 6, "99", "100", true, "Invalid DTMF Timer, must be between 0 and 99",
                  "Port 3: DTMF Mute Timer"},
        TimerCheckCase{"CTCSSTimer", 1, 7, "255", "256", true, "Invalid CTCSS Timer, must be between 0 and 255",
                  "Port 1: Encode Timer"},
        TimerCheckCase{"KerchunkTimer", 2, 8, "32000", "32001", true, "Invalid Kerchunk Timer, must be between 0 and 32000",
                  "Port 2: Kerchunk Timer"},
        TimerCheckCase{"KerchunkTimeoutSet", 3, 9, "255", "256", true,
                  "Invalid Kerchunk Timeout Timer, must be between 0 and 255", "Port 3: Kerchunk Timeout"},
        TimerCheckCase{"AnnounceTimer", 1, 11, "3600", "3601", true, "TailMessage Timer invalid, must be between 0 and 3600",
                  "Port 1: TailMessage Timer"},
        TimerCheckCase{"TailCounterSet", 2, 16, "254", "255", true, "Tail Counter Port 2 invalid.  Must be between 0 and 254",
                  "Tail Counter"},
        TimerCheckCase{"AuxTimer", 3, 12, "32767", "32768", true, "Aux Timer invalid, must be between 0 and 32767",
                  "Aux Audio Timer 3"},
        TimerCheckCase{"FanTimer", 0, 13, "255", "256", true, "Fan Timer invalid, must be between 0 and 255", "Fan Timer"},
        TimerCheckCase{"XmtDelaySet", 0, 14, "32767", "32768", true,
                  "Speech/CW Delay Before Transmit invalid, must be between 0 and 32767",
                  "Speech/CW Delay Before Transmit"},
        TimerCheckCase{"GeneralTimerSet", 6, 15, "32767", "32768", true, "General Timer invalid, must be between 0 and 32767",
                  "General Timer 6"}),
    [](const auto& info) { return std::string(info.param.field); });

TEST_F(TimersEditorTest, TimeOutTakesZeroOrFifteenUp) {
    const FieldRef at = At("TimeOutTimer", 1);
    for (const char* text : {"0", "15", "015"}) {
        Type("TimeOutTimer", 1, text);
        EXPECT_FALSE(editor.Leave(at)) << text;
    }
    // Zero is accepted only as a single character: "00" is refused although it has the same value,
    // while the leading zero of "015" above does no harm. 14 is the first number below the range.
    for (const char* text : {"00", "14", "1"}) {
        Type("TimeOutTimer", 1, text);
        EXPECT_TRUE(editor.Leave(at)) << text;
    }
}

// The reset timer box takes any characters, but only a number from 10 to
// 200 passes: "NONE" would reach the controller as the timer's value.
TEST_F(TimersEditorTest, TheResetTimerTakesOnlyANumber) {
    struct Case {
        const char* typed;
        bool passes;
    };
    // Blanks around the text and leading zeros are ignored, so " 0200 " counts as 200, the upper
    // limit. "1O" ends in the letter O, not a zero, so it must not pass as 10.
    for (const Case& c : {Case{"NONE", false}, Case{" NONE ", false}, Case{"none", false}, Case{"0", false},
                          Case{"1O", false}, Case{"10", true}, Case{" 0200 ", true}}) {
        const FieldRef at = At("TOTResetTimerSet", 3);
        Type("TOTResetTimerSet", 3, c.typed);
        const auto box = editor.Leave(at);
        EXPECT_EQ(!box, c.passes) << "'" << c.typed << "'";
        if (box) {
            EXPECT_EQ(box->text, "Invalid Timeout Reset Timer, must be between 10 and 200");
        }
    }
    const Configuration before = config;
    // Port 1 is typed but never left, so the refusal has to come from the checks that Apply runs
    // itself. Port 3 still holds its accepted " 0200 ", and one refused field keeps the valid ones
    // out of the model too.
    Type("TOTResetTimerSet", 1, "NONE");
    const auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->at, At("TOTResetTimerSet", 1));
    EXPECT_EQ(failure->box.title, "Port 1: Timeout Reset Timer");
    Configuration unchanged = config;
    // Edits write the pending code straight into the model, so it is evened out before the
    // comparison; everything else must be untouched.
    unchanged.TimersPending = before.TimersPending;
    EXPECT_TRUE(unchanged == before);
}

TEST_F(TimersEditorTest, SpeechTimerIsCheckedAgainstTheWorkingPendingIdTimer) {
    const FieldRef speech = At("IDSpeakTimer", 2);
    // The limit is the pending ID timer times 60, taken from the working copy: 10 gives 600, so
    // 600 passes and 601 is refused.
    Type("PIDTimer", 2, "10");  // not applied
    Type("IDSpeakTimer", 2, "600");
    // The speech timer's own code, as the last field edited; it only happens to equal the 10 typed
    // above, whose field has code 4.
    EXPECT_EQ(editor.Pending(), 10);
    EXPECT_FALSE(editor.Leave(speech));
    Type("IDSpeakTimer", 2, "601");
    const auto box = editor.Leave(speech);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Invalid Pending ID Speech Timer, cannot be more than value of Pending ID Timer");
    EXPECT_EQ(box->title, "Port 2: Pending ID Speech Timer");
    // A pending ID timer of 0 does not hold the speech timer at 0. The limit is then 15300, which
    // is 255 times 60, the same as for the largest pending ID timer.
    Type("PIDTimer", 2, "0");
    Type("IDSpeakTimer", 2, "15300");
    EXPECT_FALSE(editor.Leave(speech));
    Type("IDSpeakTimer", 2, "15301");
    EXPECT_TRUE(editor.Leave(speech));
}

TEST_F(TimersEditorTest, ApplyChecksTheSpeechTimerWhenOnlyThePendingIdTimerChanged) {
    // Set in the model and then loaded, so that the speech timer itself counts as unchanged when
    // Apply runs.
    config.IDSpeakTime[3] = "600";
    config.PIDTime[3] = "10";
    editor.Load();
    const Configuration before = config;
    Type("PIDTimer", 3, "9");  // 540 seconds: the speech timer no longer fits
    // 9 is inside the timer's own range of 0 to 255, so leaving this field reports nothing; the
    // conflict with the speech timer shows only when Apply runs.
    ASSERT_TRUE(editor.Leave(At("PIDTimer", 3)) == std::nullopt);
    const auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->at, At("IDSpeakTimer", 3));
    EXPECT_EQ(failure->box.title, "Port 3: Pending ID Speech Timer");
    EXPECT_EQ(editor.Pending(), 4);
    config.TimersPending = before.TimersPending;
    EXPECT_TRUE(config == before) << "nothing copied";
}

TEST_F(TimersEditorTest, ApplyChecksEveryChangedFieldNotOnlyTheLastOne) {
    const Configuration before = config;
    Type("HangTimer1", 1, "300");  // refused, never left
    Type("KerchunkTimer", 3, "99999");
    Type("FanTimer", 0, "5");  // the last edit, valid
    const auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->at, At("HangTimer1", 1));
    EXPECT_EQ(editor.Pending(), 13);
    Configuration unchanged = config;
    unchanged.TimersPending = before.TimersPending;
    EXPECT_TRUE(unchanged == before);
    EXPECT_EQ(EditorPresenter::ApplyFailBox().text, "Changes were NOT applied due to errors");
    EXPECT_EQ(EditorPresenter::ApplyFailBox().title, "APPLY FAIL");

    Type("HangTimer1", 1, "30");
    ASSERT_TRUE(editor.Apply());
    // A refused Apply can simply be run again, here to read its failure: with the hang timer
    // corrected, the kerchunk timer is now the field reported.
    EXPECT_EQ(editor.Apply()->at, At("KerchunkTimer", 3));
    Type("KerchunkTimer", 3, "9999");
    // With no refused field left, one Apply copies all three edits, including the hang and fan
    // timers that earlier attempts held back, and clears the pending code.
    EXPECT_FALSE(editor.Apply());
    EXPECT_EQ(config.HangTime1[1], "30");
    EXPECT_EQ(config.KerchunkTime[3], "9999");
    EXPECT_EQ(config.FanTime, "5");
    EXPECT_EQ(editor.Pending(), ProgramState::kNothingPending);
}

// One edit alone, then Apply: exactly these model items and flags change.
struct TimerFlagCase {
    const char* name;
    const char* field;
    std::size_t index;
    // Tells the tail macros of one port apart within MessageNumSet: port 2 with offset 3 is
    // P2MessageNum[2], port 1 with offset 6 is P3MessageNum[1]. The other fields use 0.
    std::size_t offset;
    const char* typed;
    std::function<std::string&(Configuration&)> item;
    // The text after Apply, which may differ from what was typed: " 150 " loses its blanks, "0050"
    // becomes "50", macro 7 becomes "07" and an empty box "0".
    const char* stored;
    std::function<bool&(Configuration&)> flag;
};
void PrintTo(const TimerFlagCase& c, std::ostream* os) { *os << c.name; }

class TimersApplyFlagTest : public TimersEditorTest, public ::testing::WithParamInterface<TimerFlagCase> {};

// The expected model is a copy taken before the edit, with the item, its flag and the two
// file-wide marks set by hand. Comparing the whole of it also catches a flag set for the wrong
// port and a pending code left behind. Each case has to type a value that differs from the loaded
// one, since an unchanged value sets no flag.
TEST_P(TimersApplyFlagTest, SetsExactlyItsFlagsAndMarksTheFileUnsaved) {
    const TimerFlagCase& c = GetParam();
    Configuration expected = config;
    c.item(expected) = c.stored;
    c.flag(expected) = true;
    expected.TimersModified = true;
    expected.DatSaved = false;

    editor.Edit(At(c.field, c.index, c.offset), c.typed);
    ASSERT_FALSE(editor.Leave(At(c.field, c.index, c.offset)));
    ASSERT_FALSE(editor.Apply());
    EXPECT_TRUE(config == expected) << testing::ValueDifferences(config, expected);
    EXPECT_EQ(editor.Working(At(c.field, c.index, c.offset)), c.stored);
    EXPECT_FALSE(editor.Differs(At(c.field, c.index, c.offset)));
}

// The return type has to be spelled out: without it the lambda would return a copy of the member,
// and the test could not write into its expected model.
#define ITEM(member) [](Configuration& c) -> std::string& { return c.member; }
#define FLAG(member) [](Configuration& c) -> bool& { return c.member; }

// Some flags cover more than one item: both tail macros set TailMessagesChanged, and a general
// timer and its macro share GeneralTimerChanged. MessageNumSet appears twice, so the tests take
// their names from name and not from field.
INSTANTIATE_TEST_SUITE_P(
    Fields, TimersApplyFlagTest,
    ::testing::Values(
        TimerFlagCase{"HangTimer1", "HangTimer1", 2, 0, "7", ITEM(HangTime1[2]), "7", FLAG(HangTime1Changed[2])},
        TimerFlagCase{"TOTResetTimer", "TOTResetTimerSet", 3, 0, " 150 ", ITEM(TOTResetTimer[3]), "150",
                 FLAG(TOTResetTimerChanged[3])},
        TimerFlagCase{"ResetPoint", "TOTResetSet", 1, 0, "4", ITEM(TOTReset[1]), "4", FLAG(TOTResetChanged[1])},
        TimerFlagCase{"InactivityMacro", "InActivityMacroSet", 3, 0, "7", ITEM(InActivityMacro[3]), "07",
                 FLAG(InActivityMacroChanged[3])},
        TimerFlagCase{"TailMessage", "TailMessageNumSet", 2, 0, "0", ITEM(TailMessageNum[2]), "0",
                 FLAG(TailMessageNumChanged[2])},
        TimerFlagCase{"TailCounter", "TailCounterSet", 1, 0, "9", ITEM(TailCounter[1]), "9", FLAG(TailCounterChanged[1])},
        TimerFlagCase{"SecondTailMacro", "MessageNumSet", 2, 3, "104", ITEM(P2MessageNum[2]), "104",
                 FLAG(TailMessagesChanged[2])},
        TimerFlagCase{"ThirdTailMacro", "MessageNumSet", 1, 6, "3", ITEM(P3MessageNum[1]), "03",
                 FLAG(TailMessagesChanged[1])},
        TimerFlagCase{"AuxTimer", "AuxTimer", 2, 0, "0050", ITEM(AuxTime[2]), "50", FLAG(AuxTimeChanged[2])},
        TimerFlagCase{"GeneralTimer", "GeneralTimerSet", 4, 0, "120", ITEM(GeneralTimer[4]), "120",
                 FLAG(GeneralTimerChanged[4])},
        TimerFlagCase{"GeneralTimerMacro", "GeneralTimerMacroSet", 5, 0, "9", ITEM(GeneralTimerMacro[5]), "09",
                 FLAG(GeneralTimerChanged[5])},
        TimerFlagCase{"FanTimer", "FanTimer", 0, 0, "200", ITEM(FanTime), "200", FLAG(FanTimeChanged)},
        TimerFlagCase{"FanSelect", "FanSelect", 0, 0, "0", ITEM(FanSelect), "0", FLAG(FanSelectChanged)},
        TimerFlagCase{"XmtDelay", "XmtDelaySet", 0, 0, "", ITEM(XmtDelay), "0", FLAG(XmtDelayChanged)},
        TimerFlagCase{"TimeoutLink", "TimeoutLinkSet", 0, 0, "0", ITEM(TimeoutLink), "0", FLAG(TimeoutLinkChanged)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimersEditorTest, ChangingAValueBackSetsNoFlag) {
    const Configuration before = config;
    const std::string old = config.KerchunkTime[2];
    Type("KerchunkTimer", 2, "1");
    EXPECT_TRUE(editor.Differs(At("KerchunkTimer", 2)));
    Type("KerchunkTimer", 2, old);
    EXPECT_FALSE(editor.Differs(At("KerchunkTimer", 2)));
    // The pending code records that the box was edited, not that its value differs, so it is still
    // set here; Apply then clears it without touching a flag or DatSaved.
    EXPECT_EQ(editor.Pending(), 8);
    ASSERT_FALSE(editor.Apply());
    EXPECT_TRUE(config == before);
}

TEST_F(TimersEditorTest, ShownMacroNumbersTakeTwoDigitsAndApplyWritesThem) {
    config.InActivityMacro[1] = "5";
    config.HasEEPROM = false;
    config.GeneralTimerMacro[2] = "100";  // beyond the 90 macros of this controller
    editor.Load();
    // Load shows "5" as "05" and finds row 5 for it. Macro 100 has no row, so the selection is -1
    // and the number is kept as it came.
    EXPECT_EQ(editor.Working(At("InActivityMacroSet", 1)), "05");
    EXPECT_EQ(editor.SelectedRow(At("InActivityMacroSet", 1)), 5);
    EXPECT_EQ(editor.SelectedRow(At("GeneralTimerMacroSet", 2)), -1);
    EXPECT_EQ(editor.Working(At("GeneralTimerMacroSet", 2)), "100");
    EXPECT_EQ(editor.Pending(), ProgramState::kNothingPending);

    // Nothing was edited, yet Apply has work to do: "05" differs from the model's "5" and is
    // written with its flag. An Apply that returned early when nothing is pending would skip this.
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.InActivityMacro[1], "05");
    EXPECT_TRUE(config.InActivityMacroChanged[1]);
    EXPECT_FALSE(config.DatSaved);
    EXPECT_EQ(config.GeneralTimerMacro[2], "100");
    EXPECT_FALSE(config.GeneralTimerChanged[2]);
}

TEST_F(TimersEditorTest, DisabledElementsFollowTheirSwitches) {
    Type("InactiveTimer", 2, "0");
    EXPECT_FALSE(editor.IsEnabled(At("InActivityMacroSet", 2)));
    EXPECT_TRUE(editor.IsEnabled(At("InActivityMacroSet", 1)));
    Type("InactiveTimer", 2, "3");
    EXPECT_TRUE(editor.IsEnabled(At("InActivityMacroSet", 2)));

    // With no tail message the tail counter ignores edits, but the edit is
    // still pending.
    editor.Edit(At("TailMessageNumSet", 3), "0");
    EXPECT_FALSE(editor.IsEnabled(At("AnnounceTimer", 3)));
    EXPECT_TRUE(editor.IsEnabled(At("MessageNumSet", 3, 6)));
    const std::string counter = editor.Working(At("TailCounterSet", 3));
    Type("TailCounterSet", 3, "77");
    EXPECT_EQ(editor.Working(At("TailCounterSet", 3)), counter);
    EXPECT_EQ(editor.Pending(), 16);
}

TEST_F(TimersEditorTest, CancelChangesAsksAndGoesBackToTheModel) {
    // CancelBox only builds the question; CancelChanges below goes ahead without asking, so
    // showing the box and heeding its answer is the caller's part.
    const MessageBoxRequest box = editor.CancelBox();
    EXPECT_EQ(box.text,
              "This will cancel all Timer changes made since your last Timer 'Apply' or Timer 'Cancel'\r\n\r\nYes to "
              "proceed, No to return to editing without cancelling");
    EXPECT_EQ(box.title, "TIMER CANCEL CHANGES");
    EXPECT_EQ(box.buttons, MessageButtons::YesNo);
    EXPECT_EQ(box.icon, MessageIcon::Question);
    const Configuration before = config;
    Type("HangTimer2", 2, "999");
    editor.CancelChanges();
    EXPECT_EQ(editor.Working(At("HangTimer2", 2)), before.HangTime2[2]);
    EXPECT_EQ(editor.Pending(), ProgramState::kNothingPending);
    EXPECT_TRUE(config == before);
}

// The law: every text field typed in each form its check accepts, Apply,
// save, load: the same values and a log with nothing past its header.
TEST_F(TimersEditorTest, AcceptedFormsSurviveSaveAndReload) {
    config.DatFileName = world.Path("site.dat");
    struct Form {
        const char* name;
        std::function<std::string(const EditorField&)> text;
    };
    const Form forms[] = {
        {"empty", [](const EditorField&) { return std::string(); }},
        {"padded",
         [](const EditorField& f) {
             // 7 would be refused here, so the padded form uses the lowest number of the range
             // instead: 15 for this field and 10 for the reset timer.
             if (f.name == "TimeOutTimer") return std::string("0015");
             return std::string(f.name == "TOTResetTimerSet" ? "0010" : "007");
         }},
        // Blanks cannot be typed into a digits-only box, so only the
        // time-out reset timer box meets them.
        {"blanks",
         [](const EditorField& f) {
             if (f.name == "TOTResetTimerSet") return std::string(" 150 ");
             if (f.name == "TimeOutTimer") return std::string(" 20 ");
             return std::string(f.typing.digitsOnly && f.form == StoredForm::AsTyped ? "12" : " 12 ");
         }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        editor.Load();
        for (std::size_t f = 0; f < editor.FieldCount(); ++f) {
            const EditorField& field = editor.Field(f);
            if (field.kind != FieldKind::Text) continue;
            for (std::size_t index : editor.Elements(f)) {
                std::string text = form.text(field);
                // The empty form cannot be used here: an empty box is checked as "0", which this
                // field refuses.
                if (field.name == "TOTResetTimerSet" && text.find_first_not_of(' ') == std::string::npos) text = "10";
                if (field.name == "PIDTimer") text = "255";
                editor.Edit({f, index}, text);
                EXPECT_FALSE(editor.Leave({f, index})) << field.name << "(" << index << ") '" << text << "'";
            }
        }
        // Fatal, because a refused Apply leaves the model as it was, and the reload could then
        // compare equal without having tested the typed form.
        ASSERT_FALSE(editor.Apply());
        ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
    }
}

}  // namespace
}  // namespace qm740
