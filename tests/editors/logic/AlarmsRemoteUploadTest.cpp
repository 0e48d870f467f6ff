// From the alarms and remote base editor to the controller: what its Apply
// flags is what a selective upload sends, and nothing more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/EditorPresenter.h"
#include "editors/logic/AlarmsRemoteEditor.h"
#include "support/UploadSupport.h"

namespace qm740 {
namespace {

FieldRef At(const EditorPresenter& editor, const char* name, std::size_t index) {
    return {*editor.FindField(name), index};
}

// Memory 12 (a memory of the clock option) set up from unused, and alarm
// 3's low-to-high macro: the memory's four lines in the upload's first
// section, the macro in its two-digit form later.
TEST(AlarmsRemoteUploadTest, SelectiveUploadSendsTheAppliedMemoryAndAlarmMacro) {
    testing::SerialUploadWorld world;
    Configuration& config = world.config;
    ASSERT_TRUE(config.HasRTC);
    config.FreqString[12] = config.CTCSS[12] = config.CTCSSMode[12] = config.RadioMode[12] = "NONE";
    EditorPresenter editor(AlarmsRemoteEditor(), config);
    editor.Load();
    editor.Edit(At(editor, "OtherFreqStringSet", 12), "14694");
    ASSERT_FALSE(editor.Leave(At(editor, "OtherFreqStringSet", 12)));
    editor.Edit(At(editor, kOffsetField, 12), "3");
    editor.Edit(At(editor, "OtherCTCSSSet", 12), "7");
    editor.Edit(At(editor, kCtcssModeField, 12), "1");
    editor.Edit(At(editor, kRadioModeField, 12), "4");
    editor.Edit(At(editor, "UseHighMacroSet", 3), "7");
    ASSERT_FALSE(editor.Apply());
    ASSERT_TRUE(editor.ApplyWarnings().empty());

    EXPECT_EQ(world.Upload(false), 0);
    EXPECT_EQ(world.Received(), (std::vector<std::string>{"", "", "", "1**22210146943", "1**2222071", "1**22234",
                                                          "1*208612", "1*2102307"}));
    EXPECT_FALSE(config.RemoteMemoryChanged[12]);
    EXPECT_FALSE(config.AlarmHighMacroNumChanged[3]);
    EXPECT_TRUE(world.dialogs.AllAnswered());
}

}  // namespace
}  // namespace qm740
