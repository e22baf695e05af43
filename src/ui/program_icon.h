#pragma once
#include <QIcon>
#include <QPixmap>

namespace ruvezuv::ui {

// The program's icon, drawn (the installed desktop icon data/icons/ruvezuv-growth.svg shows the same
// picture): a growth curve rising over a green tile, with a chick at its foot.
QPixmap programPixmap(int size);
QIcon programIcon();

}  // namespace ruvezuv::ui
