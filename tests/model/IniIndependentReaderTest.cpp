/*
 * Checks the settings writer against a reader of another make: WriteSetting stores 300 keys one at
 * a time, then Python's ConfigParser reads the file. Whole maps are compared, so a lost, extra or
 * misplaced key fails the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/Settings.h"
#include "support/FakePlatform.h"
#include "support/PythonConfigParser.h"

namespace qm740 {
namespace {

// ConfigParser by default lowers key names but leaves section names alone, so the expected map
// lowers just its keys.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

TEST(IniIndependentReader, ConfigParserReadsBackEveryKeyWeWrote) {
    testing::TempFolder folder;
    const auto path = folder.File("many.dat");
    std::map<std::pair<std::string, std::string>, std::string> expected;
    const char* sections[] = {"Version", "Timers", "PortSwitches", "Macros", "Unlock"};
    int n = 0;
    for (const char* section : sections) {
        for (int i = 1; i <= 60; ++i, ++n) {
            const std::string key = (i % 3 == 0) ? "Key" + std::to_string(i) : "Item(" + std::to_string(i) + ")";
            std::string value;
            switch (n % 5) {
                case 0: value = std::to_string(n); break;
                case 1: value = "NONE STORED"; break;
                case 2: value = "123*#AD"; break;
                case 3: value = ""; break;
                default: value = "WORD " + std::to_string(n) + " OTHER WORD"; break;
            }
            ASSERT_TRUE(WriteSetting(section, key, std::string_view(value), path).ok);
            expected[{section, Lower(key)}] = value;
        }
    }
    // Rewrite a few in place; the file must still hold one of each.
    ASSERT_TRUE(WriteSetting("timers", "KEY3", std::string_view("rewritten"), path).ok);
    expected[{"Timers", "key3"}] = "rewritten";

    const auto read = testing::ReadWithConfigParser(path);
    ASSERT_TRUE(read.has_value()) << "python3 could not parse the file";
    EXPECT_EQ(*read, expected);
}

}  // namespace
}  // namespace qm740
