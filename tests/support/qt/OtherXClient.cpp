#include "support/qt/OtherXClient.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace qm740::testing {
namespace {

constexpr int kToolDeadlineMs = 20000;  // a loaded machine starts tools slowly

// Runs a tool to its end without running this program's event loop, so
// nothing here sends the program's pending drawing to the server.
std::optional<QByteArray> RunTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(kToolDeadlineMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished(1000);
        return std::nullopt;
    }
    return tool.readAllStandardOutput();
}

}  // namespace

std::string OtherXClientUnavailable() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return "the windows are not on an X server (run under tools/with-x-server.sh)";
    for (const char* tool : {"xdotool", "import"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return std::string(tool) + " is not installed (packages xdotool, imagemagick)";
    return {};
}

bool PressKeyThroughServer(const std::string& keyName) {
    // xdotool waits for the server's answer before it exits: the key has
    // reached the server, and is on its way to the focused window.
    return RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromStdString(keyName)}).has_value();
}

std::optional<QImage> GrabScreenThroughServer(const QRect& area) {
    const QString crop =
        QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    const auto png = RunTool(QStringLiteral("import"),
                             {QStringLiteral("-silent"), QStringLiteral("-window"), QStringLiteral("root"),
                              QStringLiteral("-crop"), crop, QStringLiteral("+repage"), QStringLiteral("png:-")});
    if (!png) return std::nullopt;
    QImage image;
    if (!image.loadFromData(*png, "PNG") || image.size() != area.size()) return std::nullopt;
    return image;
}

}  // namespace qm740::testing
