/*
 * Checks how the [Unlock] section of a DAT file is loaded: which codes are accepted, which are
 * replaced, what the user is told and what is logged. Each case starts from a valid section,
 * changes the keys it is about and runs LoadAccessCodeSection on the result. The boxes it expects
 * are queued before that call, because the load shows them while it runs. Afterwards the table
 * cases compare all codes as one joined line, then the flag for opening the unlock window and the
 * log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/DatSections.h"
#include "support/DatLoadFixture.h"
#include "support/DatText.h"

namespace qm740 {
namespace {

using testing::DatLoadFixture;
using testing::DatText;
using testing::ExpectLogEntries;
using testing::kVersionHead;

// One departure from the valid section. An empty string keeps the key in the file without a value,
// which is a different case from nullopt.
struct AccessCodeChange {
    std::string key;
    std::optional<std::string> value;  // nullopt: the key is not in the file
};
using AccessCodeChanges = std::vector<AccessCodeChange>;

// A valid [Unlock] with no new codes waiting.
std::string DatWith(const AccessCodeChanges& changes) {
    DatText dat(kVersionHead);
    dat.Set("Unlock", "CurrentPortUnlock(1)", "11111").Set("Unlock", "NewPortUnlock(1)", "");
    dat.Set("Unlock", "CurrentPortUnlock(2)", "2222").Set("Unlock", "NewPortUnlock(2)", "");
    dat.Set("Unlock", "CurrentPortUnlock(3)", "3A3*").Set("Unlock", "NewPortUnlock(3)", "");
    dat.Set("Unlock", "Lock", "*9").Set("Unlock", "NewLock", "");
    dat.Set("Unlock", "Terminator", "#").Set("Unlock", "NewTerminator", "");
    // Applied after the valid values, so that they override them and a case has to name just the
    // keys it is about.
    for (const AccessCodeChange& change : changes) dat.SetOrRemove("Unlock", change.key, change.value);
    return dat.Text();
}

// Every code of the section in one line, so a code landing in the wrong item
// shows: current unlock codes | new unlock codes | lock | new lock |
// terminator | new terminator.
std::string Codes(const Configuration& c) {
    // Index 0 is left out because ports count from 1, as in the file's keys.
    return c.CurrentPortUnlock[1] + "," + c.CurrentPortUnlock[2] + "," + c.CurrentPortUnlock[3] + "|" +
           c.NewPortUnlock[1] + "," + c.NewPortUnlock[2] + "," + c.NewPortUnlock[3] + "|" + c.Lock + "|" +
           c.NewLock + "|" + c.Terminator + "|" + c.NewTerminator;
}
// What Codes gives for the unchanged section. The empty places are the new codes: three between
// the commas, one between the bars after *9, and the new terminator after the last bar.
const std::string kValidCodes = "11111,2222,3A3*|,,|*9||#|";

// A box that a case expects, told by its title and a piece of its text. The full wording is
// compared in separate tests further down, which keeps the rows short.
struct Box {
    std::string title;
    std::string textPart;
};

// One row of the tables. Boxes and log entries are counted apart, because they need not go
// together: a lock equal to the terminator shows a box but logs nothing, and an invalid new code
// is logged without a box.
struct AccessCase {
    const char* name;
    AccessCodeChanges changes;
    std::vector<Box> boxes;  // in the order they must come
    std::string codes;
    int entries;
    std::string logPart;
    bool openUnlockAfterLoad;
};

void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }
// These names are used as they stand, so a new row must keep to letters, digits and underscores
// and must not repeat a name within its table.
std::string AccessCaseName(const ::testing::TestParamInfo<AccessCase>& info) { return info.param.name; }

// The rows for current codes fix the limits: up to eight characters for an unlock code, up to four
// for the lock and one for the terminator, all of them DTMF characters. Letters are raised to
// upper case before the check, so 12e is logged as 12E. An invalid code is reported in a box,
// logged and replaced: 17403, 27403 and 37403 for ports 1 to 3, # for the lock and D for the
// terminator.
class AccessCodes : public ::testing::TestWithParam<AccessCase> {};

TEST_P(AccessCodes, LoadCheckAndTellTheUser) {
    const AccessCase& param = GetParam();
    DatLoadFixture fixture(DatWith(param.changes));
    for (const auto& box : param.boxes) fixture.dialogs.ExpectMessage(box.title, MessageAnswer::Ok, box.textPart);

    LoadAccessCodeSection(*fixture.load);

    // A box that was expected but did not come raises no failure by itself during the load, so the
    // fake is asked here.
    EXPECT_TRUE(fixture.dialogs.AllAnswered()) << fixture.dialogs.Pending() << " expected boxes not shown";
    EXPECT_EQ(Codes(fixture.config), param.codes);
    EXPECT_EQ(fixture.config.OpenUnlockAfterLoad, param.openUnlockAfterLoad);
    ExpectLogEntries(fixture, param.entries, param.logPart);
}

// The text part names the port, so a box for the wrong port does not pass for the right one.
const Box kUnlockBox1{"INVALID UNLOCK CODE", "Unlock Code for Port 1 and will use"};
const Box kUnlockBox2{"INVALID UNLOCK CODE", "Unlock Code for Port 2 and will use"};
const Box kUnlockBox3{"INVALID UNLOCK CODE", "Unlock Code for Port 3 and will use"};
const Box kLockBox{"INVALID LOCK CODE", "valid Lock Code"};
const Box kTerminatorBox{"INVALID TERMINATOR CODE", "If that is not the Terminator Code"};
const Box kSameBox{"Error!", "Current Lock Code and Current Terminator Digit are the same"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Current, AccessCodes, ::testing::Values(
    AccessCase{"AllValid", {}, {}, kValidCodes, 0, "", false},
    AccessCase{"UnlockOfNineCharacters", {{"CurrentPortUnlock(1)", "123456789"}}, {kUnlockBox1},
               "17403,2222,3A3*|,,|*9||#|", 1,
               "Special Codes/Autopatch: Unlock/Lock/Terminator: Port 1 not valid -- DAT item: CurrentPortUnlock(1)\r\n"
               "Value received is '123456789'\r\nValue has been defaulted to 17403", false},
    AccessCase{"UnlockOfEightCharacters", {{"CurrentPortUnlock(1)", "12345678"}}, {},
               "12345678,2222,3A3*|,,|*9||#|", 0, "", false},
    AccessCase{"UnlockWithNonDtmfCharacter", {{"CurrentPortUnlock(3)", "12e"}}, {kUnlockBox3},
               "11111,2222,37403|,,|*9||#|", 1, "Port 3 not valid -- DAT item: CurrentPortUnlock(3)\r\n"
               "Value received is '12E'", false},
    AccessCase{"UnlockInLowerCase", {{"CurrentPortUnlock(2)", "1a2b"}}, {},
               "11111,1A2B,3A3*|,,|*9||#|", 0, "", false},
    AccessCase{"UnlockMissing", {{"CurrentPortUnlock(2)", std::nullopt}}, {kUnlockBox2},
               "11111,27403,3A3*|,,|*9||#|", 1, "DAT item: CurrentPortUnlock(2)\r\nValue received is ''\r\n", false},
    AccessCase{"AllUnlockCodesInvalid",
               {{"CurrentPortUnlock(1)", "x"}, {"CurrentPortUnlock(2)", "x"}, {"CurrentPortUnlock(3)", "x"}},
               {kUnlockBox1, kUnlockBox2, kUnlockBox3}, "17403,27403,37403|,,|*9||#|", 3, "", false},
    AccessCase{"LockOfFourCharacters", {{"Lock", "12ab"}}, {}, "11111,2222,3A3*|,,|12AB||#|", 0, "", false},
    AccessCase{"LockOfFiveCharacters", {{"Lock", "12345"}, {"Terminator", "D"}}, {kLockBox},
               "11111,2222,3A3*|,,|#||D|", 1,
               "Special Codes/Autopatch: Unlock/Lock/Terminator: Lock not valid -- DAT item: Lock\r\n"
               "Value received is '12345'\r\nValue has been defaulted to #", false},
    AccessCase{"TerminatorOfTwoCharacters", {{"Terminator", "#1"}}, {kTerminatorBox},
               "11111,2222,3A3*|,,|*9||D|", 1,
               "Special Codes/Autopatch: Unlock/Lock/Terminator: Terminator not valid -- DAT item: Terminator\r\n"
               "Value received is '#1'\r\nValue has been defaulted to D", false}), AccessCaseName);

// Lock and terminator are compared after upper-casing and after defaults are filled in. Lock 12345
// falls back to #, which then equals the terminator # and brings a second box; the earlier row
// with that lock sets the terminator to D to avoid this. Whole codes are compared, so #1 beside #
// is allowed. A match leaves both codes as they are and sets OpenUnlockAfterLoad.
INSTANTIATE_TEST_SUITE_P(LockAgainstTerminator, AccessCodes, ::testing::Values(
    AccessCase{"SameCharacter", {{"Lock", "#"}}, {kSameBox}, "11111,2222,3A3*|,,|#||#|", 0, "", true},
    AccessCase{"SameAfterUpperCasing", {{"Lock", "d"}, {"Terminator", "D"}}, {kSameBox},
               "11111,2222,3A3*|,,|D||D|", 0, "", true},
    AccessCase{"LockBeginningWithTerminator", {{"Lock", "#1"}}, {}, "11111,2222,3A3*|,,|#1||#|", 0, "", false},
    AccessCase{"DefaultedLockMeetsTerminator", {{"Lock", "12345"}}, {kLockBox, kSameBox},
               "11111,2222,3A3*|,,|#||#|", 1, "DAT item: Lock\r\n", true},
    AccessCase{"DefaultedTerminatorMeetsLock", {{"Lock", "D"}, {"Terminator", std::nullopt}},
               {kTerminatorBox, kSameBox}, "11111,2222,3A3*|,,|D||D|", 1, "DAT item: Terminator\r\n", true}),
    AccessCaseName);

// A complete upload makes a new code current, so the new codes are held to
// the limits of the current ones; an empty one means none is waiting.
INSTANTIATE_TEST_SUITE_P(New, AccessCodes, ::testing::Values(
    AccessCase{"ValidNewCodesUpperCased", {{"NewPortUnlock(2)", "a1"}, {"NewLock", "b"}, {"NewTerminator", "c"}},
               {}, "11111,2222,3A3*|,A1,|*9|B|#|C", 0, "", false},
    AccessCase{"NewUnlockOfNineCharacters", {{"NewPortUnlock(1)", "123456789"}}, {}, kValidCodes, 1,
               "Special Codes/Autopatch: Unlock/Lock/Terminator: New Unlock Code: Port 1 not valid -- DAT item: "
               "NewPortUnlock(1)\r\nValue received is '123456789'\r\nValue has been defaulted to \r\n", false},
    AccessCase{"NewUnlockWithNonDtmfCharacter", {{"NewPortUnlock(3)", "1x"}}, {}, kValidCodes, 1,
               "DAT item: NewPortUnlock(3)\r\nValue received is '1X'", false},
    AccessCase{"NewLockOfFiveCharacters", {{"NewLock", "12345"}}, {}, kValidCodes, 1,
               "Special Codes/Autopatch: Unlock/Lock/Terminator: New Lock Code not valid -- DAT item: NewLock", false},
    AccessCase{"NewTerminatorOfTwoCharacters", {{"NewTerminator", "12"}}, {}, kValidCodes, 1,
               "Special Codes/Autopatch: Unlock/Lock/Terminator: New Terminator not valid -- DAT item: NewTerminator",
               false},
    AccessCase{"NewCodesMissing", {{"NewPortUnlock(1)", std::nullopt}, {"NewLock", std::nullopt},
                                   {"NewTerminator", std::nullopt}}, {}, kValidCodes, 0, "", false}), AccessCaseName);
// clang-format on

TEST(DatAccessCodeSection, BoxesCarryTheirWholeTextIconAndOkButton) {
    // One load brings all three kinds of box in a fixed order: the unlock code, then the lock,
    // then the clash, which arises because the lock falls back to # and the terminator is # too.
    DatLoadFixture fixture(DatWith({{"CurrentPortUnlock(2)", "x"}, {"Lock", ""}, {"Terminator", "#"}}));
    fixture.dialogs.ExpectMessage("INVALID UNLOCK CODE", MessageAnswer::Ok)
        .ExpectMessage("INVALID LOCK CODE", MessageAnswer::Ok)
        .ExpectMessage("Error!", MessageAnswer::Ok);
    LoadAccessCodeSection(*fixture.load);

    const auto boxes = fixture.dialogs.Messages();
    // Stops the test on a wrong count, since the lines below index boxes 0 to 2.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text,
              "The DAT file does not have a valid Unlock Code for Port 2 and will use the factory default unlock code "
              "as specified in the QM740 Operations Manual\r\n\r\nIf that is not the Unlock Code, you must correct "
              "the Unlock Code data before you can upload any other changes to the controller");
    EXPECT_EQ(boxes[1].text,
              "The DAT file does not have a valid Lock Code and will use the factory default lock code as specified "
              "in the QM740 Operations Manual\r\n\r\nIf that is not the Lock Code, you must correct the Lock Code "
              "data before you can upload any other changes to the controller");
    EXPECT_EQ(boxes[2].text,
              "ERROR! Your Current Lock Code and Current Terminator Digit are the same. This is not allowed! You "
              "must change one or the other before you proceed further");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(boxes[i].icon, MessageIcon::Critical) << i;
        EXPECT_EQ(boxes[i].buttons, MessageButtons::Ok) << i;
    }
    EXPECT_EQ(boxes[2].icon, MessageIcon::None);
    EXPECT_EQ(boxes[2].buttons, MessageButtons::Ok);
}

TEST(DatAccessCodeSection, TerminatorBoxEndsWithWhatTheUserMustDo) {
    // E is no DTMF character, and the default D differs from the valid lock *9, so the terminator
    // box comes alone.
    DatLoadFixture fixture(DatWith({{"Terminator", "E"}}));
    fixture.dialogs.ExpectMessage("INVALID TERMINATOR CODE", MessageAnswer::Ok);
    LoadAccessCodeSection(*fixture.load);
    const auto boxes = fixture.dialogs.Messages();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string tail =
        "\r\n\r\nIf that is not the Terminator Code, you must correct the Terminator Code data before you can upload "
        "any other changes to the controller";
    // Guards the subtraction below: with a shorter text the unsigned difference would wrap round
    // and substr would throw.
    ASSERT_GT(boxes[0].text.size(), tail.size());
    EXPECT_EQ(boxes[0].text.substr(boxes[0].text.size() - tail.size()), tail);
    // The first paragraph says the file's terminator is not valid and the
    // factory default is used.
    EXPECT_EQ(boxes[0].text.rfind("The DAT file does not have a valid Terminator Code", 0), 0u) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("factory default terminator"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].icon, MessageIcon::Critical);
}

TEST(DatAccessCodeSection, PendingNewCodesLoadWithoutChangedFlagsAndNoSectionIsMarked) {
    // The value bax becomes BAX and fails because X is no DTMF character. It brings a defaulted
    // current code into the same load, which must set DatHasErrors but mark neither section as
    // modified.
    DatLoadFixture fixture(DatWith({{"NewPortUnlock(1)", "4321"}, {"NewLock", "9"}, {"NewTerminator", "*"},
                                    {"CurrentPortUnlock(1)", "bax"}}));
    fixture.dialogs.ExpectMessage("INVALID UNLOCK CODE", MessageAnswer::Ok);
    LoadAccessCodeSection(*fixture.load);
    const Configuration& c = fixture.config;
    EXPECT_EQ(c.NewPortUnlock[1], "4321");
    // A new code that comes from the file is already stored there, so it does not count as a
    // change the user has made.
    EXPECT_FALSE(c.NewPortUnlockChanged[1]);
    EXPECT_FALSE(c.NewLockChanged);
    EXPECT_FALSE(c.NewTerminatorChanged);
    EXPECT_FALSE(c.AutopatchModified);
    EXPECT_FALSE(c.PortSwitchesModified);
    EXPECT_TRUE(c.DatHasErrors);  // the defaulted current code still counts
}

}  // namespace
}  // namespace qm740
