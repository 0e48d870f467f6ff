#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace qm740::testing {

// Reads an INI file with Python's configparser (a reader nobody here wrote)
// and returns (section, key) -> value, keys lower-cased as configparser does.
// nullopt when python3 could not read the file.
std::optional<std::map<std::pair<std::string, std::string>, std::string>> ReadWithConfigParser(
    const std::string& path);

}  // namespace qm740::testing
