// From the editors to the controller: what the timers, port switches, ID,
// courtesy tone and message macros editors apply is what a selective upload
// sends, and nothing more.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "editors/EditorPresenter.h"
#include "editors/ports/CourtesyEditor.h"
#include "editors/ports/IdEditor.h"
#include "editors/ports/MessageMacrosEditor.h"
#include "editors/ports/PortSwitchesEditor.h"
#include "editors/ports/TimersEditor.h"
#include "model/DatKeys.h"
#include "support/UploadSupport.h"

namespace qm740 {
namespace {

using testing::SerialUploadWorld;

// One user edit in an editor window: the field (and, for the tail message
// macros, which of its controls), the element and the text as typed.
struct UserEdit {
    const char* field;
    std::size_t index;
    std::size_t offset;
    const char* typed;
};

struct EditSet {
    const char* name;
    UserEdit timers;
    UserEdit portSwitches;
    // The controller's lines: the opening CRs, then the changed items'
    // commands, in upload order.
    std::vector<std::string> received;
};

void PrintTo(const EditSet& set, std::ostream* out) { *out << set.name; }

// The changed flags that are set, by dat key name.
std::vector<std::string> FlaggedKeys(Configuration& config) {
    std::vector<std::string> flagged;
    for (const DatKeyGroup& group : DatKeyGroups())
        for (std::size_t i = 1; i <= group.Count(config); ++i)
            for (const DatKey& key : group.keys)
                if (key.changed != nullptr && key.changed(config, i)) flagged.push_back(DatKeyName(key, i));
    return flagged;
}

// Types the edit as the user would, leaves the box and applies the window.
void EditAndApply(EditorPresenter& editor, const UserEdit& edit) {
    std::optional<FieldRef> at;
    for (std::size_t f = 0; f < editor.FieldCount(); ++f)
        if (editor.Field(f).name == edit.field && editor.Field(f).controlOffset == edit.offset) at = FieldRef{f, edit.index};
    ASSERT_TRUE(at) << "no field " << edit.field;
    editor.Edit(*at, edit.typed);
    ASSERT_TRUE(editor.Differs(*at)) << edit.field << " already held '" << edit.typed << "'";
    if (editor.Field(at->field).kind == FieldKind::Text) {
        ASSERT_FALSE(editor.Leave(*at)) << edit.field;
    }
    ASSERT_FALSE(editor.Apply()) << edit.field;
}

class EditorUploadTest : public ::testing::TestWithParam<EditSet> {};

TEST_P(EditorUploadTest, SelectiveUploadSendsExactlyTheAppliedEdits) {
    const EditSet& c = GetParam();
    SerialUploadWorld world;
    ASSERT_EQ(FlaggedKeys(world.config), std::vector<std::string>{});

    EditorPresenter timers(TimersEditor(), world.config);
    EditorPresenter portSwitches(PortSwitchesEditor(), world.config);
    timers.Load();
    portSwitches.Load();
    ASSERT_NO_FATAL_FAILURE(EditAndApply(timers, c.timers));
    ASSERT_NO_FATAL_FAILURE(EditAndApply(portSwitches, c.portSwitches));
    ASSERT_FALSE(FlaggedKeys(world.config).empty());

    EXPECT_EQ(world.Upload(false), 0);
    EXPECT_EQ(world.Received(), c.received);
    EXPECT_EQ(FlaggedKeys(world.config), std::vector<std::string>{});
    EXPECT_TRUE(world.dialogs.AllAnswered());
    EXPECT_FALSE(world.port.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    EditSets, EditorUploadTest,
    ::testing::Values(
        // A tail message macro resends the port's three; one threshold
        // resends both.
        EditSet{"TailMacroAndThresholdOfPort2",
                {"MessageNumSet", 2, 3, "104"},
                {"RSSIHighSet", 2, 0, " 060 "},
                {"", "", "", "2*2110190", "2*21102104", "2*2110390", "2*2130150", "2*2130260"}},
        // A general timer's macro resends the timer with it; the macro is
        // sent as the two-digit list shows it.
        EditSet{"GeneralTimerMacroAndTransmitterOfPort2",
                {"GeneralTimerMacroSet", 5, 0, "9"},
                {"TxEnable", 2, 0, "0"},
                {"", "", "", "1*101751005", "1*2092509", "22110"}},
        // Port 2's receiver switch goes through port 1; the port 2 hang
        // timer through port 2.
        EditSet{"HangTimerAndReceiverOfPort2",
                {"HangTimer1", 2, 0, "7"},
                {"RxEnable", 2, 0, "0"},
                {"", "", "", "2*100017", "12100"}},
        // The port settings go port by port: port 1's threshold first.
        EditSet{"TailMacroOfPort3AndLowThresholdOfPort1",
                {"MessageNumSet", 3, 6, "3"},
                {"RSSILowSet", 1, 0, "none"},
                {"", "", "", "1*213010", "1*2130250", "3*2110190", "3*2110290", "3*2110303"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A courtesy tone box sends its tone's segment; an ID box its port's item.
TEST(EditorUploadIdCourtesyTest, SelectiveUploadSendsTheSegmentAndTheIdItem) {
    SerialUploadWorld world;
    EditorPresenter courtesy(CourtesyEditor(), world.config);
    EditorPresenter id(IdEditor(), world.config);
    courtesy.Load();
    id.Load();
    courtesy.ShowElement(0, 5);
    ASSERT_NO_FATAL_FAILURE(EditAndApply(courtesy, {"Tone3Set", 5, 0, "01200"}));
    ASSERT_NO_FATAL_FAILURE(EditAndApply(id, {"CWSpeedSet", 2, 0, "33"}));
    // One flag covers the segment's delay, duration and pair.
    EXPECT_EQ(FlaggedKeys(world.config), (std::vector<std::string>{"CWSpeed(2)", "P1Delay2(5)", "P1Dur2(5)",
                                                                   "P1Tone3(5)", "P1Tone4(5)"}));

    EXPECT_EQ(world.Upload(false), 0);
    EXPECT_EQ(world.Received(), (std::vector<std::string>{"", "", "", "1*3205250*250*1200*0*", "2*800033"}));
    EXPECT_EQ(FlaggedKeys(world.config), std::vector<std::string>{});
    EXPECT_TRUE(world.dialogs.AllAnswered());
}

// Macro 45 (a box of the clock option's pages) typed in lower case with a run
// of blanks: only its line goes, the words as their vocabulary codes (HELLO
// 124, FORTY 022).
TEST(MessageMacroUploadTest, SelectiveUploadSendsOnlyTheAppliedMacro) {
    SerialUploadWorld world;
    EditorPresenter messages(MessageMacrosEditor(), world.config);
    messages.Load();
    ASSERT_NO_FATAL_FAILURE(EditAndApply(messages, {"MessageSet", 5, 40, "hello   forty"}));
    EXPECT_EQ(FlaggedKeys(world.config), std::vector<std::string>{"MessageMacro(45)"});

    EXPECT_EQ(world.Upload(false), 0);
    EXPECT_EQ(world.Received(), (std::vector<std::string>{"", "", "", "1*210345124022"}));
    EXPECT_EQ(FlaggedKeys(world.config), std::vector<std::string>{});
    EXPECT_TRUE(world.dialogs.AllAnswered());
}

}  // namespace
}  // namespace qm740
