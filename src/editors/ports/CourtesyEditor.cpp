#include "editors/ports/CourtesyEditor.h"

#include <array>
#include <string>
#include <vector>

#include "editors/EditorPresenter.h"
#include "editors/FieldChecks.h"
#include "tables/NumberList.h"
#include "tables/Validators.h"

namespace qm740 {

namespace {

using M = MacroValues;

constexpr int kMaxMilliseconds = 1000;
constexpr int kMaxHertz = 3500;

// One of the sixteen boxes of a tone: the model array, its segment's flag.
EditorField CourtesyBox(const std::string& name, ModelText model, ModelFlag segmentFlag, int code, int maximum,
                        const std::string& messageHead) {
    EditorField field =
        BoundField(name, model, segmentFlag, kCourtesyToneCount, FieldKind::Text, StoredForm::Trimmed, 1);
    field.pendingCode = code;
    // Only the first tab can be chosen, so every title names it.
    field.text.check = RangeCheck(0, static_cast<std::int16_t>(maximum), messageHead,
                             FixedText("WhichPort 1: " + name.substr(0, name.size() - 3)));
    field.text.emptyBoxValue = "0";
    field.typing.digitsOnly = true;
    // Held as the dat reader holds it: "0250" is "250", and nothing differs
    // after a save and a load.
    field.text.plainDecimalAfterCheck = true;
    field.selector.shownBy = "CTSet(1)";
    field.selector.shownControl = name + "(1)";
    return field;
}

// Apply marks the file from the segment flags as they stand: a segment
// applied before and not yet uploaded makes the file unsaved again.
void MarkCourtesy(Configuration& c) {
    for (std::size_t n = 1; n <= kCourtesyToneCount; ++n)
        if (c.CTSegment1Changed[n] || c.CTSegment2Changed[n] || c.CTSegment3Changed[n] || c.CTSegment4Changed[n]) {
            c.CourtesyModified = true;
            c.DatSaved = false;
        }
}

EditorDefinition BuildCourtesyEditor() {
    EditorDefinition d;
    d.windowName = "Courtesy";
    d.pendingCode = &ProgramState::CourtesyPending;
    d.groupFlag = &ProgramState::CourtesyModified;
    d.cancelSentence =
        "This will cancel all Courtesy Tone changes made since your last Courtesy Tone 'Apply' or Courtesy Tone "
        "'Cancel Changes'";
    d.cancelTitle = "COURTESY TONE CANCEL CHANGES";
    const std::array<ModelFlag, 4> segment{ModelItem<&M::CTSegment1Changed>, ModelItem<&M::CTSegment2Changed>,
                                           ModelItem<&M::CTSegment3Changed>, ModelItem<&M::CTSegment4Changed>};
    const std::array<ModelText, 4> delays{ModelItem<&M::P1Delay1>, ModelItem<&M::P1Delay2>, ModelItem<&M::P1Delay3>,
                                          ModelItem<&M::P1Delay4>};
    const std::array<ModelText, 4> durations{ModelItem<&M::P1Dur1>, ModelItem<&M::P1Dur2>, ModelItem<&M::P1Dur3>,
                                             ModelItem<&M::P1Dur4>};
    const std::array<ModelText, 8> tones{ModelItem<&M::P1Tone1>, ModelItem<&M::P1Tone2>, ModelItem<&M::P1Tone3>,
                                         ModelItem<&M::P1Tone4>, ModelItem<&M::P1Tone5>, ModelItem<&M::P1Tone6>,
                                         ModelItem<&M::P1Tone7>, ModelItem<&M::P1Tone8>};
    // Tone by tone: delays 1-4, durations 1-4, tones 1-8 (codes 1 to 16).
    auto& f = d.fields;
    for (std::size_t k = 1; k <= 4; ++k)
        f.push_back(CourtesyBox("Delay" + std::to_string(k) + "Set", delays[k - 1], segment[k - 1],
                                static_cast<int>(k), kMaxMilliseconds, "Delay invalid, must be between "));
    for (std::size_t k = 1; k <= 4; ++k)
        f.push_back(CourtesyBox("Dur" + std::to_string(k) + "Set", durations[k - 1], segment[k - 1],
                                static_cast<int>(4 + k), kMaxMilliseconds, "Duration invalid, must be between "));
    for (std::size_t t = 1; t <= 8; ++t)
        f.push_back(CourtesyBox("Tone" + std::to_string(t) + "Set", tones[t - 1], segment[(t - 1) / 2],
                                static_cast<int>(8 + t), kMaxHertz, "Tone invalid, must be between "));
    d.applyRules.push_back({2, MarkCourtesy});
    return d;
}

// The value as the preview plays it: its number when it is a whole number
// of at most `maximum`, else 0.
int PlayedValue(const std::string& value, int maximum) {
    return IsInvalidNumberStrict(value, 0, maximum) == kValid ? std::stoi(value) : 0;
}

}  // namespace

const EditorDefinition& CourtesyEditor() {
    static const EditorDefinition definition = BuildCourtesyEditor();
    return definition;
}

const ListTable& CourtesyNumbers() {
    static const ListTable numbers = NumberList(1, static_cast<int>(kCourtesyToneCount));
    return numbers;
}

WavBuffer CourtesyPreviewImage(const EditorPresenter& editor, std::size_t tone) {
    std::vector<ToneSegment> segments;
    for (int k = 1; k <= 4; ++k) {
        const std::string digit = std::to_string(k);
        ToneSegment segment;
        segment.silenceMs = PlayedValue(editor.Working("Delay" + digit + "Set", tone), kMaxMilliseconds);
        segment.toneMs = PlayedValue(editor.Working("Dur" + digit + "Set", tone), kMaxMilliseconds);
        segment.firstHz = PlayedValue(editor.Working("Tone" + std::to_string(2 * k - 1) + "Set", tone), kMaxHertz);
        segment.secondHz = PlayedValue(editor.Working("Tone" + std::to_string(2 * k) + "Set", tone), kMaxHertz);
        // Two tones of 0 Hz sound as silence; the segment keeps its length.
        if (segment.firstHz == 0 && segment.secondHz == 0) {
            segment.silenceMs += segment.toneMs;
            segment.toneMs = 0;
        }
        segments.push_back(segment);
    }
    return ToneSequenceImage(segments);
}

}  // namespace qm740
