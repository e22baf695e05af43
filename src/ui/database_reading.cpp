#include "ui/database_reading.h"

#include <QApplication>
#include <QFileInfo>
#include <QStatusBar>

#include "platform/background_database.h"

namespace ruvezuv::ui {

std::unique_ptr<DatabaseProvider> readingInBackground(std::unique_ptr<DatabaseProvider> inner,
                                                      const std::function<QStatusBar*()>& statusBar) {
    ReadingHooks hooks;
    hooks.started = [statusBar](const std::string& path) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        if (QStatusBar* bar = statusBar ? statusBar() : nullptr)
            bar->showMessage(
                QObject::tr("Reading %1 …").arg(QFileInfo(QString::fromStdString(path)).fileName()));
    };
    hooks.waiting = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10); };
    hooks.finished = [statusBar] {
        QApplication::restoreOverrideCursor();
        if (QStatusBar* bar = statusBar ? statusBar() : nullptr)
            bar->clearMessage();
    };
    return std::make_unique<BackgroundDatabaseProvider>(std::move(inner), std::move(hooks));
}

}  // namespace ruvezuv::ui
