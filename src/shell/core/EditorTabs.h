#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "model/Configuration.h"
#include "platform/Dialogs.h"

namespace qm740 {

// One tab of the main window's editor tab strip and the editor window it
// brings forward.
struct EditorTab {
    std::string_view caption;
    std::string_view toolTip;
    std::string_view editorName;     // the editor window's name
    int ProgramState::*pendingCode;  // the editor's pending-edit code
    std::string_view changesWord;    // "Timer" in "You have unapplied Timer changes ..."
};

inline constexpr int kEditorTabCount = 11;
const std::array<EditorTab, kEditorTabCount>& EditorTabs();

// The guard's decision for the editor of the front tab: the box to show when
// it holds an edit that was neither applied nor cancelled, nothing when the
// operation may go on (also for a front tab index outside 0..10). Only the
// front tab's editor is looked at.
std::optional<MessageBoxRequest> UnappliedChangesBox(const Configuration& config, int frontTab);

}  // namespace qm740
