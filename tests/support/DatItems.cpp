/*
 * Lets tests reach model items by dat key name, and check a whole dat text against the model; a
 * failed check names the key.
 */
#include "support/DatItems.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "model/DatKeys.h"

namespace qm740::testing {

std::string Key(const std::string& name, int n) { return DatKeyName(name, static_cast<std::size_t>(n)); }

std::string& Item(Configuration& config, const std::string& name, std::size_t index) {
    const DatKey* key = FindDatKey(name);
    if (key == nullptr) throw std::invalid_argument("no model item for " + name);
    return key->value(config, index);
}

const std::string& Item(const Configuration& config, const std::string& key) {
    const auto open = key.find('(');
    // For "HangTime1(2)" stoul reads "2)" and stops at the bracket, giving 2. Without a bracket
    // the index is 1 and substr keeps the whole name.
    const std::size_t index = open == std::string::npos ? 1 : std::stoul(key.substr(open + 1));
    return Item(const_cast<Configuration&>(config), key.substr(0, open), index);
}

void ExpectItemsAsWritten(const Configuration& config, const DatText& dat) {
    for (const auto& [section, keys] : dat.Sections())
        for (const auto& [key, value] : keys) EXPECT_EQ(Item(config, key), value) << key;
}

}  // namespace qm740::testing
