/*
 * Feeds lists of program arguments to the parser and compares the action, folder and error it
 * returns with a table, then checks the usage and version texts. Rows share one parameterized
 * test, so a new argument rule needs only a new row. The two texts are tested apart, since they do
 * not depend on parsed arguments.
 */
#include "shell/core/CommandLine.h"

#include <gtest/gtest.h>

namespace qm740 {
namespace {

struct LineCase {
    std::vector<std::string> arguments;
    CommandLineAction action;
    // Compared for every action, so a row that ends in help or a refusal expects it empty even
    // where a good --folder came first.
    std::string folder;
};
void PrintTo(const LineCase& c, std::ostream* os) {
    // Brackets keep argument bounds visible: [--folder=/tmp/a b] is one argument with a blank, not
    // two.
    for (const auto& a : c.arguments) *os << '[' << a << ']';
    if (c.arguments.empty()) *os << "no arguments";
}

class CommandLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, ReadsTheArguments) {
    const LineCase& c = GetParam();
    const CommandLine line = ParseCommandLine(c.arguments);
    std::string shown;
    for (const auto& a : c.arguments) shown += "[" + a + "]";
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.folder, c.folder) << shown;
    // An error text must be there exactly when the action is Refuse; a refusal without one fails,
    // and so does a stray text beside Run.
    EXPECT_EQ(line.error.empty(), c.action != CommandLineAction::Refuse) << shown << line.error;
}

using A = CommandLineAction;
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(LineCase{{}, A::Run, ""},
                      LineCase{{"--folder", "/tmp/qm740"}, A::Run, "/tmp/qm740"},
                      LineCase{{"--folder=/tmp/a b"}, A::Run, "/tmp/a b"},
                      LineCase{{"--help"}, A::ShowHelp, ""},
                      LineCase{{"-h"}, A::ShowHelp, ""},
                      LineCase{{"--folder", "/x", "--help"}, A::ShowHelp, ""},
                      LineCase{{"--version"}, A::ShowVersion, ""},
                      LineCase{{"-v"}, A::ShowVersion, ""},
                      LineCase{{"--bogus"}, A::Refuse, ""},
                      LineCase{{"--folder", "/x", "-z"}, A::Refuse, ""},
                      LineCase{{"site.dat"}, A::Refuse, ""},
                      LineCase{{"--folder"}, A::Refuse, ""},
                      LineCase{{"--folder="}, A::Refuse, ""},
                      LineCase{{"--help=yes"}, A::Refuse, ""},
                      // The window toolkit's own options pass through.
                      LineCase{{"-platform", "offscreen", "--folder", "/x"}, A::Run, "/x"},
                      LineCase{{"--style=fusion", "-reverse"}, A::Run, ""},
                      LineCase{{"-platform"}, A::Refuse, ""},
                      LineCase{{"-reverse=1"}, A::Refuse, ""}));

TEST(CommandLineTextTest, UsageNamesEveryOptionAndVersionTheBuild) {
    const std::string usage = UsageText("qm740");
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(usage.rfind("Usage: qm740 [--folder DIR]\n", 0), 0u);
    for (const char* option : {"--folder DIR", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_EQ(usage.back(), '\n');
    EXPECT_EQ(VersionText(), "QM740 Programmer " + std::to_string(QM740_VERSION_MAJOR) + "." +
                                 std::to_string(QM740_VERSION_MINOR) + "." + std::to_string(QM740_VERSION_PATCH) +
                                 "\n");
}

}  // namespace
}  // namespace qm740
