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
    if (folder.isEmpty()) folder = QDir::homePath();
    QDir().mkpath(folder);
    folder_ = QDir(folder).absolutePath().toStdString();
}

std::string FolderFromArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--folder" && i + 1 < argc) return argv[i + 1];
        if (arg.rfind("--folder=", 0) == 0) return arg.substr(9);
    }
    return {};
}

}  // namespace qm740
