/*
 * Decides whether a path may be loaded as a dat file, testing its raw content first and its
 * section headers second.
 */
#include "model/DatFileCheck.h"

#include <algorithm>

#include "model/DatKeys.h"
#include "model/Settings.h"

namespace qm740 {

std::optional<NotADatFile> WhyNotADatFile(const std::string& path) {
    if (HoldsNonText(path)) return NotADatFile::NotText;
    const IniDocument file = LoadIniFile(path);
    // Must come before the section test, which a blank file would fail.
    if (file.IsBlank()) return std::nullopt;
    const auto names = DatSectionNames();
    const bool anyDatSection =
        std::any_of(names.begin(), names.end(), [&file](std::string_view name) { return file.HasSection(name); });
    if (!anyDatSection) return NotADatFile::NoDatSection;
    return std::nullopt;
}

}  // namespace qm740
