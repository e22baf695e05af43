#include "ui/app_paths.h"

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

QString writableDemoFolder(const QString& bundledDemo) {
    if (QFileInfo(bundledDemo).isWritable())
        return bundledDemo;
    const QString copy = QDir::homePath() + "/.local/share/ruvezuv-growth/demo";
    if (!QDir(copy).exists()) {
        QDir().mkpath(copy);
        const QDir from(bundledDemo);
        for (const QString& name : from.entryList(QDir::Files))
            QFile::copy(from.filePath(name), QDir(copy).filePath(name));
    }
    return copy;
}

std::string asFolder(const QString& folder) {
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!path.endsWith('/'))
        path += '/';
    return path.toStdString();
}

Settings defaultSettings() {
    const QString home = QDir::homePath();
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString stateHome = env.value("XDG_STATE_HOME", home + "/.local/state");
    const QString formulation = home + "/.local/share/ruvezuv-growth/formulation/";
    const QString traceFolder = stateHome + "/ruvezuv-growth";
    QDir().mkpath(formulation);
    QDir().mkpath(traceFolder);
    Settings settings;
    settings.formulationFolder = formulation.toStdString();
    settings.gridSearchTracePath = (traceFolder + "/AllVals.txt").toStdString();
    return settings;
}

}  // namespace ruvezuv::ui
