#include "ui/app_paths.h"

#include "mainwin/default_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace ruvezuv::ui {

AppPaths findAppPaths(const QStringList& candidates) {
    for (const QString& candidate : candidates) {
        const QDir dir(candidate);
        if (dir.exists("demo"))
            return {dir.absolutePath(), dir.absoluteFilePath("demo")};
    }
    const QString first =
        candidates.isEmpty() ? QDir::currentPath() : QDir(candidates.front()).absolutePath();
    return {first, QDir(first).absoluteFilePath("demo")};
}

std::string asFolder(const QString& folder) {
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!path.endsWith('/'))
        path += '/';
    return path.toStdString();
}

Settings defaultSettings() {
    Settings settings = DefaultSettings();
    // The folders exist before the user first needs them, so a trace or a re-read never fails for want of
    // one.
    QDir().mkpath(QString::fromStdString(settings.formulationFolder));
    QDir().mkpath(QFileInfo(QString::fromStdString(settings.gridSearchTracePath)).absolutePath());
    return settings;
}

}  // namespace ruvezuv::ui
