#pragma once
#include <QColor>
#include <QPalette>

#include "platform/colour.h"

namespace ruvezuv::ui {

// A colour of the form models as Qt draws it; the system colours come from the widget's palette.
QColor toQColor(Colour colour, const QPalette& palette);

}  // namespace ruvezuv::ui
