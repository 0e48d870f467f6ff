// The courtesy tone editor's presenter: the box checks and the plain decimal
// they leave, edits going to the tone shown, Apply's segment flags, the
// save-and-reload law, and the preview's image (decoded by multimon-ng).
#include "editors/ports/CourtesyEditor.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "editors/EditorPresenter.h"
#include "support/DtmfDecoder.h"
#include "support/EditorPresenterFixture.h"
#include "support/SaveReload.h"

namespace qm740 {
namespace {

// Checks the courtesy tone editor without a window, through its presenter. An edit goes into a
// working copy for one field and one tone; Leave checks that box and rewrites an accepted value as
// a plain decimal; Apply checks all tones, writes to the model and flags the segments that
// changed. A segment is one delay, one duration and a pair of tones, and one flag covers all four.
// The preview is built from the working copy, so it needs no Apply.
class CourtesyEditorTest : public testing::EditorPresenterTest {
protected:
    CourtesyEditorTest() : EditorPresenterTest(CourtesyEditor()) {}

    // Chooses the tone in the chooser, then types into the box.
    void Type(const std::string& name, std::size_t tone, const std::string& text) {
        // Leave is not called here, so the text stays just as typed and a value out of range can
        // wait in the working copy until a test leaves the box or applies.
        editor.ShowElement(At(name, tone).field, tone);
        editor.Edit(At(name, tone), text);
    }
    // The sixteen boxes of a tone, in the order delays, durations, tones.
    void SetTone(std::size_t tone, const std::array<const char*, 16>& values) {
        // Relies on the presenter's field order: fields 0 to 3 are the delays, 4 to 7 the
        // durations and 8 to 15 the tones.
        for (std::size_t f = 0; f < 16; ++f) Type(editor.Field(f).name, tone, values[f]);
    }
};

struct CourtesyBoundCase {
    const char* field;
    // The field's place counted from 1 over delays, durations and tones: Dur2 is 4 + 2 = 6 and
    // Tone8 is 8 + 8 = 16.
    int pendingCode;
    const char* highest;
    const char* onePast;
    const char* message;
    const char* title;
};
// GoogleTest finds this by its name and prints the field in failure messages instead of the raw
// bytes of the struct.
void PrintTo(const CourtesyBoundCase& c, std::ostream* os) { *os << c.field; }

class CourtesyBoundTest : public CourtesyEditorTest, public ::testing::WithParamInterface<CourtesyBoundCase> {};

TEST_P(CourtesyBoundTest, BoundsEmptyBoxAndTheBox) {
    const CourtesyBoundCase& c = GetParam();
    const FieldRef at = At(c.field, 4);
    Type(c.field, 4, c.highest);
    EXPECT_EQ(editor.Pending(), c.pendingCode);
    // An empty result means the box was accepted; a refusal returns the message box to show.
    EXPECT_FALSE(editor.Leave(at));

    Type(c.field, 4, c.onePast);
    const auto box = editor.Leave(at);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, c.message);
    EXPECT_EQ(box->title, c.title);
    EXPECT_EQ(box->icon, MessageIcon::Exclamation);
    // The refused text is kept, not cut or reset, so the user can correct it. An empty box, by
    // contrast, is accepted and becomes "0".
    EXPECT_EQ(editor.Working(at), c.onePast);

    Type(c.field, 4, "");
    EXPECT_FALSE(editor.Leave(at));
    EXPECT_EQ(editor.Working(at), "0");
}

// The field name becomes part of the test name, so a field may appear once in this list and its
// name must be made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, CourtesyBoundTest,
    ::testing::Values(
        CourtesyBoundCase{"Delay1Set", 1, "1000", "1001", "Delay invalid, must be between 0 and 1000", "WhichPort 1: Delay1"},
        CourtesyBoundCase{"Delay4Set", 4, "1000", "1001", "Delay invalid, must be between 0 and 1000", "WhichPort 1: Delay4"},
        CourtesyBoundCase{"Dur2Set", 6, "1000", "99999", "Duration invalid, must be between 0 and 1000", "WhichPort 1: Dur2"},
        CourtesyBoundCase{"Tone1Set", 9, "3500", "3501", "Tone invalid, must be between 0 and 3500", "WhichPort 1: Tone1"},
        CourtesyBoundCase{"Tone8Set", 16, "3500", "3501", "Tone invalid, must be between 0 and 3500", "WhichPort 1: Tone8"}),
    [](const auto& info) { return std::string(info.param.field); });

TEST_F(CourtesyEditorTest, AValueThatPassesIsHeldAsThePlainDecimalTheFileGivesBack) {
    config.P1Delay2[3] = "250";
    editor.Load();
    const FieldRef at = At("Delay2Set", 3);
    Type("Delay2Set", 3, "0250");
    // "0250" differs from the model's "250" as long as it is raw text. Leave turns it into the
    // plain decimal, after which there is no edit left for Apply to flag.
    EXPECT_TRUE(editor.Differs(at));
    EXPECT_FALSE(editor.Leave(at));
    EXPECT_EQ(editor.Working(at), "250");
    EXPECT_FALSE(editor.Differs(at));
    config.DatSaved = true;
    ASSERT_FALSE(editor.Apply());
    EXPECT_FALSE(config.CTSegment2Changed[3]);
    EXPECT_TRUE(config.DatSaved);
}

TEST_F(CourtesyEditorTest, OneBoxOnToneFiveFlagsOnlyItsSegmentOfThatTone) {
    config.DatSaved = true;
    // The expected model is built by hand from a copy and compared as a whole, so a flag or value
    // changed on another tone would fail the test too.
    Configuration expected = config;
    expected.P1Tone3[5] = "1200";
    expected.CTSegment2Changed[5] = true;
    expected.CourtesyModified = true;
    expected.DatSaved = false;
    Type("Tone3Set", 5, "1200");
    // Tone3 is the eleventh field: four delays, four durations and three tones.
    EXPECT_EQ(editor.Pending(), 11);
    ASSERT_FALSE(editor.Apply());
    EXPECT_TRUE(config == expected) << testing::ValueDifferences(config, expected);
    EXPECT_EQ(editor.ShownElement(At("Tone3Set", 5).field), 5u) << "Apply keeps the tone shown";
}

TEST_F(CourtesyEditorTest, EachBoxFlagsItsOwnSegment) {
    for (std::size_t f = 0; f < editor.FieldCount(); ++f) {
        // A new copy for each field, so that flags set in one round cannot hide a missing or extra
        // flag in the next.
        Configuration fresh = config;
        fresh.DatSaved = true;
        EditorPresenter one(CourtesyEditor(), fresh);
        one.Load();
        const std::string& name = one.Field(f).name;
        one.ShowElement(f, 2);
        // The value has to differ from what the model holds, since Apply flags nothing for an
        // unchanged box.
        one.Edit({f, 2}, "7");
        ASSERT_FALSE(one.Apply()) << name;
        // The names end in a digit and "Set", so the digit is the fourth character from the end:
        // the 3 in "Delay3Set".
        const int digit = name[name.size() - 4] - '0';
        // Two tones share a segment: Tone5 gives (5 + 1) / 2 = 3 and Tone6 gives 7 / 2, cut to 3.
        // Delays and durations carry the segment's own number.
        const int segment = name.starts_with("Tone") ? (digit + 1) / 2 : digit;
        const bool flags[] = {fresh.CTSegment1Changed[2], fresh.CTSegment2Changed[2], fresh.CTSegment3Changed[2],
                              fresh.CTSegment4Changed[2]};
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(flags[k - 1], k == segment) << name << " segment " << k;
        EXPECT_EQ(one.Pending(), ProgramState::kNothingPending);
        EXPECT_FALSE(fresh.DatSaved);
    }
}

TEST_F(CourtesyEditorTest, StaleSegmentFlagsMarkTheFileUnsavedAgain) {
    config.DatSaved = true;
    ASSERT_FALSE(editor.Apply());
    EXPECT_TRUE(config.DatSaved);
    EXPECT_FALSE(config.CourtesyModified);
    // This flag stands for a change from an earlier Apply. Apply goes by the flags as they are, so
    // even without a new edit it marks the tones modified and the file unsaved.
    config.CTSegment4Changed[9] = true;
    ASSERT_FALSE(editor.Apply());
    EXPECT_FALSE(config.DatSaved);
    EXPECT_TRUE(config.CourtesyModified);
}

TEST_F(CourtesyEditorTest, EditsStayWithTheirToneAndApplyChecksEveryTone) {
    Type("Dur1Set", 7, "2000");  // refused, never left
    Type("Delay3Set", 2, "40");
    // The code belongs to the last box edited, Delay3, even though the Dur1 edit on tone 7 is
    // still waiting.
    EXPECT_EQ(editor.Pending(), 3);
    editor.ShowElement(0, 7);
    EXPECT_EQ(editor.Working(At("Dur1Set", 7)), "2000");
    EXPECT_EQ(editor.Working(At("Delay3Set", 2)), "40");
    EXPECT_EQ(editor.Pending(), 3) << "choosing a tone keeps the code";

    // Tone 1 has no edits, so the failure reported below shows that Apply also checks tones not on
    // screen.
    editor.ShowElement(0, 1);
    const auto failure = editor.Apply();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->at, At("Dur1Set", 7));
    EXPECT_EQ(failure->box.title, "WhichPort 1: Dur1");
    // One refused box stops the whole Apply: the good edit on tone 2 is not written or flagged
    // until tone 7 is corrected.
    EXPECT_FALSE(config.CTSegment3Changed[2]);

    Type("Dur1Set", 7, "900");
    ASSERT_FALSE(editor.Apply());
    EXPECT_EQ(config.P1Dur1[7], "900");
    EXPECT_EQ(config.P1Delay3[2], "40");
    EXPECT_TRUE(config.CTSegment1Changed[7] && config.CTSegment3Changed[2]);
}

TEST_F(CourtesyEditorTest, CancelChangesAsksInItsOwnWords) {
    const MessageBoxRequest box = editor.CancelBox();
    EXPECT_EQ(box.text,
              "This will cancel all Courtesy Tone changes made since your last Courtesy Tone 'Apply' or Courtesy "
              "Tone 'Cancel Changes'\r\n\r\nYes to proceed, No to return to editing without cancelling");
    EXPECT_EQ(box.title, "COURTESY TONE CANCEL CHANGES");
    Type("Tone2Set", 6, "900");
    editor.CancelChanges();
    // The working copy goes back to the model's value, here for the tone that Type had put on
    // screen.
    EXPECT_EQ(editor.Working(At("Tone2Set", 6)), config.P1Tone2[6]);
    EXPECT_EQ(editor.ShownElement(0), 6u) << "the tone chosen stays chosen";
}

// The law: the forms a box accepts, typed, Apply, save, load.
TEST_F(CourtesyEditorTest, AcceptedFormsSurviveSaveAndReload) {
    // Each form has to pass in all sixteen boxes, so the largest is 1000, the limit of the delays
    // and durations, though the tones would go to 3500.
    for (const char* typed : {"", "0250", " 7 ", "NONE", "0000", "1000"}) {
        SCOPED_TRACE(typed);
        // Starts each round from the model as the round before left it.
        editor.Load();
        for (std::size_t f = 0; f < editor.FieldCount(); ++f)
            for (std::size_t tone : editor.Elements(f)) {
                editor.ShowElement(f, tone);
                editor.Edit({f, tone}, typed);
                EXPECT_FALSE(editor.Leave({f, tone}));
            }
        ASSERT_FALSE(editor.Apply());
        ASSERT_NO_FATAL_FAILURE(testing::ExpectSameAfterSaveAndReload(config, world));
    }
}

TEST_F(CourtesyEditorTest, PreviewImageHoldsTheFourSegmentsInOrderAsDtmfKeys) {
    if (const std::string why = testing::DtmfDecoder::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    // The keys 1, 5, 9 and D as tone pairs, 100 ms each after 100 ms.
    SetTone(3, {"100", "100", "100", "100", "100", "100", "100", "100", "697", "1209", "770", "1336", "852", "1477",
                "941", "1633"});
    const Configuration before = config;
    const WavBuffer image = CourtesyPreviewImage(editor, 3);
    // The image is 44 bytes plus 32 for each millisecond. Four segments of 100 ms delay and 100 ms
    // sound make 800 ms, so 44 + 25600 = 25644 bytes.
    EXPECT_EQ(image.size(), 44u + 800u * 4u * 8u);
    EXPECT_EQ(testing::DtmfDecoder::DecodeImage(image), "159D");
    EXPECT_TRUE(config == before) << "the preview plays the working copy and leaves the model";
}

TEST_F(CourtesyEditorTest, PreviewPlaysWhatIsNoNumberAsZero) {
    SetTone(1, {"NONE", "0", "0", "0", "250", "250", "0", "0", "NONE", "1000", "0", "0", "0", "0", "0", "0"});
    const WavBuffer none = CourtesyPreviewImage(editor, 1);
    SetTone(1, {"0", "0", "0", "0", "250", "250", "0", "0", "0", "1000", "0", "0", "0", "0", "0", "0"});
    // "NONE" as a delay and as a tone must give the same image as "0" in those places.
    EXPECT_EQ(CourtesyPreviewImage(editor, 1), none);
    // Two tones of 0 Hz keep their segment's length, as silence.
    EXPECT_EQ(none.size(), 44u + 4u * 8u * 500u);

    // The longest tone: eight seconds of sound in one image.
    SetTone(10, {"1000", "1000", "1000", "1000", "1000", "1000", "1000", "1000", "3500", "3500", "1", "2", "3", "4",
                 "5", "6"});
    // Four segments of 1000 ms delay and 1000 ms sound make 8000 ms, so the image has 44 + 256000
    // bytes.
    EXPECT_EQ(CourtesyPreviewImage(editor, 10).size(), 44u + 4u * 8u * 8000u);
}

}  // namespace
}  // namespace qm740
