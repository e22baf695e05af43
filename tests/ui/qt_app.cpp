#include "qt_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStyleFactory>

namespace ruvezuv::test {

void ensureQtApp() {
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    (void)app;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace ruvezuv::test
