/*
 * Carries a window's place between memory and one section of the settings file. Reading turns each
 * key's text into an optional number, so a missing or malformed value stays unset without spoiling
 * the others. Writing loads the whole document, sets five keys and saves it once.
 */
#include "model/WindowSettings.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace qm740 {
namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

void SetWindowGeometryKeys(IniDocument& file, std::string_view section, const ExitGeometry& geometry) {
    file.Set(section, "Window Width", GeometryValueText(geometry.width));
    file.Set(section, "Window Height", GeometryValueText(geometry.height));
    file.Set(section, "Window Top", GeometryValueText(geometry.top));
    file.Set(section, "Window Left", GeometryValueText(geometry.left));
    file.Set(section, "Window State", std::to_string(geometry.state));
}

std::optional<double> WholeTextAsNumber(std::string_view text) {
    text = Trimmed(text);
    // std::from_chars accepts a minus sign but no leading plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters fail, so "12px" gives nothing; the finite check is needed because
    // from_chars also parses "inf" and "nan".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string GeometryValueText(double value) {
    // The bound keeps the cast within long long; 120.0 becomes "120", while 1234.5678 falls
    // through to seven significant digits, "1234.568".
    if (value == std::floor(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    return buffer;
}

WindowGeometry ReadWindowGeometry(std::string_view section, const std::string& settingsPath) {
    auto read = [&](std::string_view key) { return WholeTextAsNumber(ReadSetting(section, key, settingsPath)); };
    WindowGeometry g;
    g.width = read("Window Width");
    g.height = read("Window Height");
    g.top = read("Window Top");
    g.left = read("Window Left");
    if (auto state = read("Window State")) {
        const double rounded = std::nearbyint(*state);
        // Checked after rounding, so 1.6 gives 2, but 3 is ignored and the state keeps its
        // default.
        if (rounded >= 0 && rounded <= 2) g.state = static_cast<int>(rounded);
    }
    return g;
}

WriteResult WriteWindowGeometry(const std::string& settingsPath, std::string_view section,
                                const ExitGeometry& geometry) {
    WriteResult failure;
    std::optional<IniDocument> read = LoadIniFileForRewrite(settingsPath, failure);
    // Stop here: saving without the loaded document would lose the file's other keys.
    if (!read) return failure;
    SetWindowGeometryKeys(*read, section, geometry);
    return SaveIniFile(*read, settingsPath);
}

}  // namespace qm740
