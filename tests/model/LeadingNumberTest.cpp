#include <gtest/gtest.h>

#include <string>

#include "model/LeadingNumber.h"

namespace qm740 {
namespace {

TEST(LeadingNumber, ReadsTheNumberATextStartsWith) {
    const struct {
        std::string text;
        double expected;
    } cases[] = {
        {"7.38", 7.38}, {"750", 750}, {"", 0},     {"abc", 0},  {"  12xyz", 12}, {"-3", -3},
        {"+4", 4},      {"1.2.3", 1.2}, {".5", 0.5}, {"-", 0},   {"5 6", 5},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.expected) << '"' << c.text << '"';
    // A run of digits far beyond any real value is simply huge, never an error.
    EXPECT_GT(LeadingNumber(std::string(400, '9')), 1e300);
}

}  // namespace
}  // namespace qm740
