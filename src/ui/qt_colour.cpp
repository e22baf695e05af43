#include "ui/qt_colour.h"

namespace ruvezuv::ui {

QColor toQColor(Colour colour, const QPalette& palette) {
    if (colour == kButtonFace)
        return palette.color(QPalette::Button);
    if (colour == kWindowBackground)
        return palette.color(QPalette::Base);
    if (isSystemColour(colour))
        return palette.color(QPalette::Window);
    return QColor(static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>(colour & 0xFF));
}

}  // namespace ruvezuv::ui
