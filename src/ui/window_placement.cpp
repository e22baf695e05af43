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

// Puts the window's frame, title bar included, at r's top-left with r's size as the window's own: a
// window manager then keeps the title bar on the screen (a geometry set directly places the inside of
// the window there and the title bar above it, off the top of the screen).
void putFrameAt(QWidget* window, const QRect& r) {
    window->resize(r.size());
    window->move(r.topLeft());
}

// The height of a title bar and frame the window manager adds, as far as it is known; before a window
// is first shown, that of the main window, else a typical one.
int frameAllowance(const QWidget* window, const QWidget* main) {
    for (const QWidget* w : {window, main})
        if (w && w->isVisible() && w->frameGeometry().height() > w->height())
            return w->frameGeometry().height() - w->height();
    return 32;
}

WindowPlacement::WindowPlacement(bool remember, QObject* parent) : QObject(parent), remember_(remember) {}

bool WindowPlacement::restore(QWidget* window) {
    if (!remember_)
        return false;
    const QByteArray saved = QSettings().value(key(window)).toByteArray();
    if (saved.isEmpty() || !window->restoreGeometry(saved))
        return false;
    // A screen smaller than the one the window was closed on (or a larger scale factor) still shows it,
    // title bar and all.
    const QRect area = availableArea(window);
    QRect r = fittedInto(QRect(window->frameGeometry().topLeft(), window->size()),
                         area.adjusted(0, 0, 0, -frameAllowance(window, nullptr)));
    putFrameAt(window, r);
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
    // At the left of the screen, so that the other windows find room beside it on a wide screen.
    const QRect area = availableArea(main).adjusted(0, 0, 0, -frameAllowance(main, nullptr));
    QRect r(area.topLeft(), preferred.boundedTo(area.size()));
    putFrameAt(main, fittedInto(r, area));
}

void WindowPlacement::placeBeside(QWidget* window, const QWidget* main, int keepClearX, QSize preferred) {
    track(window);
    if (restore(window))
        return;
    // Rectangles below are frames (title bar included), with the window's own size.
    const QRect area = availableArea(main ? main : window).adjusted(0, 0, 0, -frameAllowance(window, main));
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
            // No room beside: left of the commands, as narrow as the window allows, and below the
            // Location and flock boxes at the top of the main window; each further window a step down
            // and right, so that none hides another whole.
            const int border = window->frameGeometry().width() - window->width();
            const int room = keepClearX - area.left() - border - 8;
            r.setWidth(std::max(std::min(size.width(), room), window->minimumSizeHint().width()));
            const int step = 28 * (placedWithoutRoom_++ % 6);
            r.moveTopLeft(QPoint(area.left() + step, frame.top() + frame.height() / 4 + step));
        }
    }
    putFrameAt(window, fittedInto(r, area));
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
