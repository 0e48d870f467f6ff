#include "shell/core/LinkMenuRules.h"

#include <gtest/gtest.h>

namespace qm740 {
namespace {

struct DelayCase {
    const char* typed;  // nullptr: Cancel
    bool serial;        // the serial delay box, with its maximum of 1
    DelayAnswer answer;
    long value;
};

class DelayAnswerTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayAnswerTest, ReadsTheNumberAtTheStart) {
    const DelayCase c = GetParam();
    const std::optional<std::string> typed = c.typed ? std::optional<std::string>(c.typed) : std::nullopt;
    const DelayEntry entry =
        ReadDelayAnswer(typed, c.serial ? std::optional<long>(kSerialDelayMaximum) : std::nullopt);
    EXPECT_EQ(entry.answer, c.answer) << (c.typed ? c.typed : "(cancel)");
    if (c.answer == DelayAnswer::Accepted) {
        EXPECT_EQ(entry.value, c.value) << c.typed;
        EXPECT_EQ(entry.text, c.typed);  // mvk.ini gets the text as typed
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayAnswerTest,
    ::testing::Values(DelayCase{nullptr, false, DelayAnswer::Cancelled, 0},
                      DelayCase{nullptr, true, DelayAnswer::Cancelled, 0},
                      DelayCase{"250ms", false, DelayAnswer::Accepted, 250},
                      DelayCase{"  75", false, DelayAnswer::Accepted, 75},
                      DelayCase{"12.5", false, DelayAnswer::Accepted, 12},
                      DelayCase{"13.5", false, DelayAnswer::Accepted, 14},
                      DelayCase{"abc", false, DelayAnswer::Accepted, 0},
                      DelayCase{"", false, DelayAnswer::Accepted, 0},
                      DelayCase{"-5", false, DelayAnswer::OutOfRange, 0},
                      DelayCase{"-0.4", false, DelayAnswer::Accepted, 0},
                      DelayCase{"99999999999", false, DelayAnswer::OutOfRange, 0},
                      DelayCase{"1", true, DelayAnswer::Accepted, 1},
                      DelayCase{"2", true, DelayAnswer::TooLarge, 0},
                      DelayCase{"1.5", true, DelayAnswer::TooLarge, 0},
                      DelayCase{"0.5", true, DelayAnswer::Accepted, 0},
                      DelayCase{"-1", true, DelayAnswer::OutOfRange, 0}));

TEST(LinkMenuRulesTest, ComPortBoxNamesThePort) {
    const MessageBoxRequest box = ComPortMissingBox(5);
    EXPECT_EQ(box.title, "Com Port");
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(box.text,
              "ComPort 5 does not currently exist on this system.\r\n\r\nThis is normal in Windows if you are using a "
              "USB cable and you do not currently have the cable plugged into the computer.");
}

}  // namespace
}  // namespace qm740
