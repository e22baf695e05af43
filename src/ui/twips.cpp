#include "ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace ruvezuv::ui {

int twipsToPixels(int twips, const QWidget* widget) {
    double dpi = 96.0;
    const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    if (screen && screen->logicalDotsPerInchX() > 0)
        dpi = screen->logicalDotsPerInchX();
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

}  // namespace ruvezuv::ui
