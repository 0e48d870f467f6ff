// The access-code window's decisions without the window: the rules and the
// conflicts with the terminator (texts to the character), lower case taken
// upper, Save, Record, Cancel and Close.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/Settings.h"
#include "support/AccessCodeSupport.h"

namespace qm740 {
namespace {

using testing::AccessCodeWorld;
using testing::kLockBox;
using testing::kPort1;
using testing::kPort2;
using testing::kPort3;
using testing::kTerminatorBox;

// The enumerator order is tied to the kButtons table in RuleCaseName, which is indexed by the
// numeric value: Send is 0, Save 1, Record 2. Reordering or inserting here without changing that
// table gives the tests wrong names.
enum class Button { Send, Save, Record };
void PrintTo(Button b, std::ostream* os) { *os << (b == Button::Send ? "Send" : b == Button::Save ? "Save" : "Record"); }

// One entry as it is keyed in, before trimming and upper-casing, so a case can carry "  a1b " and
// expect A1B to be stored.
struct Typed {
    CodeBox box;
    std::string text;
};

// One set of entries with the outcome expected from all three buttons; the parameterized test
// below combines each case with each button.
struct RuleCase {
    // Becomes part of the GoogleTest test name, so it must be unique and hold no blanks or
    // punctuation.
    const char* name;
    // Entered in this order before the button is pressed; boxes not listed keep the codes the test
    // world starts with.
    std::vector<Typed> typed;
    // The box that stops Send and Save (title, whole text); none: accepted.
    std::optional<std::pair<std::string, std::string>> refusal;
    // The box the button's handler returns when it refuses. It need not be one that was typed in:
    // a new terminator "2" sends the focus to port 1, whose current unlock code 12468 contains it.
    std::optional<CodeBox> focus;
    // Record checks the rules, never the conflicts.
    bool recordRefuses;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// These cases rest on the world's starting codes: unlock codes 12468, 22468 and 32468 for ports 1
// to 3, lock "#", terminator "D". So "9d76" conflicts only because d is taken as D, and a new
// terminator "#" clashes with the untouched lock. A new terminator "2" occurs in all three unlock
// codes, yet port 1 is the one named, which pins the order of the checks. "9D" passes once the
// terminator changes to C, since the new terminator counts and not the old one.
const std::vector<RuleCase> kRuleCases = {
    {"UnlockOfNineCharacters", {{kPort2, "123456789"}},
     std::pair{"Unlock Code Port 2", "Unlock invalid.  Must be between 1 and 8 DTMF characters"}, kPort2, true},
    {"UnlockWithALetterNoKeyHas", {{kPort1, "12x4"}},
     std::pair{"Unlock Code Port 1", "Unlock invalid.  Must be between 1 and 8 DTMF characters"}, kPort1, true},
    {"LockOfFiveCharacters", {{kLockBox, "12345"}},
     std::pair{"Lock Code", "Lock code invalid.  Must be between 1 and 4 DTMF characters"}, kLockBox, true},
    {"TerminatorOfTwoCharacters", {{kTerminatorBox, "AB"}},
     std::pair{"Terminator Code", "Terminator Digit invalid.  Must be a single DTMF character"}, kTerminatorBox,
     true},
    {"TerminatorE", {{kTerminatorBox, "e"}},
     std::pair{"Terminator Code", "Terminator Digit invalid.  Must be a single DTMF character"}, kTerminatorBox,
     true},
    {"UnlockHoldingTheCurrentTerminator", {{kPort2, "9d76"}},
     std::pair{"Unlock Code and Terminator Conflict", "Port 2 Unlock Code cannot contain the Terminator Digit'D'"},
     kPort2, false},
    {"UnlockHoldingTheNewTerminator", {{kTerminatorBox, "c"}, {kPort3, "9C"}},
     std::pair{"Unlock Code and Terminator Conflict", "Port 3 Unlock Code cannot contain the Terminator Digit'C'"},
     kPort3, false},
    {"CurrentUnlockHoldingTheNewTerminator", {{kTerminatorBox, "2"}},
     std::pair{"Unlock Code and Terminator Conflict", "Port 1 Unlock Code cannot contain the Terminator Digit'2'"},
     kPort1, false},
    {"NewTerminatorEqualToTheLock", {{kTerminatorBox, "#"}},
     std::pair{"Lock Code and Terminator Conflict", "Lock Code cannot contain the Terminator Digit"}, kLockBox,
     false},
    {"NewLockHoldingTheNewTerminator", {{kLockBox, "*5"}, {kTerminatorBox, "5"}},
     std::pair{"Lock Code and Terminator Conflict", "Lock Code cannot contain the Terminator Digit"}, kLockBox,
     false},
    {"OldTerminatorInAnUnlockWhileItChanges", {{kTerminatorBox, "C"}, {kPort2, "9D"}}, std::nullopt, std::nullopt,
     false},
    {"LowerCaseAndBlanksTakenUpper", {{kPort3, "  a1b "}, {kLockBox, "c"}}, std::nullopt, std::nullopt, false},
};

// Gives the three handlers one signature: the result is the box that needs the focus, or nullopt
// when the codes were accepted. Record leaves the switch by break so that the function ends in a
// return on every path.
std::optional<CodeBox> Press(AccessCodeWorld& world, Button button) {
    switch (button) {
        case Button::Send: return world.codes.cmdSend_Click();
        case Button::Save: return world.codes.cmdSave_Click();
        case Button::Record: break;
    }
    return world.codes.cmdRecord_Click();
}

class AccessCodeRules : public ::testing::TestWithParam<std::tuple<RuleCase, Button>> {};

// Uses Change alone and never Validate, so a refusal can only come from the button's own checks.
// That matters because a user can press a button without the focus check having caught the bad
// code.
TEST_P(AccessCodeRules, EachButtonChecksEveryNewCodeItself) {
    const auto& [param, button] = GetParam();
    AccessCodeWorld world;
    // Typed only: no box lost the focus, so no check has run.
    for (const Typed& typed : param.typed) world.codes.Change(typed.box, typed.text);
    // Read after the typing and before the button, so the later comparison covers exactly what the
    // button wrote.
    const std::string before = testing::ReadFileBytes(world.config.DatFileName);

    // A case with a refusal still counts as accepted for Record when only a conflict is wrong:
    // "9d76" stops Send and Save but is recorded as 9D76.
    const bool refused = param.refusal && (button != Button::Record || param.recordRefuses);
    if (refused) {
        world.dialogs.ExpectMessage(param.refusal->first, MessageAnswer::Ok, param.refusal->second);
    } else if (button == Button::Send) {
        // Send asks before it transmits. Answering No ends it after the second box, so an accepted
        // Send can be checked without any traffic to a controller.
        world.dialogs.ExpectMessage("UPDATE CONTROLLER", MessageAnswer::No)
            .ExpectMessage("CONTROLLER NOT UPDATED", MessageAnswer::Ok);
    }
    const std::optional<CodeBox> focus = Press(world, button);
    EXPECT_TRUE(world.dialogs.AllAnswered());
    if (refused) {
        EXPECT_EQ(focus, param.focus);
        const auto shown = world.dialogs.Messages().back();
        EXPECT_EQ(shown.text, param.refusal->second);
        EXPECT_EQ(shown.icon, MessageIcon::Exclamation);
        EXPECT_EQ(shown.buttons, MessageButtons::Ok);
        // A refusal keeps the edit pending, so the user's typing is not lost and Close would still
        // object.
        EXPECT_NE(world.codes.PendingEdit(), -1);
        // Nothing of a refused code reaches the file.
        EXPECT_EQ(testing::ReadFileBytes(world.config.DatFileName), before);
        return;
    }
    EXPECT_EQ(focus, std::nullopt);
    // Every typed code went where its button sends it, trimmed and upper-cased.
    for (const Typed& typed : param.typed) {
        // Builds the expected code independently of the window. Dropping every blank equals
        // trimming here only because the cases have blanks at the ends alone; a case with a blank
        // inside would need real trimming.
        std::string code;
        for (char c : typed.text)
            if (c != ' ') code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Record makes the typed code the current one, while Send and Save keep it as a new code.
        if (button == Button::Record)
            EXPECT_EQ(CurrentAccessCode(world.config, typed.box.code, typed.box.port), code);
        else
            EXPECT_EQ(NewAccessCode(world.config, typed.box.code, typed.box.port), code);
        // Only Send raises the changed flag, and it stays raised even though the update was
        // declined. Save and Record must leave it down.
        EXPECT_EQ(NewAccessCodeChanged(world.config, typed.box.code, typed.box.port), button == Button::Send);
    }
}

// Joins case and button, as in "TerminatorESave", so a failing combination can be picked out with
// a test filter.
std::string RuleCaseName(const ::testing::TestParamInfo<std::tuple<RuleCase, Button>>& info) {
    static const char* const kButtons[] = {"Send", "Save", "Record"};
    return std::string(std::get<0>(info.param).name) + kButtons[static_cast<int>(std::get<1>(info.param))];
}

// Twelve cases times three buttons give 36 tests.
INSTANTIATE_TEST_SUITE_P(Cases, AccessCodeRules,
                         ::testing::Combine(::testing::ValuesIn(kRuleCases),
                                            ::testing::Values(Button::Send, Button::Save, Button::Record)),
                         RuleCaseName);

// The codes are put in the model before Form_Load, because the window works on what it read at
// loading. Ports 1 and 2 show both sides: a box with a new code is red and that code is effective,
// a box without one falls back to the current code.
TEST(AccessCodesTest, LoadShowsTheModelsNewCodesInRedAndTheirEffectiveCodes) {
    AccessCodeWorld world;
    world.config.NewPortUnlock[2] = "9876";
    world.config.NewTerminator = "C";
    world.codes.Form_Load();
    EXPECT_EQ(world.codes.WorkNew(kPort2), "9876");
    EXPECT_TRUE(world.codes.Red(kPort2));
    EXPECT_EQ(world.codes.Effective(kPort2), "9876");
    EXPECT_EQ(world.codes.WorkNew(kPort1), "");
    EXPECT_FALSE(world.codes.Red(kPort1));
    EXPECT_EQ(world.codes.Effective(kPort1), "12468");
    EXPECT_EQ(world.codes.Current(kPort1), "12468");
    EXPECT_EQ(world.codes.Effective(kLockBox), "#");
    EXPECT_EQ(world.codes.Effective(kTerminatorBox), "C");
    // Filling the boxes from the model must not count as typing, or Close would complain right
    // after opening.
    EXPECT_EQ(world.codes.PendingEdit(), -1);
}

// PendingEdit tells which kind of box was typed in last: 1 for an unlock code, 2 for the lock, 3
// for the terminator, and -1 when nothing is pending.
TEST(AccessCodesTest, TypingMarksTheBoxAndItsPendingCode) {
    AccessCodeWorld world;
    world.codes.NewPortUnlockSet_Change(3, " 7a ");
    EXPECT_EQ(world.codes.WorkNew(kPort3), "7A");
    EXPECT_TRUE(world.codes.Red(kPort3));
    EXPECT_EQ(world.codes.PendingEdit(), 1);
    // Blanks alone are no code; only the lock box turns red for them.
    world.codes.NewPortUnlockSet_Change(3, "  ");
    EXPECT_FALSE(world.codes.Red(kPort3));
    world.codes.NewLockSet_Change(" ");
    EXPECT_TRUE(world.codes.Red(kLockBox));
    EXPECT_EQ(world.codes.WorkNew(kLockBox), "");
    EXPECT_EQ(world.codes.PendingEdit(), 2);
    world.codes.NewTerminatorSet_Change("b");
    EXPECT_EQ(world.codes.PendingEdit(), 3);
    EXPECT_EQ(world.codes.WorkNew(kTerminatorBox), "B");
}

// Typing alone leaves the effective code as it was; Validate moves it. So "c" shows D until the
// focus leaves and C afterwards, and an emptied box goes back to the current D.
TEST(AccessCodesTest, TheFocusLeavingABoxChecksItAndSetsItsEffectiveCode) {
    AccessCodeWorld world;
    world.codes.NewTerminatorSet_Change("c");
    EXPECT_EQ(world.codes.Effective(kTerminatorBox), "D");
    EXPECT_EQ(world.codes.Validate(kTerminatorBox), std::nullopt);
    EXPECT_EQ(world.codes.Effective(kTerminatorBox), "C");
    world.codes.NewTerminatorSet_Change("");
    EXPECT_EQ(world.codes.Validate(kTerminatorBox), std::nullopt);
    EXPECT_EQ(world.codes.Effective(kTerminatorBox), "D");
    world.codes.NewLockSet_Change("12345");
    world.dialogs.ExpectMessage("Lock Code", MessageAnswer::Ok);
    EXPECT_EQ(world.codes.Validate(kLockBox), kLockBox);
    // The refused "12345" must not become effective, so the lock in force stays "#".
    EXPECT_EQ(world.codes.Effective(kLockBox), "#");
}

// Close returns true when the window may hide. It goes by the pending edit and not by the text in
// the boxes, which is why an empty box can still block it.
TEST(AccessCodesTest, CloseRightAfterOpeningHidesAfterAnyTypingAsksFirst) {
    AccessCodeWorld world;
    EXPECT_TRUE(world.codes.cmdClose_Click());
    EXPECT_TRUE(world.dialogs.Transcript().empty());

    // A character typed and deleted again still counts.
    world.codes.NewPortUnlockSet_Change(1, "5");
    world.codes.NewPortUnlockSet_Change(1, "");
    world.dialogs.ExpectMessage("Unapplied Changes", MessageAnswer::Ok,
                                "You have unapplied changes\r\n\r\nEither apply them or cancel them");
    EXPECT_FALSE(world.codes.cmdClose_Click());
    EXPECT_EQ(world.dialogs.Messages().back().icon, MessageIcon::Exclamation);

    // Cancel answered No keeps the edit; Yes drops it and Close hides.
    world.codes.NewPortUnlockSet_Change(1, "5");
    world.dialogs.ExpectMessage("CANCEL UPDATE", MessageAnswer::No,
                                "This will cancel all changes that have not yet been sent to the controller\r\n\r\n"
                                "YES to proceed, NO to continue editing the data");
    world.codes.cmdCancel_Click();
    EXPECT_EQ(world.codes.WorkNew(kPort1), "5");
    world.dialogs.ExpectMessage("CANCEL UPDATE", MessageAnswer::Yes);
    world.codes.cmdCancel_Click();
    EXPECT_EQ(world.codes.WorkNew(kPort1), "");
    EXPECT_EQ(world.codes.PendingEdit(), -1);
    EXPECT_TRUE(world.codes.cmdClose_Click());
    EXPECT_TRUE(world.dialogs.AllAnswered());
}

// No and Cancel must end alike: the new codes and their flags are in the model, while the file's
// keys stay as they were and no line goes out.
TEST(AccessCodesTest, ADeclinedSendLeavesTheCodesAndFlagsInTheModelOnly) {
    for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Cancel}) {
        AccessCodeWorld world;
        // Taken before typing, to show later that the declined Send wrote none of the unlock keys.
        const auto before = world.UnlockKeys();
        world.codes.NewPortUnlockSet_Change(2, "9876");
        world.codes.NewLockSet_Change("*");
        world.dialogs.ExpectMessage("UPDATE CONTROLLER", answer)
            .ExpectMessage("CONTROLLER NOT UPDATED", MessageAnswer::Ok, "The controller was NOT updated");
        EXPECT_EQ(world.codes.cmdSend_Click(), std::nullopt);
        EXPECT_TRUE(world.dialogs.AllAnswered());
        const auto messages = world.dialogs.Messages();
        EXPECT_EQ(messages[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(messages[0].icon, MessageIcon::Question);
        // Cancel is the default button, so pressing Enter by reflex does not start an update.
        EXPECT_EQ(messages[0].defaultButton, MessageAnswer::Cancel);
        EXPECT_EQ(messages[0].text,
                  "Are you connected to the controller (serial mode)/ready to transmit updates (DTMF mode) at this "
                  "time?\r\n\r\nYES, I am connected/ready to transmit and want to update the controller\r\nNO, I am "
                  "not connected/not ready to transmit\r\nCANCEL, I do not want to update anything at this "
                  "time\r\n\r\nDo not answer yes if you are not connected/not ready to transmit or you risk blocking "
                  "further updates to the controller");
        EXPECT_EQ(messages[1].icon, MessageIcon::Information);
        EXPECT_EQ(world.config.NewPortUnlock[2], "9876");
        EXPECT_TRUE(world.config.NewPortUnlockChanged[2]);
        // Port 1 had no new code typed, so Send must not mark it as changed.
        EXPECT_FALSE(world.config.NewPortUnlockChanged[1]);
        EXPECT_EQ(world.config.NewLock, "*");
        EXPECT_TRUE(world.config.NewLockChanged);
        // The lock was typed last, hence 2. A declined Send leaves the edit pending, unlike a
        // successful Save or Record, which set it to -1.
        EXPECT_EQ(world.codes.PendingEdit(), 2);
        EXPECT_EQ(world.UnlockKeys(), before);
        EXPECT_TRUE(world.Lines().empty());
    }
}

// Send checks and stores port by port, with no rollback. "4444" is already in the model with its
// flag set when "55D" fails on the terminator D; the refused code itself is not stored.
TEST(AccessCodesTest, AConflictAtPortTwoLeavesWhatPortOneStored) {
    AccessCodeWorld world;
    world.codes.NewPortUnlockSet_Change(1, "4444");
    world.codes.NewPortUnlockSet_Change(2, "55D");
    world.dialogs.ExpectMessage("Unlock Code and Terminator Conflict", MessageAnswer::Ok);
    EXPECT_EQ(world.codes.cmdSend_Click(), kPort2);
    EXPECT_EQ(world.config.NewPortUnlock[1], "4444");
    EXPECT_TRUE(world.config.NewPortUnlockChanged[1]);
    EXPECT_EQ(world.config.NewPortUnlock[2], "");
    EXPECT_FALSE(world.config.NewPortUnlockChanged[2]);
}

// The new codes go to their own keys beside the current ones: port 3 keeps 32468 as current while
// 3A* is stored as new, and the terminator stays D with C waiting.
TEST(AccessCodesTest, SaveWritesTheNewCodesOnlyAndTouchesNoFlag) {
    AccessCodeWorld world;
    world.codes.NewPortUnlockSet_Change(3, "3a*");
    world.codes.NewTerminatorSet_Change("c");
    EXPECT_EQ(world.codes.cmdSave_Click(), std::nullopt);
    EXPECT_TRUE(world.dialogs.Transcript().empty());
    auto keys = world.UnlockKeys();
    EXPECT_EQ(keys["currentportunlock(3)"], "32468");
    EXPECT_EQ(keys["newportunlock(3)"], "3A*");
    EXPECT_EQ(keys["terminator"], "D");
    EXPECT_EQ(keys["newterminator"], "C");
    EXPECT_FALSE(world.config.NewPortUnlockChanged[3]);
    EXPECT_FALSE(world.config.NewTerminatorChanged);
    EXPECT_EQ(world.codes.PendingEdit(), -1);
    // The window shows them again as new codes.
    EXPECT_EQ(world.codes.WorkNew(kPort3), "3A*");
    EXPECT_TRUE(world.codes.Red(kPort3));
    EXPECT_TRUE(world.Lines().empty());
}

// Record covers every new code in the model, not just those typed now: the lock "*" was there
// before loading and becomes current along with 1111 and B. Each new code is then emptied, in the
// model and in the file.
TEST(AccessCodesTest, RecordMakesTheCodesCurrentInTheModelAndTheFileWithoutSending) {
    AccessCodeWorld world;
    world.config.NewLock = "*";  // saved for later before
    // Set to true so that the check after Record would notice if the model had been marked as
    // unsaved.
    world.config.DatSaved = true;
    world.codes.Form_Load();
    world.codes.NewPortUnlockSet_Change(1, "1111");
    world.codes.NewTerminatorSet_Change("b");
    EXPECT_EQ(world.codes.cmdRecord_Click(), std::nullopt);
    EXPECT_TRUE(world.dialogs.Transcript().empty());
    EXPECT_EQ(world.config.CurrentPortUnlock[1], "1111");
    EXPECT_EQ(world.config.NewPortUnlock[1], "");
    EXPECT_EQ(world.config.Lock, "*");
    EXPECT_EQ(world.config.NewLock, "");
    EXPECT_EQ(world.config.Terminator, "B");
    EXPECT_TRUE(world.config.DatSaved);  // the keys are on disk already
    auto keys = world.UnlockKeys();
    EXPECT_EQ(keys["currentportunlock(1)"], "1111");
    EXPECT_EQ(keys["newportunlock(1)"], "");
    // Port 2 has no new code, so its current code must survive; an empty new code must not
    // overwrite it.
    EXPECT_EQ(keys["currentportunlock(2)"], "22468");
    EXPECT_EQ(keys["lock"], "*");
    EXPECT_EQ(keys["newlock"], "");
    EXPECT_EQ(keys["terminator"], "B");
    EXPECT_EQ(keys["newterminator"], "");
    EXPECT_TRUE(world.Lines().empty());
    EXPECT_EQ(world.codes.PendingEdit(), -1);
    // The code has moved from new to current, so the box no longer has anything to mark in red.
    EXPECT_FALSE(world.codes.Red(kPort1));
}

// Whatever is typed, only DTMF characters reach the model and the file.
TEST(AccessCodesTest, AnyCharacterTypedMeetsTheRules) {
    // Characters 1 to 127 each stand alone; zero is left out. The longer strings add multi-byte
    // UTF-8, a line break, and the brackets, equals sign and quotes that could disturb a file of
    // sections and keys.
    std::vector<std::string> typed;
    for (int c = 1; c < 128; ++c) typed.emplace_back(1, static_cast<char>(c));
    for (const char* odd : {"\xC3\xA9", "\xE2\x82\xAC", "1\r\n2", "=", "[Unlock]", "\"1\""}) typed.emplace_back(odd);
    const std::string dtmf = "0123456789ABCD*#";
    AccessCodeWorld world;
    for (const std::string& text : typed) {
        world.codes.NewPortUnlockSet_Change(2, text);
        std::string upper = text;
        // The cast to unsigned char is needed for bytes such as 0xC3: where char is signed they
        // are negative, and std::toupper is undefined for negative values other than EOF.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // D is a DTMF character but also the current terminator, so "d" and "D" meet the conflict
        // box instead of the box for invalid codes.
        const bool valid = upper.size() == 1 && dtmf.find(upper[0]) != std::string::npos && upper != "D";
        // Only the space counts as blank and is accepted as no code. A tab is not trimmed away and
        // is refused like any other invalid character.
        const bool blank = upper == " ";
        if (!valid && !blank)
            world.dialogs.ExpectMessage(upper == "D" ? "Unlock Code and Terminator Conflict" : "Unlock Code Port 2",
                                        MessageAnswer::Ok);
        world.codes.cmdSave_Click();
        // Prints the character's number, since control characters would be unreadable in the
        // failure message.
        EXPECT_TRUE(world.dialogs.AllAnswered()) << static_cast<int>(text[0]);
        const std::string stored = world.config.NewPortUnlock[2];
        EXPECT_EQ(stored, valid ? upper : "") << static_cast<int>(text[0]);
        // The file must agree with the model after a refusal as well as after a save.
        EXPECT_EQ(ReadSetting("Unlock", "NewPortUnlock(2)", world.config.DatFileName), stored);
        // The next character meets a window without a code saved.
        world.config.NewPortUnlock[2].clear();
        ASSERT_TRUE(WriteNewAccessCode(world.config, AccessCode::PortUnlock, 2));
        world.codes.Form_Load();
    }
}

}  // namespace
}  // namespace qm740
