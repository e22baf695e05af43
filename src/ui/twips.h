#pragma once

class QWidget;

namespace ruvezuv::ui {

// Sizes in the form models are twips (1/1440 inch); on screen they follow the logical dots per inch
// of the screen the widget is on (96 when there is none), so 14000 twips is 933 pixels at 96 dpi.
int twipsToPixels(int twips, const QWidget* widget = nullptr);

}  // namespace ruvezuv::ui
