#include <QApplication>
#include <QMainWindow>

#include "platform/qt/QtAppPaths.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QM740 Programmer"));
    QApplication::setApplicationDisplayName(QStringLiteral("QM740 Programmer"));
    qm740::QtAppPaths paths(qm740::FolderFromArguments(argc, argv));

    QMainWindow window;
    window.setObjectName(QStringLiteral("MVKMain"));
    window.setWindowTitle(QStringLiteral("QM740 Programmer"));
    window.resize(900, 640);
    window.show();
    return app.exec();
}
