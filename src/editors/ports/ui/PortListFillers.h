#pragma once

class QComboBox;
class QListWidget;

namespace qm740 {

// Each appends its table's rows (text, code's numeric value as item data)
// without emptying the box first; each window calls them once when it loads.
void FillTimerPortChoiceCombo(QComboBox* combo);       // tail message: "NONE", "1".."3"
void FillCourtesyTonePositionCombo(QComboBox* combo);  // time-out reset point
void FillVocabularyList(QListWidget* list);            // 257 words; the separator carries -1
void FillCwCharacterList(QListWidget* list);           // 43 CW characters
void FillIdModeCombo(QComboBox* combo);                // 12 ID modes
void FillAccessModeCombo(QComboBox* combo);            // "Carrier", "Tone & Carrier"

}  // namespace qm740
