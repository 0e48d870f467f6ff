/*
 * Covers the two steps of changing a controller option: deciding whether to ask the user, and
 * storing the answer. OptionConfirmation compares the wanted value with a Configuration in memory
 * and returns an empty result when no question is needed. WriteOptionKey takes no Configuration
 * and edits one key of the data file on disk, so the two are tested apart.
 */
#include "shell/core/OptionMenus.h"

#include <gtest/gtest.h>

#include "support/FakePlatform.h"

namespace qm740 {
namespace {

TEST(OptionMenusTest, AsksOnlyWhenTheFlagChanges) {
    Configuration config;
    config.HasRTC = true;
    EXPECT_FALSE(OptionConfirmation(config, ControllerOption::RTC, true));
    EXPECT_TRUE(OptionConfirmation(config, ControllerOption::RTC, false));
    // HasAP1 is off in a new Configuration, so true is a change and false is not.
    EXPECT_TRUE(OptionConfirmation(config, ControllerOption::AP1, true));
    EXPECT_FALSE(OptionConfirmation(config, ControllerOption::AP1, false));
    // The DVR track setting never asks.
    EXPECT_FALSE(OptionConfirmation(config, ControllerOption::DVRWrite, true));
    EXPECT_FALSE(OptionConfirmation(config, ControllerOption::DVRWrite, false));
}

TEST(OptionMenusTest, RtcNoConfirmationText) {
    Configuration config;
    config.HasRTC = true;
    const auto box = OptionConfirmation(config, ControllerOption::RTC, false);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Change RTC Status");
    EXPECT_EQ(box->text,
              "You are changing this file from RTC-YES (the controller HAS an RTC) to RTC-NO (the controller does "
              "NOT have an RTC).  This will block access to message macros 41-70, remote base memories 11-40, and "
              "DTMF 21-50\r\n\r\nPlease confirm this change\r\n\r\nOK to confirm that you want to make the "
              "change\r\nCANCEL to cancel the change and leave the file as RTC-YES");
    EXPECT_EQ(box->buttons, MessageButtons::OkCancel);
    EXPECT_EQ(box->icon, MessageIcon::Question);
    // Cancel is the default button, so confirming the box without choosing leaves the file as it
    // was.
    EXPECT_EQ(box->defaultButton, MessageAnswer::Cancel);
}

TEST(OptionMenusTest, EepromYesConfirmationKeepsItsWording) {
    Configuration config;
    const auto box = OptionConfirmation(config, ControllerOption::EEPROM, true);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Change External EEPROM Status");
    EXPECT_NE(box->text.find("(the controller HAS have external EEPROM).  This will provide access to Macros 91 - 105"),
              std::string::npos);
    EXPECT_TRUE(box->text.ends_with("\r\nCANCEL to cancel the change and leave the file as EEROM-NO"));
}

TEST(OptionMenusTest, WritesOneVersionKeyAndKeepsTheRest) {
    testing::TempFolder folder;
    const std::string dat = folder.File("site.dat");
    testing::WriteFileBytes(dat, "[Version]\r\nHasRTC=1\r\nHasAP1=0\r\n[Timers]\r\nHangTime1(1)=50\r\n");
    ASSERT_TRUE(WriteOptionKey(dat, ControllerOption::RTC, false));
    ASSERT_TRUE(WriteOptionKey(dat, ControllerOption::DVRWrite, true));
    // HasRTC is replaced where it stands, while the absent DVRWrite is added at the end of
    // [Version], not of the file. Comparing bytes also catches changed line endings or key order.
    EXPECT_EQ(testing::ReadFileBytes(dat),
              "[Version]\r\nHasRTC=0\r\nHasAP1=0\r\nDVRWrite=1\r\n[Timers]\r\nHangTime1(1)=50\r\n");
}

}  // namespace
}  // namespace qm740
