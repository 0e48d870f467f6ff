// A list's double-click inserts into the box that last had the focus, in
// every window whose lists insert into a box, also after Apply and after
// Cancel Changes (only opening the window starts again at its first box).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editors/EditorPresenter.h"
#include "editors/logic/DtmfEditor.h"
#include "editors/logic/MacrosEditor.h"
#include "editors/ports/MessageMacrosEditor.h"
#include "support/DatFileSupport.h"

namespace qm740 {
namespace {

struct TargetCase {
    const char* window;
    const EditorDefinition& (*definition)();
    const char* field;
    std::size_t controlOffset;
    std::size_t index;
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.window; }

class InsertionTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(InsertionTargetTest, StaysOnTheBoxLastEnteredThroughApplyAndCancel) {
    const TargetCase& c = GetParam();
    testing::DatFileWorld world;
    Configuration config = testing::FullConfiguration(world.Path("site.dat"));
    EditorPresenter editor(c.definition(), config);
    editor.Load();
    std::optional<FieldRef> box;
    for (std::size_t f = 0; f < editor.FieldCount(); ++f)
        if (editor.Field(f).name == c.field && editor.Field(f).controlOffset == c.controlOffset) box = FieldRef{f, c.index};
    ASSERT_TRUE(box);
    ASSERT_NE(editor.InsertionTarget(), box);

    editor.Enter(*box);
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(editor.InsertionTarget(), box) << "after Apply";
    editor.CancelChanges();
    EXPECT_EQ(editor.InsertionTarget(), box) << "after Cancel Changes";
}

INSTANTIATE_TEST_SUITE_P(ListWindows, InsertionTargetTest,
                         ::testing::Values(TargetCase{"MessageMacros", MessageMacrosEditor, "MessageSet", 40, 5},
                                           TargetCase{"DTMF", DtmfEditor, "DTMFSet", 0, 7},
                                           TargetCase{"Macros", MacrosEditor, "ShortMacroSet", 0, 12}),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.window); });

}  // namespace
}  // namespace qm740
