/*
 * Fills the combo boxes and lists of the port editors, tying each filler to one table and passing
 * it to the shared FillList, so that windows using the same table show the same rows.
 */
#include "editors/ports/ui/PortListFillers.h"

#include "editors/ui/ListFill.h"
#include "tables/AccessModes.h"
#include "tables/CwCharacters.h"
#include "tables/IdModes.h"
#include "tables/SpeechVocabulary.h"
#include "tables/TimerTables.h"

namespace qm740 {

void FillTimerPortChoiceCombo(QComboBox* combo) { FillList(combo, TailMessageChoices()); }
void FillCourtesyTonePositionCombo(QComboBox* combo) { FillList(combo, CourtesyTonePositions()); }
void FillVocabularyList(QListWidget* list) { FillList(list, SpeechVocabulary()); }
void FillCwCharacterList(QListWidget* list) { FillList(list, CwCharacters()); }
void FillIdModeCombo(QComboBox* combo) { FillList(combo, IdModes()); }
void FillAccessModeCombo(QComboBox* combo) { FillList(combo, AccessModes()); }

}  // namespace qm740
