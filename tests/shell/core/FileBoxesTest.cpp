#include "shell/core/FileBoxes.h"

#include <gtest/gtest.h>

namespace qm740 {
namespace {

TEST(FileBoxesTest, SaveAsAddsDatWhereTheNameHasNoExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"copy1", "copy1.dat"},
        {"/home/op/copy1", "/home/op/copy1.dat"},
        {"copy1.DAT", "copy1.DAT"},
        {"a.b.dat", "a.b.dat"},
        {"site.v2", "site.v2"},                           // an extension of its own stays
        {"/home/op.d/copy1", "/home/op.d/copy1.dat"},     // a point in a folder's name is no extension
        {"C:\\Repeater.old\\copy1", "C:\\Repeater.old\\copy1.dat"},
        {".hidden", ".hidden.dat"},
        {"copy1.", "copy1.dat"},
    };
    for (const auto& [typed, written] : cases) EXPECT_EQ(WithDatExtension(typed), written) << typed;
}

}  // namespace
}  // namespace qm740
