// The DTMF memories editor's presenter: the memory and parameter checks with
// their boxes, the terminator warning, the memories the clock option brings,
// Apply's flags and the save-and-reload law.
#include "editors/logic/DtmfEditor.h"

#include <gtest/gtest.h>

#include "support/EditorPresenterFixture.h"
#include "support/SaveReload.h"

namespace qm740 {
namespace {

// Drives a DtmfEditor through the calls a form would make: Edit puts text in a field, Leave tidies
// and checks it and may hand back a refusal box, TakeWarning collects the terminator warning, and
// Apply checks again before copying to the config. The tests compare three things along the way:
// the editor's working text, its pending code and the config with its changed flags. A change to
// the clock option counts only after a new Load, so those tests go through Reload.
class DtmfEditorTest : public testing::EditorPresenterTest {
protected:
    DtmfEditorTest() : EditorPresenterTest(DtmfEditor()) {}

    // Memory n, whichever field holds it.
    FieldRef Memory(std::size_t n) {
        // Memories past the first block sit in a second DTMFSet field that counts from 1 again.
        // With a first block of twenty, memory 41 becomes index 21 with 20 as the third argument.
        return n <= kDtmfMemoriesWithoutRtc ? At("DTMFSet", n) : At("DTMFSet", n - kDtmfMemoriesWithoutRtc,
                                                                    kDtmfMemoriesWithoutRtc);
    }
    // The option goes into the config before Load, so the load sees it. Config values a test
    // planted beforehand are read by the same Load.
    void Reload(bool hasRtc) {
        config.HasRTC = hasRtc;
        editor.Load();
    }
};

// One row of the memory check. A digit equal to the current terminator only warns, while one equal
// to the new terminator is refused, so the two outcomes are held apart and a row may expect both.
struct MemoryCase {
    const char* typed;
    const char* terminator;
    const char* newTerminator;
    const char* held;           // the working text after the leave
    const char* refusedText;    // the start of the refusal's text, null when accepted
    bool terminatorWarning;
};
// GoogleTest finds this by its name and prints the row readably when a case fails, instead of its
// raw bytes.
void PrintTo(const MemoryCase& c, std::ostream* os) {
    *os << '"' << c.typed << "\" terminator \"" << c.terminator << "\" new \"" << c.newTerminator << '"';
}

class DtmfMemoryCheckTest : public DtmfEditorTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(DtmfMemoryCheckTest, SpacesOutChecksAndWarns) {
    const MemoryCase& c = GetParam();
    // No Load follows in this test, so the check has to use the terminators the config holds when
    // the memory is checked.
    config.Terminator = c.terminator;
    config.NewTerminator = c.newTerminator;
    editor.Edit(Memory(7), c.typed);
    // The edit alone sets the pending code, before any check has run.
    EXPECT_EQ(editor.Pending(), kDtmfMemoryPendingCode);
    const auto box = editor.Leave(Memory(7));
    // Leave returns just the refusal, so the warning has to be fetched separately. Both can be
    // there after one leave.
    const auto warning = editor.TakeWarning();
    // The tidied text stays in the box even when it is refused: "1x" is held as "1 X".
    EXPECT_EQ(editor.Working(Memory(7)), c.held);
    // Stops the case here on a mismatch, since an unexpected box would otherwise send a null
    // refusedText into rfind.
    ASSERT_EQ(box.has_value(), c.refusedText != nullptr) << c.typed;
    if (box) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(box->text.rfind(c.refusedText, 0), 0u) << box->text;
        EXPECT_EQ(box->title, "DTMF Memory 7");
        EXPECT_EQ(box->icon, MessageIcon::Exclamation);
    }
    ASSERT_EQ(warning.has_value(), c.terminatorWarning) << c.typed;
    if (warning) {
        EXPECT_EQ(warning->title, "DTMF Strings");
        EXPECT_EQ(warning->icon, MessageIcon::Exclamation);
        // The terminator is shown in upper case. The row with terminator "d" expects 'D' here too.
        EXPECT_EQ(warning->text,
                  "*** WARNING  WARNING  WARNING ***\r\nThe DTMF string contains the character that is presently "
                  "defined as your DTMF Terminator ('D')\r\n\r\nChange the Terminator before trying to upload the "
                  "new DTMF strings or else change the DTMF strings");
    }
}

// One text serves for a wrong character and for too many: "1x" and the eleven digits of
// "1234567890#" both get it.
constexpr const char* kInvalidString = "Invalid DTMF String or DTMF String contains more characters than 10";
constexpr const char* kNewTerminator =
    "The DTMF string may not contain the character that is going to be uploaded to the controller as your new "
    "Terminator Digit ('C')";

// The placeholder "NONE STORED" contains a D yet draws no warning under terminator D, so it must
// not be searched as digits. A blank terminator must not match the spaces put between digits, as
// the last row shows. "D c" meets both terminators and gets the refusal as well as the warning.
INSTANTIATE_TEST_SUITE_P(
    Memories, DtmfMemoryCheckTest,
    ::testing::Values(MemoryCase{"12*a", "D", "", "1 2 * A", nullptr, false},
                      MemoryCase{"  123a ", "D", "", "1 2 3 A", nullptr, false},
                      MemoryCase{"", "D", "", "NONE STORED", nullptr, false},
                      MemoryCase{"NONE STORED", "D", "C", "NONE STORED", nullptr, false},
                      MemoryCase{"1234567890", "D", "", "1 2 3 4 5 6 7 8 9 0", nullptr, false},
                      MemoryCase{"1234567890#", "D", "", "1 2 3 4 5 6 7 8 9 0 #", kInvalidString, false},
                      MemoryCase{"1x", "D", "", "1 X", kInvalidString, false},
                      MemoryCase{"1-2", "D", "", "1 - 2", kInvalidString, false},
                      MemoryCase{"5d", "D", "", "5 D", nullptr, true},
                      MemoryCase{"5d", "d", "", "5 D", nullptr, true},
                      MemoryCase{"c5", "D", "C", "C 5", kNewTerminator, false},
                      MemoryCase{"D c", "D", "c", "D C", kNewTerminator, true},
                      MemoryCase{"5D", "", "", "5 D", nullptr, false},
                      MemoryCase{"5D", " ", "  ", "5 D", nullptr, false}));

// Here held is the text after the leave, and passes means that no box came back.
struct ParameterCase {
    const char* typed;
    const char* held;
    bool passes;
};
void PrintTo(const ParameterCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class DtmfParameterCheckTest : public DtmfEditorTest, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(DtmfParameterCheckTest, DurationAndDelayTakeOneTo255) {
    const ParameterCase& c = GetParam();
    // Pairs each field with its own pending code and box, so both run through the same rows.
    struct Box {
        const char* name;
        int pending;
        const char* text;
        const char* title;
    };
    // Text and title are compared in full, spelling included, so any rewording in the editor has
    // to be repeated here.
    for (const Box& b : {Box{"DTMFDurSet", kDtmfDurationPendingCode,
                             "DTMF Paramaters: Duration is invalid.  Must be integer number between 1 and 255",
                             "DTMF Paramters: Duration"},
                         Box{"DTMFDelaySet", kDtmfDelayPendingCode,
                             "DTMF Paramaters: Delay is invalid.  Must be integer number between 1 and 255",
                             "DTMF Paramters: Delay"}}) {
        editor.Edit(At(b.name, 0), c.typed);
        // On the second round the code must move on to the delay, even if the duration was refused
        // just before.
        EXPECT_EQ(editor.Pending(), b.pending);
        const auto box = editor.Leave(At(b.name, 0));
        EXPECT_EQ(editor.Working(At(b.name, 0)), c.held) << b.name;
        ASSERT_EQ(!box, c.passes) << b.name << " " << c.typed;
        if (box) {
            EXPECT_EQ(box->text, b.text);
            EXPECT_EQ(box->title, b.title);
        }
    }
}

// The rows stand on both sides of the range: 255 passes while 0 and 256 do not. An empty box is
// filled with "1" and so passes, and a refused value stays as typed.
INSTANTIATE_TEST_SUITE_P(Parameters, DtmfParameterCheckTest,
                         ::testing::Values(ParameterCase{"", "1", true}, ParameterCase{"255", "255", true},
                                           ParameterCase{" 40 ", "40", true}, ParameterCase{"0", "0", false},
                                           ParameterCase{"256", "256", false},
                                           ParameterCase{"NONE", "NONE", false},
                                           ParameterCase{"-5", "-5", false}));

// Clearing the placeholder makes room for typing, and leaving puts it back. Apply compares values,
// so the round trip ends without a changed flag although an edit was pending.
TEST_F(DtmfEditorTest, EnteringAnEmptyMemoryEmptiesTheBoxAsAnEdit) {
    ASSERT_EQ(editor.Working(Memory(4)), "NONE STORED");
    EXPECT_TRUE(editor.Enter(Memory(4)));
    EXPECT_EQ(editor.Working(Memory(4)), "");
    EXPECT_EQ(editor.Pending(), kDtmfMemoryPendingCode);
    EXPECT_FALSE(editor.Leave(Memory(4)));
    EXPECT_EQ(editor.Working(Memory(4)), "NONE STORED");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.DTMF[4], "NONE STORED");
    EXPECT_FALSE(config.DTMFChanged[4]);
}

// Memory 3 was neither left nor edited last, so only a check of the changed memories at Apply can
// find it. The valid memory 9 and the duration must then stay out of the config as well.
TEST_F(DtmfEditorTest, ApplyChecksEveryChangedMemoryAndCopiesNothingOnARefusal) {
    editor.Edit(Memory(3), "1x");
    editor.Edit(Memory(9), "5");  // the last edit, and valid
    editor.Edit(At("DTMFDurSet", 0), "90");
    const Configuration before = config;
    const auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->at, Memory(3));
    EXPECT_EQ(failure->box.title, "DTMF Memory 3");
    EXPECT_EQ(config.DTMF[9], before.DTMF[9]);
    EXPECT_EQ(config.DTMFDur, before.DTMFDur);
    // A refused Apply leaves the pending code of the last edit, here the duration.
    EXPECT_EQ(editor.Pending(), kDtmfDurationPendingCode) << "kept";
}

TEST_F(DtmfEditorTest, ApplyFlagsWhatDiffersAndMarksTheFileUnsaved) {
    // Starts as saved, so that Apply clearing the flag can be seen.
    config.DatSaved = true;
    editor.Edit(Memory(2), "12*a");
    editor.Edit(At("DTMFDelaySet", 0), "77");
    ASSERT_FALSE(editor.Apply());
    // The memory was never left, so Apply has to do the spacing and upper-casing itself.
    EXPECT_EQ(config.DTMF[2], "1 2 * A");
    EXPECT_EQ(config.DTMFDelay, "77");
    for (std::size_t n = 1; n <= kDTMFMemoryMax; ++n) EXPECT_EQ(config.DTMFChanged[n], n == 2) << n;
    EXPECT_TRUE(config.DTMFDelayChanged);
    EXPECT_FALSE(config.DTMFDurChanged);
    EXPECT_TRUE(config.DTMFModified);
    EXPECT_FALSE(config.DatSaved);
    EXPECT_EQ(editor.Pending(), ProgramState::kNothingPending);
}

TEST_F(DtmfEditorTest, TheTerminatorWarningAcceptsAndIsSaidOncePerValue) {
    // No terminator is set in this test. It depends on the fixture's config already holding D.
    editor.Edit(Memory(5), "1D");
    EXPECT_FALSE(editor.Leave(Memory(5)));
    EXPECT_TRUE(editor.TakeWarning());
    EXPECT_FALSE(editor.Leave(Memory(5)));
    EXPECT_FALSE(editor.TakeWarning()) << "left again unchanged";
    ASSERT_FALSE(editor.Apply());
    EXPECT_FALSE(editor.TakeWarning()) << "Apply does not repeat it";
    EXPECT_EQ(config.DTMF[5], "1 D");

    // Applied without leaving the box first, it is said by Apply.
    editor.Edit(Memory(6), "D 2");
    ASSERT_FALSE(editor.Apply());
    // The warning already given for memory 5 does not silence a new value in memory 6.
    const auto warning = editor.TakeWarning();
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->title, "DTMF Strings");
    EXPECT_EQ(config.DTMF[6], "D 2");
}

TEST_F(DtmfEditorTest, WithoutTheClockOptionMemoriesBeyondTwentyAreUntouched) {
    config.DTMF[30] = "9 9";
    config.DTMF[50] = "NONE STORED";
    Reload(false);
    // Taken after the reload and before the edits, as the value Apply must leave alone.
    const std::string memory21 = config.DTMF[21];
    editor.Edit(Memory(21), "1 2");
    // Apply succeeding below shows that this text was not even checked.
    editor.Edit(Memory(30), "1x");  // would fail any check
    editor.Edit(Memory(20), "4");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.DTMF[20], "4");
    EXPECT_EQ(config.DTMF[21], memory21);
    EXPECT_EQ(config.DTMF[30], "9 9");
    EXPECT_EQ(config.DTMF[50], "NONE STORED");
    for (std::size_t n = 21; n <= kDTMFMemoryMax; ++n) EXPECT_FALSE(config.DTMFChanged[n]) << n;
}

TEST_F(DtmfEditorTest, WithTheClockOptionFiftyMemoriesAreEdited) {
    Reload(true);
    // Memory 50 is the last one, and its text comes from the fixture's config by way of the second
    // field.
    EXPECT_EQ(editor.Working(Memory(50)), "# 0 *");
    editor.Edit(Memory(41), "7");
    editor.Edit(Memory(50), "1x");
    auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->box.title, "DTMF Memory 50");
    // The refusal keeps the edit to memory 41, so correcting memory 50 alone is enough for the
    // next Apply to copy both.
    editor.Edit(Memory(50), "0");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.DTMF[41], "7");
    EXPECT_EQ(config.DTMF[50], "0");
    EXPECT_TRUE(config.DTMFChanged[41]);
    EXPECT_TRUE(config.DTMFChanged[50]);
}

TEST_F(DtmfEditorTest, EveryKindOfEditSurvivesASaveAndReload) {
    // The second pass starts from the config the first one left, so memory 1 already holds its
    // final text by then.
    for (bool hasRtc : {false, true}) {
        Reload(hasRtc);
        editor.Edit(Memory(1), "*#abd");  // the terminator warns and is accepted
        editor.Enter(Memory(4));  // emptied, left as it is
        // Memory 44 exists only with the clock option, and 19 lies in the first field.
        editor.Edit(Memory(hasRtc ? 44 : 19), "0");
        editor.Edit(At("DTMFDurSet", 0), "");
        editor.Edit(At("DTMFDelaySet", 0), "055");
        ASSERT_FALSE(editor.Apply());
        EXPECT_EQ(config.DTMF[1], "* # A B D");
        EXPECT_EQ(config.DTMFDur, "1");
        // A fatal failure inside the helper returns only from the helper. The macro ends the test
        // as well, so the second pass does not run on after it.
        ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
    }
}

}  // namespace
}  // namespace qm740
