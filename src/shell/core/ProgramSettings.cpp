#include "shell/core/ProgramSettings.h"

#include <cmath>

#include "model/LeadingNumber.h"

namespace qm740 {
namespace {

constexpr long kIntegerMin = -32768, kIntegerMax = 32767;
constexpr long kLongMin = -2147483647L - 1, kLongMax = 2147483647L;

}  // namespace

std::string SettingsFilePath(const AppPaths& paths) {
    return JoinPath(paths.ProgramFolder(), std::string(kSettingsFileName));
}

std::string RecentFileKey(int n) { return "LastQMFile(" + std::to_string(n) + ")"; }

std::optional<long> RoundedLeadingNumber(std::string_view text, long min, long max) {
    // The default rounding mode of nearbyint sends halves to the even neighbour.
    const double rounded = std::nearbyint(LeadingNumber(text));
    if (!(rounded >= static_cast<double>(min) && rounded <= static_cast<double>(max))) return std::nullopt;
    return static_cast<long>(rounded);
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
    SetWindowGeometryKeys(file, kMainSection, geometry);
    for (std::size_t n = 1; n <= RecentFiles::kMaxFiles; ++n)
        file.Set(kMainSection, RecentFileKey(static_cast<int>(n)),
                 n <= recent.Count() ? recent.Entries()[n - 1] : std::string());
    return SaveIniFile(file, settingsPath);
}

}  // namespace qm740
