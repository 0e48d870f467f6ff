#include "tables/TimerTables.h"

#include <gtest/gtest.h>

#include <string>

namespace qm740 {
namespace {

TEST(TimerTablesTest, TailMessageChoicesAreNoneThenOneToThree) {
    InitTimerPortChoices();
    EXPECT_EQ(TailMessageChoices().Rows(),
              (std::vector<ListRow>{{"NONE", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}}));
}

TEST(TimerTablesTest, CourtesyTonePositionsAreCosThenFourSegments) {
    InitCourtesyTonePositions();
    EXPECT_EQ(CourtesyTonePositions().Rows(), (std::vector<ListRow>{{"After COS", "0"},
                                                                    {"After CT Seg 1", "1"},
                                                                    {"After CT Seg 2", "2"},
                                                                    {"After CT Seg 3", "3"},
                                                                    {"After CT Seg 4", "4"}}));
}

TEST(TimerTablesTest, TailMessageLookupComparesTheCodeExactly) {
    const struct {
        std::string code;
        int row;
    } cases[] = {{"0", 1}, {"1", 2}, {"3", 4}, {"4", -1}, {"00", -1}, {" 1", -1}, {"1 ", -1}, {"NONE", -1}, {"", -1}};
    for (const auto& c : cases) EXPECT_EQ(TimerPortChoiceIndex(c.code), c.row) << "code '" << c.code << "'";
}

TEST(TimerTablesTest, SpeechTimeMayNotExceedThePendingIdInterval) {
    const struct {
        std::string speech, pending;
        int result;
    } cases[] = {
        {"600", "10", 0},      // exactly ten minutes
        {"601", "10", 8},      // one second too long
        {"0", "10", 0},
        {"15300", "255", 0},   // the top of the range
        {"15301", "255", 8},   // beyond the range ...
        {"15301", "0", 8},     // ... even with IDs off
        {"15300", "0", 0},     // IDs off: anything in range
        {"0", "0", 0},
        {"123", "", 8},        // empty interval is not a number
        {"", "10", 8},         // empty speech time
        {"", "0", 8},
        {"NONE", "10", 0},     // no speech time counts as 0
        {"NONE", "", 8},
        {"NONE", "X", 8},
        {"60", "X", 8},
        {"60", "1", 0},
        {"61", "1", 8},
        {"61", " 1 ", 8},      // an interval with blanks around is still a number
        {"60", " 1 ", 0},
        {"30", "0.5", 0},      // fractions of a minute
        {"31", "0.5", 8},
        {"0", "-1", 8},        // a negative interval allows nothing
        {"1e2", "10", 8},      // the speech time must be plain digits
        {" 60", "10", 8},
        {"60", "inf", 8},
        {"60", "nan", 8},
        {"60", "10x", 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidateTimerValue(c.speech, c.pending), c.result)
            << "speech '" << c.speech << "', pending '" << c.pending << "'";
}

}  // namespace
}  // namespace qm740
