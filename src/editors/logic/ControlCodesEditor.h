#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "editors/EditorField.h"
#include "editors/EditorPresenter.h"

namespace qm740 {

// The special codes and autopatch editor: the three user DTMF regenerate
// rows, the autopatch (prefixes, answer code, rings, time-out, ports, muting,
// 200 autodial memories and 100 toll restrictions), the pad test prefix, the
// pre-access and pre-command prefixes, the macro subset and the small
// switches. Pending code SpecialCodesPending.
//
// Without the autopatch option its fields stay disabled for the life of the
// window; the seven autopatch boxes then show nothing, but the working copy
// keeps the model's values, so Apply neither empties nor flags them.
const EditorDefinition& SpecialCodesEditor();

// The held fields the window edits from its own controls: the toll
// restriction slots (the list and its Add and Delete) and the macro subset
// (its start and end lists).
inline constexpr const char* kTollRestrictField = "TollRestrict";
inline constexpr const char* kMacroSubsetField = "MacroSubset";

// Toll restrictions take any text but the vertical bar, which separates the
// slot from the text in the window's list.
inline constexpr const char* kTollRefusedCharacters = "|";
// Autodial numbers and toll restrictions: as long as a text box holds. Only
// what a dat file line or a command line cannot carry is refused: line
// breaks, tabs and other control characters, each time with a box.
inline constexpr std::size_t kFreeTextLength = 32767;

// A line of the toll restriction list: "005 | 1900".
std::string TollRestrictLine(std::size_t slot, const std::string& text);

// What Add did: the slot that received the entry (and its new text), or
// none; the box to show when every slot is taken.
struct TollAddOutcome {
    std::size_t slot = 0;  // 0: nothing added
    std::string text;
    std::optional<MessageBoxRequest> box;
};
// Puts the entry into the first free working slot, as the dat file will give
// it back. A blank entry, or one that holds nothing once stored, adds
// nothing; neither does Add without the autopatch option. An entry holding
// a control character adds nothing and comes back with its box.
TollAddOutcome TollAdd(EditorPresenter& editor, const std::string& entry);
// Empties the working slot of a deleted line.
void TollDelete(EditorPresenter& editor, std::size_t slot);
MessageBoxRequest NothingSelectedForDeleteBox();

// The macro subset's halves as the window shows them: three digits each.
std::string MacroSubsetStart(const EditorPresenter& editor);
std::string MacroSubsetEnd(const EditorPresenter& editor);
// Choosing a start or an end macro number: the working subset becomes the
// start followed by the end, each as three digits.
void ChooseMacroSubsetStart(EditorPresenter& editor, int macro);
void ChooseMacroSubsetEnd(EditorPresenter& editor, int macro);
// Each half against the same half of the model's subset.
bool MacroSubsetStartDiffers(const EditorPresenter& editor);
bool MacroSubsetEndDiffers(const EditorPresenter& editor);

}  // namespace qm740
