/*
 * Checks how the text typed into a delay box becomes an accepted value or a refusal, and the
 * wording of the box for a missing port. Table rows choose between two readers, one with a maximum
 * for the serial delay and one for whole DTMF delays. The same text can therefore end differently
 * by box, as "abc" and "1.5" do.
 */
#include "shell/core/LinkMenuRules.h"

#include <gtest/gtest.h>

namespace qm740 {
namespace {

struct DelayCase {
    // A null must not be paired with Accepted, because the test then compares the entry's text
    // with it.
    const char* typed;  // nullptr: Cancel
    bool serial;        // the serial delay box, with its maximum of 1; else a DTMF delay box
    DelayAnswer answer;
    // Checked only for accepted answers; the 0 in the other rows is a filler.
    long value;
};
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << (c.serial ? "serial " : "DTMF ") << (c.typed ? '"' + std::string(c.typed) + '"' : std::string("Cancel"));
}

class DelayAnswerTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayAnswerTest, ReadsTheAnswerByTheBoxsRule) {
    const DelayCase c = GetParam();
    // Cancel becomes an empty optional, which keeps it apart from an empty text: the first gives
    // Cancelled, the second OutOfRange in a DTMF box. Building a string from the null pointer
    // would be undefined.
    const std::optional<std::string> typed = c.typed ? std::optional<std::string>(c.typed) : std::nullopt;
    const DelayEntry entry = c.serial ? ReadDelayAnswer(typed, kSerialDelayMaximum) : ReadWholeDelayAnswer(typed);
    EXPECT_EQ(entry.answer, c.answer) << (c.typed ? c.typed : "(cancel)");
    if (c.answer == DelayAnswer::Accepted) {
        EXPECT_EQ(entry.value, c.value) << c.typed;
        // Value and text can differ: "  75 " gives the value 75 but keeps its blanks, and "007"
        // gives 7 but keeps its zeros.
        EXPECT_EQ(entry.text, c.typed);  // mvk.ini gets the text as typed
    }
}

// The serial delay box reads the number the text starts with; the DTMF
// delay boxes take a whole number of 0 or more and nothing else.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelayAnswerTest,
    ::testing::Values(DelayCase{nullptr, false, DelayAnswer::Cancelled, 0},
                      DelayCase{nullptr, true, DelayAnswer::Cancelled, 0},
                      DelayCase{"40", false, DelayAnswer::Accepted, 40},
                      DelayCase{"0", false, DelayAnswer::Accepted, 0},
                      DelayCase{"  75 ", false, DelayAnswer::Accepted, 75},
                      DelayCase{"007", false, DelayAnswer::Accepted, 7},
                      DelayCase{"2147483647", false, DelayAnswer::Accepted, 2147483647},
                      DelayCase{"250ms", false, DelayAnswer::OutOfRange, 0},
                      DelayCase{"12.5", false, DelayAnswer::OutOfRange, 0},
                      DelayCase{"1.5", false, DelayAnswer::OutOfRange, 0},
                      DelayCase{"abc", false, DelayAnswer::OutOfRange, 0},
                      DelayCase{"", false, DelayAnswer::OutOfRange, 0},
                      DelayCase{"  ", false, DelayAnswer::OutOfRange, 0},
                      DelayCase{"+5", false, DelayAnswer::OutOfRange, 0},
                      DelayCase{"1e3", false, DelayAnswer::OutOfRange, 0},
                      DelayCase{"4 0", false, DelayAnswer::OutOfRange, 0},
                      DelayCase{"-5", false, DelayAnswer::OutOfRange, 0},
                      DelayCase{"-0", false, DelayAnswer::OutOfRange, 0},
                      DelayCase{"2147483648", false, DelayAnswer::OutOfRange, 0},
                      DelayCase{"99999999999", false, DelayAnswer::OutOfRange, 0},
                      DelayCase{"1", true, DelayAnswer::Accepted, 1},
                      DelayCase{"2", true, DelayAnswer::TooLarge, 0},
                      DelayCase{"1.5", true, DelayAnswer::TooLarge, 0},
                      DelayCase{"0.5", true, DelayAnswer::Accepted, 0},
                      DelayCase{"abc", true, DelayAnswer::Accepted, 0},
                      DelayCase{"-1", true, DelayAnswer::OutOfRange, 0}));

TEST(LinkMenuRulesTest, ComPortBoxNamesThePort) {
    // Any number would do here; it has to reappear in the text below, while the title stays free
    // of it.
    const MessageBoxRequest box = ComPortMissingBox(5);
    EXPECT_EQ(box.title, "Com Port");
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(box.text,
              "ComPort 5 does not currently exist on this system.\r\n\r\nThis is normal in Windows if you are using a "
              "USB cable and you do not currently have the cable plugged into the computer.");
}

}  // namespace
}  // namespace qm740
