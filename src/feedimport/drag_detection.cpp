#include "feedimport/drag_detection.h"

#include <cstdlib>

namespace ruvezuv {

bool DragMayStart(const TableModel& grid, const ListBoxSelection* listRows, int row, int col,
                  PointerButton button, KeyModifiers modifiers) {
    if (button != PointerButton::Left || modifiers.any())
        return false;
    if (!grid.contains(row, col) || row < grid.fixedRows || col < grid.fixedCols)
        return false;
    if (listRows)
        return listRows->isSelected(row);
    return row >= grid.selTop() && row <= grid.selBottom() && col >= grid.selLeft() && col <= grid.selRight();
}

DragDetection::Outcome DragDetection::motion(int x, int y) {
    if (outcome_ != Outcome::Pending)
        return outcome_;
    if (!haveReference_) {
        haveReference_ = true;
        x0_ = x;
        y0_ = y;
        return outcome_;
    }
    if (std::abs(x - x0_) + std::abs(y - y0_) > threshold_)
        outcome_ = Outcome::Drag;
    return outcome_;
}

DragDetection::Outcome DragDetection::leftRelease() {
    if (outcome_ == Outcome::Pending)
        outcome_ = Outcome::Click;
    return outcome_;
}

void SelectionClick(TableModel& grid, ListBoxSelection* listRows, int row, int col) {
    if (listRows) {
        listRows->selectOnly(row);
        grid.setCurrent(row, col);
        return;
    }
    grid.setCurrent(row, col);
}

}  // namespace ruvezuv
