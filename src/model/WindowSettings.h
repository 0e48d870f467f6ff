#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "model/IniDocument.h"
#include "model/Settings.h"
#include "platform/WindowGeometry.h"

namespace qm740 {

// The sections of mvk.ini that keep the place of a window other than the
// main window: the manual command window and the upload window.
inline constexpr std::string_view kManualSendSection = "Manualsend";
inline constexpr std::string_view kUpdateSection = "Update";

// The five keys (Window Width, Height, Top, Left, State) of a window's section.
WindowGeometry ReadWindowGeometry(std::string_view section, const std::string& settingsPath);
// The five geometry keys of a window's section, in one write.
WriteResult WriteWindowGeometry(const std::string& settingsPath, std::string_view section,
                                const ExitGeometry& geometry);
// The same five keys set in a file about to be written.
void SetWindowGeometryKeys(IniDocument& file, std::string_view section, const ExitGeometry& geometry);

// The whole text as a number ("12", " 1.5 "); nullopt otherwise (empty included).
std::optional<double> WholeTextAsNumber(std::string_view text);
// A geometry value as written: whole values as plain digits.
std::string GeometryValueText(double value);

}  // namespace qm740
