#include "shell/core/ProgramSettings.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "model/LeadingNumber.h"

namespace qm740 {
namespace {

constexpr long kIntegerMin = -32768, kIntegerMax = 32767;
constexpr long kLongMin = -2147483647L - 1, kLongMax = 2147483647L;

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

void SetGeometryKeys(IniDocument& file, std::string_view section, const ExitGeometry& geometry) {
    file.Set(section, "Window Width", GeometryValueText(geometry.width));
    file.Set(section, "Window Height", GeometryValueText(geometry.height));
    file.Set(section, "Window Top", GeometryValueText(geometry.top));
    file.Set(section, "Window Left", GeometryValueText(geometry.left));
    file.Set(section, "Window State", std::to_string(geometry.state));
}

}  // namespace

std::string SettingsFilePath(const AppPaths& paths) {
    return JoinPath(paths.ProgramFolder(), std::string(kSettingsFileName));
}

std::string RecentFileKey(int n) { return "LastQMFile(" + std::to_string(n) + ")"; }

std::optional<double> WholeTextAsNumber(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string GeometryValueText(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    return buffer;
}

std::optional<long> RoundedLeadingNumber(std::string_view text, long min, long max) {
    // The default rounding mode of nearbyint sends halves to the even neighbour.
    const double rounded = std::nearbyint(LeadingNumber(text));
    if (!(rounded >= static_cast<double>(min) && rounded <= static_cast<double>(max))) return std::nullopt;
    return static_cast<long>(rounded);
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
        if (rounded >= 0 && rounded <= 2) g.state = static_cast<int>(rounded);
    }
    return g;
}

LinkSettings ReadLinkSettings(const std::string& settingsPath) {
    auto read = [&](std::string_view key, long min, long max) {
        return RoundedLeadingNumber(ReadSetting(kMainSection, key, settingsPath), min, max).value_or(0);
    };
    LinkSettings link;
    link.DTMFToneDelay = read(kDTMFDelayKey, kLongMin, kLongMax);
    link.TxTemp = read(kTxTempKey, kLongMin, kLongMax);
    link.WhichSend = static_cast<int>(read(kWhichSendKey, kIntegerMin, kIntegerMax));
    link.ComPort = static_cast<int>(read(kComPortKey, kIntegerMin, kIntegerMax));
    link.DTMFComPort = static_cast<int>(read(kDTMFComPortKey, kIntegerMin, kIntegerMax));
    link.SerialDelay = read(kSerialDelayKey, kLongMin, kLongMax);
    return link;
}

RecentFiles ReadRecentFiles(const std::string& settingsPath, const std::function<bool(const std::string&)>& exists) {
    RecentFiles recent;
    for (int n = static_cast<int>(RecentFiles::kMaxFiles); n >= 1; --n) {
        const std::string path = ReadSetting(kMainSection, RecentFileKey(n), settingsPath);
        if (!path.empty() && exists(path)) recent.Push(path);
    }
    return recent;
}

WriteResult WriteExitSettings(const std::string& settingsPath, const ExitGeometry& geometry,
                              const RecentFiles& recent) {
    // A settings file that is there but cannot be read is left alone: built
    // up from nothing, the write would drop the link settings and the port
    // map along with everything else it does not write itself.
    WriteResult failure;
    std::optional<IniDocument> read = LoadIniFileForRewrite(settingsPath, failure);
    if (!read) return failure;
    IniDocument& file = *read;
    SetGeometryKeys(file, kMainSection, geometry);
    for (std::size_t n = 1; n <= RecentFiles::kMaxFiles; ++n)
        file.Set(kMainSection, RecentFileKey(static_cast<int>(n)),
                 n <= recent.Count() ? recent.Entries()[n - 1] : std::string());
    return SaveIniFile(file, settingsPath);
}

WriteResult WriteWindowGeometry(const std::string& settingsPath, std::string_view section,
                                const ExitGeometry& geometry) {
    WriteResult failure;
    std::optional<IniDocument> read = LoadIniFileForRewrite(settingsPath, failure);
    if (!read) return failure;
    SetGeometryKeys(*read, section, geometry);
    return SaveIniFile(*read, settingsPath);
}

}  // namespace qm740
