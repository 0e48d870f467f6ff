#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "link/LinkSettings.h"
#include "model/Settings.h"
#include "platform/AppPaths.h"
#include "shell/core/RecentFiles.h"

namespace qm740 {

// The program's own settings file "mvk.ini" in the program's folder: the
// link settings, the recent dat files and the main window's geometry in
// section [Main]; [Ports] may map a COM number to a device.
inline constexpr std::string_view kSettingsFileName = "mvk.ini";
inline constexpr std::string_view kMainSection = "Main";
// The manual command window's geometry.
inline constexpr std::string_view kManualSendSection = "Manualsend";
// The upload window's geometry.
inline constexpr std::string_view kUpdateSection = "Update";

inline constexpr std::string_view kDTMFDelayKey = "DTMFDelay";
inline constexpr std::string_view kTxTempKey = "TxTemp";
inline constexpr std::string_view kWhichSendKey = "WhichSend";
inline constexpr std::string_view kComPortKey = "ComPort";
inline constexpr std::string_view kDTMFComPortKey = "DTMFComPort";
inline constexpr std::string_view kSerialDelayKey = "SerialDelay";

std::string SettingsFilePath(const AppPaths& paths);
// "LastQMFile(n)", n = 1 for the most recent file.
std::string RecentFileKey(int n);

// The main window's size, position and state as mvk.ini keeps them. A value
// that is missing or not a number is left empty, and the window keeps its
// designed value for it.
// Sizes and positions are in twips, as the file has always held them; a
// pixel of a 96-dpi screen (Qt's device-independent pixel) is 15 twips.
inline constexpr double kTwipsPerPixel = 15.0;
struct WindowGeometry {
    std::optional<double> width, height, top, left;
    std::optional<int> state;  // 0 normal, 1 minimised, 2 maximised
};
// The five keys (Window Width, Height, Top, Left, State) of a window's section.
WindowGeometry ReadWindowGeometry(std::string_view section, const std::string& settingsPath);
inline WindowGeometry ReadMainWindowGeometry(const std::string& settingsPath) {
    return ReadWindowGeometry(kMainSection, settingsPath);
}

// The whole text as a number ("12", " 1.5 "); nullopt otherwise (empty included).
std::optional<double> WholeTextAsNumber(std::string_view text);
// A geometry value as written: whole values as plain digits.
std::string GeometryValueText(double value);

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
struct ExitGeometry {
    double width = 0, height = 0, top = 0, left = 0;
    int state = 0;
};
WriteResult WriteExitSettings(const std::string& settingsPath, const ExitGeometry& geometry,
                              const RecentFiles& recent);
// The five geometry keys of another window's section, in one write.
WriteResult WriteWindowGeometry(const std::string& settingsPath, std::string_view section,
                                const ExitGeometry& geometry);

}  // namespace qm740
