#pragma once
#include <cstddef>

#include "editors/EditorField.h"
#include "link/ToneSynthesis.h"

namespace qm740 {

class EditorPresenter;

// The courtesy tone editor: the pool of ten tones of four segments (a delay,
// then a tone pair for a duration). One set of sixteen boxes shows the tone
// that the chooser "CTSet(1)" picked; an edit goes to that tone. Apply flags
// each changed segment; pending code CourtesyPending (1-16, by box).
const EditorDefinition& CourtesyEditor();

// The chooser's rows "1" to "10", each its tone number.
const ListTable& CourtesyNumbers();

// The tone the editor shows, as one image: per segment, its delay as
// silence, then its pair for its duration, all from the working copy
// (edits not yet applied are heard). A value that is not a whole number
// within its box's range plays as 0, so a "NONE" from a file, or anything
// else, never stalls or ends the program.
WavBuffer CourtesyPreviewImage(const EditorPresenter& editor, std::size_t tone);

}  // namespace qm740
