// Start-up of the main window and the program settings it keeps at exit.
#include <filesystem>

#include <QAction>
#include <QMenu>
#include <QTabWidget>

#include "model/ClearConfiguration.h"
#include "model/SystemError.h"
#include "platform/qt/WindowPlacement.h"
#include "shell/MVKMain.h"
#include "shell/core/FileBoxes.h"
#include "shell/core/ProgramSettings.h"
#include "shell/core/StartUp.h"

namespace qm740 {
namespace {

// An ordinary file; folders do not count.
bool IsExistingFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

}  // namespace

std::string MVKMain::SettingsPath() const { return SettingsFilePath(platform_.paths); }

void MVKMain::MDIForm_Load() {
    try {
        StartUp(config_);
    } catch (const std::exception& e) {
        ShowSystemError(platform_.dialogs, ErrorInfo{0, e.what()}, "MVKMain", "MDIForm_Load", "", "");
    }
    const std::string settings = SettingsPath();
    recent_ = ReadRecentFiles(settings, IsExistingFile);
    RefreshRecentFilesMenu();
    setWindowTitle(QString::fromStdString(config_.ProgramVersion));

    // A first start has no settings file: every missing or unusable value
    // keeps the window's designed value and start-up goes on, so the model
    // below is always emptied and nothing looks pending.
    ApplyGeometryFromSettings();

    link_ = ReadLinkSettings(settings);
    fClearSerialPortChecks();
    if (link_.ComPort >= 1 && link_.ComPort <= 8) comItems_[static_cast<std::size_t>(link_.ComPort)]->setChecked(true);
    fClearDTMFPortChecks();
    if (link_.DTMFComPort >= 1 && link_.DTMFComPort <= 8)
        dtmfComItems_[static_cast<std::size_t>(link_.DTMFComPort)]->setChecked(true);

    ClearConfiguration(config_);
    ShowNoFileState();
}

void MVKMain::ApplyGeometryFromSettings() {
    // The least size fits the screen before the saved size is applied: a
    // tab strip too wide for a small screen would otherwise widen the
    // window past it as it shows.
    KeepFrontEditorWithinBudget();
    ApplyWindowGeometry(*this, ReadMainWindowGeometry(SettingsPath()), designedGeometry_);
}

void MVKMain::WriteSettingsAtExit() {
    if (const WriteResult written = WriteExitSettings(SettingsPath(), CurrentWindowGeometry(*this), recent_);
        !written)
        platform_.dialogs.Message(SettingsNotWrittenBox(written.error));
}

void MVKMain::fUpdateFilesList(const std::string& name) {
    recent_.Push(name);
    RefreshRecentFilesMenu();
}

void MVKMain::RefreshRecentFilesMenu() {
    const auto& entries = recent_.Entries();
    for (std::size_t i = 1; i <= RecentFiles::kMaxFiles; ++i) {
        QAction* item = recentItems_[i];
        const bool used = i <= entries.size();
        // "&" in a path would otherwise read as a menu shortcut mark.
        item->setText(used ? QString::fromStdString(entries[i - 1]).replace(QLatin1Char('&'), QStringLiteral("&&"))
                           : QString());
        item->setVisible(used);
    }
    recentSeparator_->setVisible(!entries.empty());
}

void MVKMain::fClearSerialPortChecks() {
    for (std::size_t i = 1; i <= 8; ++i) comItems_[i]->setChecked(false);
}

void MVKMain::fClearDTMFPortChecks() {
    for (std::size_t i = 1; i <= 8; ++i) dtmfComItems_[i]->setChecked(false);
}

}  // namespace qm740
