#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <string>

#include "ui/grid_view.h"

namespace ruvezuv::ui {

inline QColor buttonColour(QPushButton* b) {
    return b->palette().color(QPalette::Button);
}

inline double number(const std::string& text) {
    return QString::fromStdString(text).trimmed().toDouble();
}

// Triggers an entry of a pop-up menu as a user would: right press on a cell, then the entry.
inline void popupEntry(GridView* view, int row, int col, const QString& entry) {
    TableModel& t = view->table();
    const QPoint at = view->visualRect(view->model()->index(row - t.fixedRows, col - t.fixedCols)).center();
    bool found = false;
    QTimer::singleShot(30, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            if (a->text() == entry) {
                found = true;
                menu->close();
                a->trigger();
                return;
            }
        menu->close();
    });
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
    ASSERT_TRUE(found) << entry.toStdString();
}

// The tool tip that resting the pointer on the middle of a widget brings up, or "" when none shows.
inline QString toolTipShownOver(QWidget* widget) {
    const QPoint at = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace ruvezuv::ui
