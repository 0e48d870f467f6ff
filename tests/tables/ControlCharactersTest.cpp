#include <gtest/gtest.h>

#include <string>

#include "tables/ControlCharacters.h"

namespace qm740 {
namespace {

struct ControlCase {
    std::string text;
    bool holds;
    std::string without;
};

TEST(ControlCharacters, C0DelAndC1AreControlCharactersAndNothingElse) {
    const ControlCase cases[] = {
        {"", false, ""},
        {"555 1212 *#ABCD", false, "555 1212 *#ABCD"},
        {" ~", false, " ~"},                                  // the printable ends
        {"caf\xC3\xA9 \xE2\x82\xAC", false, "caf\xC3\xA9 \xE2\x82\xAC"},  // letters and signs beyond ASCII
        {"\xC2\xA0\xC2\xBF", false, "\xC2\xA0\xC2\xBF"},      // right after C1: no-break space, inverted "?"
        {"\xC3\x85", false, "\xC3\x85"},                      // a continuation byte in the C1 range, after C3
        {"a\tb", true, "ab"},
        {"a\r\nb", true, "ab"},
        {std::string("a\0b", 3), true, "ab"},
        {"\x1B[0m", true, "[0m"},
        {"\x1F", true, ""},
        {"a\x7F", true, "a"},
        {"1\xC2\x80" "2\xC2\x85" "3\xC2\x9F", true, "123"},  // C1: U+0080, NEL, U+009F
        {"\xC2", false, "\xC2"},                              // a cut character is no control
    };
    for (const ControlCase& c : cases) {
        EXPECT_EQ(HoldsControlCharacter(c.text), c.holds) << ::testing::PrintToString(c.text);
        EXPECT_EQ(WithoutControlCharacters(c.text), c.without) << ::testing::PrintToString(c.text);
    }
}

}  // namespace
}  // namespace qm740
