#include "ui/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>

namespace ruvezuv::ui {

namespace {

// A combo box or a spin box. A turn over the line edit of an editable combo box reaches the box
// itself next, as the line edit leaves the wheel alone.
QWidget* guardedBox(QObject* watched) {
    if (qobject_cast<QComboBox*>(watched) || qobject_cast<QAbstractSpinBox*>(watched))
        return static_cast<QWidget*>(watched);
    return nullptr;
}

// The scroll area the box sits in, when its page can scroll the way the wheel turns.
QScrollBar* pageScrollBar(QWidget* box, const QWheelEvent& wheel) {
    const bool sideways = std::abs(wheel.angleDelta().x()) > std::abs(wheel.angleDelta().y());
    for (QWidget* w = box->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            QScrollBar* bar = sideways ? area->horizontalScrollBar() : area->verticalScrollBar();
            if (bar && bar->maximum() > bar->minimum())
                return bar;
        }
        if (w->isWindow())
            break;
    }
    return nullptr;
}

}  // namespace

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Polish) {
        if (QWidget* box = guardedBox(watched); box && box->focusPolicy() == Qt::WheelFocus)
            box->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (event->type() != QEvent::Wheel)
        return false;
    QWidget* box = guardedBox(watched);
    if (!box || box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()))
        return false;
    // The page scrolls instead; with nothing to scroll the turn is dropped.
    if (QScrollBar* bar = pageScrollBar(box, *static_cast<QWheelEvent*>(event)))
        QApplication::sendEvent(bar, event);
    return true;
}

}  // namespace ruvezuv::ui
