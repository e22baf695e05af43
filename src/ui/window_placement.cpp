#include "ui/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace ruvezuv::ui {

namespace {

QRect availableArea(const QWidget* widget) {
    const QScreen* screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 700);
}

QString key(const QWidget* window) {
    return QStringLiteral("windows/%1/geometry").arg(window->objectName());
}

}  // namespace

QRect fittedInto(QRect r, const QRect& area) {
    r.setWidth(std::min(r.width(), area.width()));
    r.setHeight(std::min(r.height(), area.height()));
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

WindowPlacement::WindowPlacement(bool remember, QObject* parent) : QObject(parent), remember_(remember) {}

bool WindowPlacement::restore(QWidget* window) {
    if (!remember_)
        return false;
    const QByteArray saved = QSettings().value(key(window)).toByteArray();
    if (saved.isEmpty() || !window->restoreGeometry(saved))
        return false;
    // A screen smaller than the one the window was closed on (or a larger scale factor) still shows it.
    window->setGeometry(fittedInto(window->geometry(), availableArea(window)));
    return true;
}

void WindowPlacement::track(QWidget* window) {
    window->removeEventFilter(this);
    window->installEventFilter(this);
}

void WindowPlacement::placeMain(QWidget* main, QSize preferred) {
    track(main);
    if (restore(main))
        return;
    const QRect area = availableArea(main);
    QRect r(QPoint(0, 0), preferred.boundedTo(area.size()));
    r.moveCenter(area.center());
    main->setGeometry(fittedInto(r, area));
}

void WindowPlacement::placeBeside(QWidget* window, const QWidget* main, int keepClearX, QSize preferred) {
    track(window);
    if (restore(window))
        return;
    const QRect area = availableArea(main ? main : window);
    const QSize size = preferred.boundedTo(area.size());
    QRect r(QPoint(0, 0), size);
    if (!main) {
        r.moveCenter(area.center());
    } else {
        const QRect frame = main->frameGeometry();
        r.moveTop(frame.top());
        if (frame.right() + 1 + size.width() <= area.right() + 1)
            r.moveLeft(frame.right() + 1);
        else if (frame.left() - size.width() >= area.left())
            r.moveRight(frame.left() - 1);
        else {
            // No room beside: left of the commands, as narrow as the window allows.
            const int border = window->frameGeometry().width() - window->width();
            const int room = keepClearX - area.left() - border - 8;
            r.setWidth(std::max(std::min(size.width(), room), window->minimumSizeHint().width()));
            r.moveLeft(area.left());
        }
    }
    window->setGeometry(fittedInto(r, area));
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (remember_ && (event->type() == QEvent::Hide || event->type() == QEvent::Close) &&
        watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && !window->objectName().isEmpty())
            QSettings().setValue(key(window), window->saveGeometry());
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ruvezuv::ui
