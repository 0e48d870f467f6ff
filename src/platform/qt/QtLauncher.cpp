#include "platform/qt/QtLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace qm740 {

LaunchResult QtLauncher::OpenFile(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) return LaunchResult::FileMissing;
    // A URL built from the path: no command line, no quoting to go wrong.
    // The file is there, so a refusal means the desktop has no program
    // for it (or no way to start one).
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()))
               ? LaunchResult::Opened
               : LaunchResult::NoViewer;
}

}  // namespace qm740
