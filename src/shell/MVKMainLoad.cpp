// Start-up of the main window and the program settings it keeps at exit.
#include <cmath>
#include <filesystem>
#include <optional>

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>

#include "model/ClearConfiguration.h"
#include "model/SystemError.h"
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

bool IsOnAScreen(const QRect& rect) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(rect)) return true;
    return false;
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
    const WindowGeometry saved = ReadMainWindowGeometry(SettingsPath());
    QRect rect = designedGeometry_;
    // Twips in the file, pixels on the screen. Sizes and places that could
    // not show a window at all keep the designed value.
    constexpr long kFarthest = 100000;
    auto pixels = [](const std::optional<double>& twips) -> std::optional<long> {
        if (!twips || !std::isfinite(*twips)) return std::nullopt;
        const double px = *twips / kTwipsPerPixel;
        if (px <= -kFarthest || px >= kFarthest) return std::nullopt;
        return std::lround(px);
    };
    if (const auto w = pixels(saved.width); w && *w >= 1) rect.setWidth(static_cast<int>(*w));
    if (const auto h = pixels(saved.height); h && *h >= 1) rect.setHeight(static_cast<int>(*h));
    // Without a saved place the window system places the window, as on a
    // first start. The place is that of the window's inside, as written at exit.
    // A place on no screen (one unplugged since) is not restored either:
    // the window would open where nobody can see it.
    const auto top = pixels(saved.top), left = pixels(saved.left);
    if (top || left) {
        rect.moveLeft(static_cast<int>(left.value_or(rect.left())));
        rect.moveTop(static_cast<int>(top.value_or(rect.top())));
    }
    if ((top || left) && IsOnAScreen(rect)) {
        setGeometry(rect);
    } else {
        resize(rect.size());
    }
    if (saved.state) {
        // Applied last, on top of the size and position just set.
        switch (*saved.state) {
            case 1: setWindowState(Qt::WindowMinimized); break;
            case 2: setWindowState(Qt::WindowMaximized); break;
            default: setWindowState(Qt::WindowNoState); break;
        }
    }
}

void MVKMain::WriteSettingsAtExit() {
    // The size and place the window returns to, also when it is maximised.
    const QRect normal = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
    ExitGeometry g;
    g.width = normal.width() * kTwipsPerPixel;
    g.height = normal.height() * kTwipsPerPixel;
    g.top = normal.top() * kTwipsPerPixel;
    g.left = normal.left() * kTwipsPerPixel;
    g.state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    if (const WriteResult written = WriteExitSettings(SettingsPath(), g, recent_); !written)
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
