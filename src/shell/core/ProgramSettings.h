#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "link/LinkSettings.h"
#include "model/Settings.h"
#include "model/WindowSettings.h"
#include "platform/AppPaths.h"
#include "shell/core/RecentFiles.h"

namespace qm740 {

// The program's own settings file "mvk.ini" in the program's folder: the
// link settings, the recent dat files and the main window's geometry in
// section [Main]; [Ports] may map a COM number to a device.
inline constexpr std::string_view kSettingsFileName = "mvk.ini";
inline constexpr std::string_view kMainSection = "Main";

inline constexpr std::string_view kDTMFDelayKey = "DTMFDelay";
inline constexpr std::string_view kTxTempKey = "TxTemp";
inline constexpr std::string_view kWhichSendKey = "WhichSend";
inline constexpr std::string_view kComPortKey = "ComPort";
inline constexpr std::string_view kDTMFComPortKey = "DTMFComPort";
inline constexpr std::string_view kSerialDelayKey = "SerialDelay";

std::string SettingsFilePath(const AppPaths& paths);
// "LastQMFile(n)", n = 1 for the most recent file.
std::string RecentFileKey(int n);

// The main window's place, in section [Main].
inline WindowGeometry ReadMainWindowGeometry(const std::string& settingsPath) {
    return ReadWindowGeometry(kMainSection, settingsPath);
}

// The number a text starts with (0 when none), rounded to a whole number with
// halves to the even neighbour; nullopt when it lies outside min..max.
std::optional<long> RoundedLeadingNumber(std::string_view text, long min, long max);

// The six link settings; each missing, unreadable or out-of-range value gives 0.
LinkSettings ReadLinkSettings(const std::string& settingsPath);

// The recent files as the list is rebuilt at start-up: keys LastQMFile(10)
// down to (1), each pushed on top when `exists` says its file is there.
RecentFiles ReadRecentFiles(const std::string& settingsPath, const std::function<bool(const std::string&)>& exists);

// What the program writes at exit, in one write of the file: the geometry
// (Window Width, Height, Top, Left in twips, and State) and all ten
// LastQMFile keys, empty where the list holds no file.
WriteResult WriteExitSettings(const std::string& settingsPath, const ExitGeometry& geometry,
                              const RecentFiles& recent);

}  // namespace qm740
