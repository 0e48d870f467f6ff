/*
 * Picks the program's folder once, at construction, asks for it to be created and keeps its
 * absolute path.
 */
#include "platform/qt/QtAppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qm740 {

namespace {

QString DefaultFolder() {
#ifdef Q_OS_WIN
    const QString exeFolder = QCoreApplication::applicationDirPath();
    if (QFileInfo(exeFolder).isWritable()) return exeFolder;
#endif
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

}  // namespace

QtAppPaths::QtAppPaths(std::string overrideFolder) {
    QString folder = overrideFolder.empty() ? DefaultFolder() : QString::fromStdString(overrideFolder);
    // writableLocation() returns an empty string when it finds no location, and QDir would take
    // that as the current directory.
    if (folder.isEmpty()) folder = QDir::homePath();
    QDir().mkpath(folder);
    folder_ = QDir(folder).absolutePath().toStdString();
}

}  // namespace qm740
