// The macros editor's presenter: macro texts and codes as typed and left,
// slot limits that never cut what the box shows, Apply's flags and the
// save-and-reload law.
#include "editors/logic/MacrosEditor.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/EditorPresenterFixture.h"
#include "support/SaveReload.h"

namespace qm740 {
namespace {

// Common fixture: the base is handed the MacrosEditor() description and supplies the presenter
// `editor`, the model `config`, the file world and At(), which names one element of a field. Edits
// go into the presenter's working copy, and the model's values follow only on a successful Apply,
// so the tests compare the two sides.
class MacrosEditorTest : public testing::EditorPresenterTest {
protected:
    MacrosEditorTest() : EditorPresenterTest(MacrosEditor()) {}

    // Returns the box the edit raises at once, if there is one. It does not leave the field, so a
    // fault found only on leaving, such as an unknown function, passes here without a word.
    std::optional<MessageBoxRequest> Type(const std::string& name, std::size_t index, const std::string& text) {
        return editor.Edit(At(name, index), text);
    }
    // Joins with single blanks and none at the ends, the form a macro takes once left: Repeat("2",
    // 3) gives "2 2 2". A count of 0 gives an empty text.
    static std::string Repeat(const std::string& function, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += (i ? " " : "") + function;
        return text;
    }
};

// One row is one text typed into one slot, then left. The pending code tells which kind of box was
// edited last: 1 and 2 for text and code of MacroSet, 3 and 4 for the short macros, 5 and 6 for
// the extended ones.
struct MacroTextCase {
    const char* name;
    const char* field;
    // Counted from 1 within the field's own kind, while the box titles count through all kinds:
    // short macros add 40 and extended ones 90, so ShortMacroSet 5 is "Macro 45" and
    // ExtendedMacroSet 2 is "Macro 92".
    std::size_t slot;
    // A string and not a pointer, because some rows build their text with +. A pointer into such a
    // temporary would dangle by the time the test runs.
    std::string typed;
    int pendingCode;
    const char* typedBox;  // the box an edit raises at once, or nullptr
    const char* leaveBox;  // the box of leaving it, or nullptr
    // Compared only when a box is raised; in the rows without one it merely records the name.
    const char* title;
    std::string left;  // the working value after leaving (accepted or not)
};
// GoogleTest finds this by its name and prints the row's name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const MacroTextCase& c, std::ostream* os) { *os << c.name; }

class MacrosTextTest : public MacrosEditorTest, public ::testing::WithParamInterface<MacroTextCase> {};

// Runs the two moments at which a text is checked, the edit and the leave, and looks at the
// working value only after both.
TEST_P(MacrosTextTest, TypedThenLeft) {
    const MacroTextCase& c = GetParam();
    const FieldRef at = At(c.field, c.slot);
    const auto typedBox = editor.Edit(at, c.typed);
    // The edit is pending even when it raised a box: the row "Sixteen" expects both the box and
    // code 1.
    EXPECT_EQ(editor.Pending(), c.pendingCode);
    EXPECT_EQ(typedBox.has_value(), c.typedBox != nullptr);
    // Both sides are tested because the check above does not stop the test, and comparing a string
    // with a null pointer is undefined.
    if (typedBox && c.typedBox) {
        EXPECT_EQ(typedBox->text, c.typedBox);
        EXPECT_EQ(typedBox->title, c.title);
    }
    const auto leaveBox = editor.Leave(at);
    // This must be an ASSERT: were a box raised where the row expects none, the comparison below
    // would read a null c.leaveBox.
    ASSERT_EQ(leaveBox.has_value(), c.leaveBox != nullptr) << (leaveBox ? leaveBox->text : "");
    if (leaveBox) {
        EXPECT_EQ(leaveBox->text, c.leaveBox);
        EXPECT_EQ(leaveBox->title, c.title);
        EXPECT_EQ(leaveBox->icon, MessageIcon::Exclamation);
    }
    // Checked for refused texts as well. Leaving tidies the text without repairing it: "5 x"
    // becomes "5 X" and still raises the box.
    EXPECT_EQ(editor.Working(at), c.left);
}

const std::string k15 = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15";
const std::string k6 = "1 2 3 4 5 6";
// Built from k15 and so defined after it, since constants like these are initialised from top to
// bottom within a file. The functions 1 to 20 take one slot each, which makes the count of
// functions here equal the count of slots.
const std::string k20 = k15 + " 16 17 18 19 20";

// The limits are tried in pairs, exactly full and one past: 15 and 16, 6 and 7, 20 and 21. Going
// over a limit is told while typing and again on leaving; bad functions and bad codes only on
// leaving. An emptied code falls back to 500000 plus the number of its macro, so
// ExtendedMacroCodeSet 5, macro 95, gives "500095". The lambda turns each row's name into the
// test's name, so names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MacrosTextTest,
    ::testing::Values(
        MacroTextCase{"FunctionsOfMacro3", "MacroSet", 3, "5 126", 1, nullptr, nullptr, "Macro 3", "5 126"},
        MacroTextCase{"BlanksCollapse", "MacroSet", 9, "  5   126 ", 1, nullptr, nullptr, "Macro 9", "5 126"},
        MacroTextCase{"Exactly15", "MacroSet", 1, k15, 1, nullptr, nullptr, "Macro 1", k15.c_str()},
        MacroTextCase{"Sixteen", "MacroSet", 1, k15 + " 16", 1, "Macro is using more than 15 slots",
                 "Macro is using more than 15 slots", "Macro 1", (k15 + " 16").c_str()},
        // Four bytes a function from 766 up: 4 + 4 + 4 + 4 is one past 15.
        MacroTextCase{"WideFunctionsPastTheLimit", "MacroSet", 2, "1005 990 901 902", 1,
                 "Macro is using more than 15 slots", "Macro is using more than 15 slots", "Macro 2",
                 "1005 990 901 902"},
        MacroTextCase{"Exactly6", "ShortMacroSet", 5, k6, 3, nullptr, nullptr, "Macro 45", k6.c_str()},
        MacroTextCase{"Seven", "ShortMacroSet", 5, k6 + " 7", 3, "Macro is using more than 6 slots",
                 "Macro is using more than 6 slots", "Macro 45", (k6 + " 7").c_str()},
        MacroTextCase{"Exactly20", "ExtendedMacroSet", 2, k20, 5, nullptr, nullptr, "Macro 92", k20.c_str()},
        MacroTextCase{"TwentyOne", "ExtendedMacroSet", 2, k20 + " 21", 5, "Macro is using more than 20 slots",
                 "Macro is using more than 20 slots", "Macro 92", (k20 + " 21").c_str()},
        MacroTextCase{"UnknownFunction", "ShortMacroSet", 10, "5 700", 3, nullptr,
                 "Macro contains invalid macro functions", "Macro 50", "5 700"},
        MacroTextCase{"Letters", "MacroSet", 4, "5 x", 1, nullptr, "Macro contains invalid macro functions", "Macro 4",
                 "5 X"},
        MacroTextCase{"Emptied", "MacroSet", 6, "   ", 1, nullptr, nullptr, "Macro 6", "NONE STORED"},
        MacroTextCase{"NoneInLowerCase", "ExtendedMacroSet", 15, " none ", 5, nullptr, nullptr, "Macro 105",
                 "NONE STORED"},
        MacroTextCase{"CodeInLowerCase", "MacroCodeSet", 7, "abc", 2, nullptr, nullptr, "Macro Code 7", "ABC"},
        MacroTextCase{"NineCharacters", "MacroCodeSet", 7, "123456789", 2, nullptr,
                 "Macro Code must be 1 to 8 DTMF characters", "Macro Code 7", "123456789"},
        MacroTextCase{"EightCharacters", "ShortMacroCodeSet", 1, "*#0D1234", 4, nullptr, nullptr, "Macro Code 41",
                 "*#0D1234"},
        MacroTextCase{"LetterE", "ShortMacroCodeSet", 5, "E", 4, nullptr,
                 "Macro Code must be 1 to 8 characters DTMF characters", "Macro Code 45", "E"},
        MacroTextCase{"InnerBlank", "ExtendedMacroCodeSet", 3, "1 2", 6, nullptr,
                 "Macro Code must be 1 to 8 characters DTMF characters", "Macro Code 93", "1 2"},
        MacroTextCase{"EmptiedCode", "ExtendedMacroCodeSet", 5, "  ", 6, nullptr, nullptr, "Macro Code 95", "500095"},
        MacroTextCase{"EmptiedCodeOfMacro12", "MacroCodeSet", 12, "", 2, nullptr, nullptr, "Macro Code 12", "500012"}),
    [](const auto& info) { return std::string(info.param.name); });

// A macro over its limit keeps every function the box shows: a later check
// must never pass a shortened text that the user did not choose.
TEST_F(MacrosEditorTest, AnOverLimitMacroIsNeverCutAndNeverApplied) {
    const Configuration before = config;
    // Six functions, as many as the limit allows slots, yet 1005 alone takes four. With at least
    // one for each of the other five the text needs nine or more.
    const std::string typed = "242 218 100 203 162 1005";
    const auto box = Type("ShortMacroSet", 1, typed);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Macro is using more than 6 slots");
    EXPECT_EQ(box->title, "Macro 41");
    EXPECT_EQ(editor.Working(At("ShortMacroSet", 1)), typed);
    EXPECT_TRUE(editor.Leave(At("ShortMacroSet", 1)));
    EXPECT_EQ(editor.Working(At("ShortMacroSet", 1)), typed);

    const auto failure = editor.Apply();
    // Apply returns nothing on success and otherwise the field at fault with its box, so the
    // result must be checked before it is dereferenced.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->at, At("ShortMacroSet", 1));
    EXPECT_EQ(failure->box.text, "Macro is using more than 6 slots");
    // The pending code is kept in the Configuration and the edit has moved it. Taking it from the
    // earlier copy lets the comparison cover everything else, which a failed Apply must leave as
    // it was.
    Configuration unchanged = config;
    unchanged.MacrosPending = before.MacrosPending;
    EXPECT_TRUE(unchanged == before);

    // Once the text fits, the same slot applies: the failure leaves no lasting block.
    Type("ShortMacroSet", 1, "242 218 100");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.ShortMacro[1], "242 218 100");
}

TEST_F(MacrosEditorTest, EnteringAnEmptyMacroEmptiesTheBoxAndLeavingRestoresIt) {
    const FieldRef at = At("MacroSet", 4);
    ASSERT_EQ(editor.Working(at), "NONE STORED");
    // Enter reports that it emptied the box. It answers false below for a code box, whose text it
    // leaves alone.
    EXPECT_TRUE(editor.Enter(at));
    EXPECT_EQ(editor.Working(at), "");
    // Until the box is left, the emptied text counts as a difference and as a pending edit,
    // although the user typed nothing.
    EXPECT_TRUE(editor.Differs(at));
    EXPECT_EQ(editor.Pending(), 1);
    // No box here means that leaving raised no complaint: an empty macro is valid and takes its
    // "NONE STORED" text back.
    EXPECT_FALSE(editor.Leave(at));
    EXPECT_EQ(editor.Working(at), "NONE STORED");
    EXPECT_FALSE(editor.Differs(at));

    // A code box makes the macro box of its own slot the insertion target.
    EXPECT_FALSE(editor.Enter(At("ShortMacroCodeSet", 12)));
    EXPECT_EQ(editor.InsertionTarget(), At("ShortMacroSet", 12));
    editor.Enter(At("MacroSet", 40));
    EXPECT_EQ(editor.InsertionTarget(), At("MacroSet", 40));
}

TEST_F(MacrosEditorTest, TooltipsSpellTheMacroOut) {
    EXPECT_EQ(MacroTooltip(""), "");
    EXPECT_EQ(MacroTooltip("NONE STORED"), "");
    // The separator follows every entry, the last one included, and a function without a name,
    // here 700, is spelled as an error instead of being dropped.
    EXPECT_EQ(MacroTooltip("5 126 700"), "Port 2 Carrier Only Access |  Play DVR Track 1 | ***ERROR*** | ");
    // The captions carry the same three limits that the typed texts are checked against. The
    // leading blanks are part of the expected text.
    EXPECT_EQ(SlotLimitCaption(0), "  15 Max");
    EXPECT_EQ(SlotLimitCaption(4), "    6 Max");
    EXPECT_EQ(SlotLimitCaption(7), "  20 Max");
    EXPECT_EQ(SlotLimitCaption(8), "  20 Max");
}

TEST_F(MacrosEditorTest, ApplyWithNothingChangedSetsNoFlag) {
    // Set before the copy is taken, so that an Apply which wrongly cleared it would show up in the
    // comparison.
    config.DatSaved = true;
    const Configuration before = config;
    editor.Enter(At("MacroSet", 2));  // emptied and filled again: pending, yet equal
    editor.Leave(At("MacroSet", 2));
    ASSERT_FALSE(editor.Apply());
    EXPECT_TRUE(config == before);
}

// A hand-edited file may give a receive macro with a leading zero; the
// reader keeps it. The window shows the macro's entry for every port and an
// Apply with nothing chosen leaves the model, its flags and DatSaved alone;
// choosing the entry it already shows is no change either, another one is.
TEST_F(MacrosEditorTest, AReceiveMacroWithALeadingZeroIsNoChange) {
    config.DatFileName = world.Path("hand.dat");
    // The file is written by the program first and altered afterwards, so that the six values are
    // all that differs from a normal file.
    ASSERT_TRUE(SaveDatFile(config, world.dialogs));
    std::string text = testing::ReadFileBytes(config.DatFileName);
    for (const char* key : {"RcvMacroActive(1)", "RcvMacroActive(2)", "RcvMacroActive(3)", "RcvMacroInactive(1)",
                            "RcvMacroInactive(2)", "RcvMacroInactive(3)"}) {
        // The "=" belongs to the search so that a match ends exactly where the value begins.
        const std::size_t at = text.find(std::string(key) + "=");
        ASSERT_NE(at, std::string::npos) << key;
        // The old value runs from behind the "=" to the line's CRLF and may have any length, hence
        // the search for the end. "RcvMacroActive(1)=" has 18 characters, so the value starts at
        // at + 18.
        const std::size_t value = at + std::string(key).size() + 1;
        text.replace(value, text.find("\r\n", value) - value, "05");
    }
    testing::WriteFileBytes(config.DatFileName, text);
    Configuration loaded;
    // LoadDatFile is given no path of its own, so the file name has to stand in the fresh
    // configuration before the call.
    loaded.ProgramVersion = config.ProgramVersion;
    loaded.ProgramFirmware = config.ProgramFirmware;
    loaded.DatFileName = config.DatFileName;
    ASSERT_EQ(LoadDatFile(loaded, world.env).result, DatLoadResult::Loaded);
    // Makes sure the zero got through the reader. Had it been dropped, the checks below would pass
    // without proving anything.
    ASSERT_EQ(loaded.RcvMacroActive[2], "05");
    loaded.DatSaved = true;
    Configuration before = loaded;

    // The fixture's presenter works on `config`, so the loaded configuration needs a presenter of
    // its own, filled by Load.
    EditorPresenter hand(MacrosEditor(), loaded);
    hand.Load();
    for (std::size_t port = 1; port <= 3; ++port)
        for (const char* field : {"RcvMacroActiveSet", "RcvMacroInactiveSet"}) {
            const FieldRef at{*hand.FindField(field), port};
            // The row is found by number, not by text: "05" selects row 5, the entry of macro 5.
            EXPECT_EQ(hand.SelectedRow(at), 5) << field << "(" << port << ")";
            EXPECT_FALSE(hand.Differs(at)) << field << "(" << port << ")";
        }
    ASSERT_FALSE(hand.Apply());
    EXPECT_TRUE(loaded == before) << testing::ValueDifferences(loaded, before);

    const FieldRef active{*hand.FindField("RcvMacroActiveSet"), 2};
    // The text "5" differs from the stored "05", but both mean the same entry, so neither a
    // difference nor a flag may come of it.
    hand.Edit(active, "5");
    EXPECT_FALSE(hand.Differs(active));
    ASSERT_FALSE(hand.Apply());
    EXPECT_TRUE(loaded == before);

    hand.Edit(active, "6");
    EXPECT_TRUE(hand.Differs(active));
    ASSERT_FALSE(hand.Apply());
    EXPECT_EQ(loaded.RcvMacroActive[2], "6");
    EXPECT_TRUE(loaded.RcvMacroActiveChanged[2]);
    // One neighbour by port and one by kind: flags belong to a single port and to one of the two
    // lists.
    EXPECT_FALSE(loaded.RcvMacroActiveChanged[1] || loaded.RcvMacroInactiveChanged[2]);
    EXPECT_FALSE(loaded.DatSaved);
}

// One edit alone, then Apply: exactly these items and flags change.
struct FlagCase {
    const char* name;
    const char* field;
    std::size_t index;
    const char* typed;
    // An accessor rather than a value, because the test writes through it into its own expected
    // copy of the configuration.
    std::function<std::string&(Configuration&)> item;
    // The form the model holds after Apply, which may differ from the typed one: "a1" is stored as
    // "A1" and " 1  2 " as "1 2".
    const char* stored;
    std::function<bool&(Configuration&)> flag;
    bool portRestriction;  // PortToAllowModified instead of MacrosModified
};
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class MacrosApplyFlagTest : public MacrosEditorTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(MacrosApplyFlagTest, SetsExactlyItsFlags) {
    const FlagCase& c = GetParam();
    // The expected result is the state before the edit plus the item, its flag, the section's flag
    // and an unsaved file. Comparing whole configurations catches any further flag that Apply
    // might set.
    Configuration expected = config;
    c.item(expected) = c.stored;
    c.flag(expected) = true;
    (c.portRestriction ? expected.PortToAllowModified : expected.MacrosModified) = true;
    expected.DatSaved = false;

    // No Leave comes in between, so Edit and Apply alone must bring the text into its stored form.
    editor.Edit(At(c.field, c.index), c.typed);
    ASSERT_FALSE(editor.Apply());
    EXPECT_TRUE(config == expected) << testing::ValueDifferences(config, expected);
    EXPECT_EQ(editor.Pending(), ProgramState::kNothingPending);
}

// The return type must be spelled out: a lambda without it would return a copy, and writing to
// that would not reach the configuration.
#define ITEM(member) [](Configuration& c) -> std::string& { return c.member; }
#define FLAG(member) [](Configuration& c) -> bool& { return c.member; }

// PortToAllow is indexed by the macro's overall number, here 97, whereas the text and code fields
// count within their own kind. Its row is also the one that expects the other section flag.
INSTANTIATE_TEST_SUITE_P(
    Fields, MacrosApplyFlagTest,
    ::testing::Values(
        FlagCase{"Macro", "MacroSet", 3, "5 126", ITEM(Macro[3]), "5 126", FLAG(MacroChanged[3]), false},
        FlagCase{"MacroCode", "MacroCodeSet", 40, "a1", ITEM(MacroCode[40]), "A1", FLAG(MacroCodeChanged[40]), false},
        FlagCase{"ShortMacro", "ShortMacroSet", 50, " 1  2 ", ITEM(ShortMacro[50]), "1 2", FLAG(ShortMacroChanged[50]),
                 false},
        FlagCase{"ShortMacroCode", "ShortMacroCodeSet", 1, "#", ITEM(ShortMacroCode[1]), "#",
                 FLAG(ShortMacroCodeChanged[1]), false},
        FlagCase{"ExtendedMacro", "ExtendedMacroSet", 15, "1005", ITEM(ExtendedMacro[15]), "1005",
                 FLAG(ExtendedMacroChanged[15]), false},
        FlagCase{"ExtendedMacroCode", "ExtendedMacroCodeSet", 1, "d", ITEM(ExtendedMacroCode[1]), "D",
                 FLAG(ExtendedMacroCodeChanged[1]), false},
        FlagCase{"PortRestrictionAlone", "PortToAllow", 97, "13", ITEM(PortToAllow[97]), "13",
                 FLAG(PortToAllowChanged[97]), true},
        FlagCase{"ReceiveActive", "RcvMacroActiveSet", 2, "105", ITEM(RcvMacroActive[2]), "105",
                 FLAG(RcvMacroActiveChanged[2]), false},
        FlagCase{"ReceiveInactive", "RcvMacroInactiveSet", 3, "7", ITEM(RcvMacroInactive[3]), "7",
                 FLAG(RcvMacroInactiveChanged[3]), false}),
    [](const auto& info) { return std::string(info.param.name); });

// A combo choice after a bad text sets the pending code to 0; Apply still
// checks the text and copies nothing.
TEST_F(MacrosEditorTest, ABadTextLeftBehindByAComboClickFailsApply) {
    const Configuration before = config;
    // This raises no box yet: an unknown function is told only on leaving, and the field is never
    // left here.
    Type("MacroSet", 5, "5 700");
    Type("ShortMacroCodeSet", 2, "1234");  // valid, and checked too
    Type("PortToAllow", 1, "2");
    EXPECT_EQ(editor.Pending(), 0);
    const auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->at, At("MacroSet", 5));
    EXPECT_EQ(failure->box.title, "Macro 5");
    EXPECT_TRUE(failure->applyFailBox);
    // Apply is all or nothing: the valid code typed for short macro 2 must not reach the model
    // either.
    Configuration unchanged = config;
    unchanged.MacrosPending = before.MacrosPending;
    EXPECT_TRUE(unchanged == before);
}

TEST_F(MacrosEditorTest, WithoutTheEepromMacros91To105StayAsTheyCame) {
    config = testing::FullConfiguration(world.Path("site.dat"), false);
    // Load is needed again because the presenter still holds working values taken from the
    // previous configuration.
    editor.Load();
    const FieldRef text = At("ExtendedMacroSet", 3);
    const FieldRef code = At("ExtendedMacroCodeSet", 3);
    EXPECT_FALSE(editor.IsEnabled(text));
    EXPECT_FALSE(editor.IsEnabled(code));
    // The greyed box shows nothing while the working copy keeps the stored code, as the check
    // after the refused edit confirms.
    EXPECT_EQ(editor.Shown(code), "");
    Type("ExtendedMacroCodeSet", 3, "77");
    EXPECT_EQ(editor.Working(code), config.ExtendedMacroCode[3]);
    EXPECT_TRUE(editor.IsEnabled(At("MacroSet", 3)));
    EXPECT_EQ(editor.SelectedRow(At("RcvMacroActiveSet", 1)), std::stoi(config.RcvMacroActive[1]));

    Type("MacroSet", 3, "5 126");
    ASSERT_FALSE(editor.Apply());
    EXPECT_FALSE(config.ExtendedMacroCodeChanged[3] || config.ExtendedMacroChanged[3] ||
                 config.PortToAllowChanged[95]);
    // A fatal failure inside a helper ends only the helper; this wrapper makes it end the test
    // too.
    ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
}

// A controller without the external EEPROM has no macros 91-105: their port
// restrictions are out of the editor's reach, so nothing is stored or
// flagged for them that the file would not hold.
TEST(MacrosWithoutEepromTest, PortRestrictionsOf91To105AreOutOfReach) {
    testing::DatFileWorld world;
    Configuration config = testing::FullConfiguration(world.Path("site.dat"), false);
    EditorPresenter editor(MacrosEditor(), config);
    editor.Load();
    const std::size_t ports = *editor.FindField("PortToAllow");
    EXPECT_EQ(editor.Elements(ports).size(), 90u);
    // Picks a value that surely differs from the stored one, otherwise the edit would be no change
    // and set no flag.
    const std::string other = config.PortToAllow[90] == "1" ? "2" : "1";
    // 90 is the last element in reach and must be stored; 95 lies beyond it, so its edit must come
    // to nothing.
    editor.Edit({ports, 90}, other);
    editor.Edit({ports, 95}, "1");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.PortToAllow[90], other);
    EXPECT_TRUE(config.PortToAllowChanged[90]);
    EXPECT_FALSE(config.PortToAllowChanged[95]);
    ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
}

TEST_F(MacrosEditorTest, CancelChangesAsksAndGoesBackToTheModel) {
    // Asking for the box changes nothing. The caller shows it and calls CancelChanges only after a
    // Yes.
    const MessageBoxRequest box = editor.CancelBox();
    EXPECT_EQ(box.text,
              "This will cancel all Macro changes made since your last Macro 'Apply' or Macro 'Cancel'\r\n\r\nYes to "
              "proceed, No to return to editing without cancelling");
    EXPECT_EQ(box.title, "MACRO CANCEL CHANGES");
    const Configuration before = config;
    Type("MacroSet", 1, "5");
    Type("PortToAllow", 3, "1");
    editor.CancelChanges();
    EXPECT_EQ(editor.Working(At("MacroSet", 1)), before.Macro[1]);
    EXPECT_EQ(editor.Pending(), ProgramState::kNothingPending);
    EXPECT_TRUE(config == before);
}

// The law: every kind of field changed, Apply, save, load: the same values
// and a log with nothing past its header.
TEST_F(MacrosEditorTest, AppliedValuesSurviveSaveAndReload) {
    config.DatFileName = world.Path("site.dat");
    // The blanks around the text must be gone after Apply: " 2 2 2  " is stored as "2 2 2".
    for (std::size_t n = 1; n <= 40; ++n) Type("MacroSet", n, " " + Repeat(std::to_string(n), 3) + "  ");
    // The functions 901 to 950 take four slots each, within the six of a short macro.
    for (std::size_t n = 1; n <= 50; ++n) Type("ShortMacroSet", n, std::to_string(900 + n));
    for (std::size_t n = 1; n <= 15; ++n) Type("ExtendedMacroSet", n, Repeat("126", 20));
    Type("MacroCodeSet", 1, "abcd");
    // Emptied, the code takes its default: short macro 50 is macro 90, hence "500090" below.
    Type("ShortMacroCodeSet", 50, "");
    Type("ExtendedMacroCodeSet", 15, " *#0 ");
    Type("PortToAllow", 105, "23");
    Type("RcvMacroInactiveSet", 1, "99");
    const auto failure = editor.Apply();
    ASSERT_FALSE(failure) << failure->box.title << ": " << failure->box.text;
    EXPECT_EQ(config.Macro[2], "2 2 2");
    EXPECT_EQ(config.ShortMacroCode[50], "500090");
    EXPECT_EQ(config.ExtendedMacroCode[15], "*#0");
    ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
}

}  // namespace
}  // namespace qm740
