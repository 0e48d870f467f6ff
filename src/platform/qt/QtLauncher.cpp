#include "platform/qt/QtLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace qm740 {

bool QtLauncher::OpenFile(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) return false;
    // A URL built from the path: no command line, no quoting to go wrong.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

}  // namespace qm740
