/*
 * Checks the helpers that turn the text of a capture line into field values. A line is first cut
 * at its comma; the text then becomes a number either leniently, where bad text still gives a
 * value, or strictly, where it throws an EramFault with a number, a byte offset and a reason.
 * Digit strings and rounding build the final texts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "download/EramValues.h"

namespace qm740 {
namespace {

TEST(EramValues, TheValueTextIsWhatFollowsTheFirstComma) {
    EXPECT_EQ(CaptureValueText("12,34"), "34");
    EXPECT_EQ(CaptureValueText("12, 34 "), " 34 ");
    EXPECT_EQ(CaptureValueText("12,3,4"), "3,4");
    EXPECT_EQ(CaptureValueText("7,"), "");
    EXPECT_EQ(CaptureValueText("45"), "45");
    EXPECT_EQ(CaptureValueText(""), "");
}

// Text with no leading number gives 0, and a number too long is capped at 10^15 instead of
// overflowing.
TEST(EramValues, LenientNumbersTakeWhatTheTextStartsWith) {
    const std::vector<std::pair<std::string_view, std::int64_t>> cases = {
        {"45", 45}, {" 45 ", 45}, {"", 0}, {"x", 0}, {"12abc", 12}, {"7.9", 7}, {"-3", -3},
        {"99999999999999999999999999", 1000000000000000}};
    for (const auto& [text, number] : cases) EXPECT_EQ(LenientNumber(text), number) << text;
}

TEST(EramValues, StrictNumbersAreDigitsAndCharactersAreBytes) {
    const std::vector<std::string_view> texts = {"49", " 49 ", "255", "256", "", " ", "4 9", "+1", "-1", "1.0",
                                                 "2147483647", "2147483648"};
    // Both fault lists run parallel to `texts`. Text that is not plain digits gives 13, and
    // 2147483648, one past the signed 32-bit range, gives 6.
    const std::vector<long> numberFault = {0, 0, 0, 0, 13, 13, 13, 13, 13, 13, 0, 6};
    // A character must also fit a byte: 256 is a valid number but gives 5 here.
    const std::vector<long> characterFault = {0, 0, 0, 5, 13, 13, 13, 13, 13, 13, 5, 6};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const EramBytes bytes(&texts[i], 1);
        long fault = 0;
        try {
            StrictNumber(bytes, 0);
        } catch (const EramFault& f) {
            fault = f.number;
        }
        EXPECT_EQ(fault, numberFault[i]) << texts[i];
        fault = 0;
        try {
            StrictCharacter(bytes, 0);
        } catch (const EramFault& f) {
            fault = f.number;
        }
        EXPECT_EQ(fault, characterFault[i]) << texts[i];
    }
}

TEST(EramValues, AFaultNamesTheByteOfTheFieldItLiesIn) {
    const std::vector<std::string_view> bytes = {"49", "50", "x", "0", "y"};
    try {
        DigitString(bytes);
        FAIL() << "no fault";
    } catch (const EramFault& fault) {
        // Offset 2 is the "x", the first bad entry; the "y" after the terminator is never reached.
        EXPECT_EQ(fault.byteOffset, 2u);
        EXPECT_NE(fault.reason.find("\"x\""), std::string::npos) << fault.reason;
    }
    // After the terminator nothing is converted.
    const std::vector<std::string_view> ended = {"49", "0", "x", "y"};
    EXPECT_EQ(DigitString(ended), "1");
}

// Halves go to the even side, so 1.5 and 2.5 both give "2"; -0.4 gives "0" without a minus sign.
TEST(EramValues, RoundingGoesToTheEvenNeighbour) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0.5, "0"}, {1.5, "2"}, {2.5, "2"}, {-2.5, "-2"}, {-0.4, "0"}, {35000.0, "35000"}, {-10000.0, "-10000"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(RoundedText(value), text) << value;
}

}  // namespace
}  // namespace qm740
