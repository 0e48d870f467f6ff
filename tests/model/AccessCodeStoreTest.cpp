// The access codes written into the dat file at once (a code the controller
// took, a code saved for later): a write the file refuses leaves the code in
// the model only, so the configuration counts as not saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "model/AccessCodeStore.h"
#include "support/DatFileSupport.h"

namespace qm740 {
namespace {

using testing::DatFileWorld;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

const std::string kUnlock = "[Unlock]\r\nLock=#\r\nNewLock=5\r\nTerminator=D\r\n";

struct RefusedCase {
    const char* name;
    std::function<WriteResult(Configuration&)> write;
    std::string lock, newLock;  // the model's afterwards
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class AccessCodeStoreRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(AccessCodeStoreRefusedTest, LeavesTheFileUnsaved) {
    const RefusedCase& c = GetParam();
    DatFileWorld world;
    Configuration config;
    config.DatFileName = world.Path("site.dat");
    config.Lock = "#";
    config.NewLock = "5";
    config.DatSaved = true;
    WriteFileBytes(config.DatFileName, kUnlock);
    std::filesystem::permissions(config.DatFileName, std::filesystem::perms::owner_read);

    EXPECT_FALSE(c.write(config));
    EXPECT_FALSE(config.DatSaved);
    EXPECT_EQ(config.Lock, c.lock);
    EXPECT_EQ(config.NewLock, c.newLock);
    EXPECT_EQ(ReadFileBytes(config.DatFileName), kUnlock);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, AccessCodeStoreRefusedTest,
    ::testing::Values(
        RefusedCase{"CodeTheControllerTook",
                    [](Configuration& c) { return MakeAccessCodeCurrent(c, AccessCode::Lock); }, "5", ""},
        RefusedCase{"CodeSavedForLater", [](Configuration& c) { return WriteNewAccessCode(c, AccessCode::Lock); },
                    "#", "5"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm740
