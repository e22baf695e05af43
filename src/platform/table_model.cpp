#include "platform/table_model.h"

namespace ruvezuv {

namespace {
const std::string kEmpty;
}

void TableModel::resize(int rows, int cols) {
    rows = rows < 0 ? 0 : rows;
    cols = cols < 0 ? 0 : cols;
    std::vector<Cell> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (int r = 0; r < rows && r < rows_; ++r) {
        for (int c = 0; c < cols && c < cols_; ++c) {
            cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
                  static_cast<std::size_t>(c)] = std::move(cells_[index(r, c)]);
        }
    }
    cells_ = std::move(cells);
    rows_ = rows;
    cols_ = cols;
    colWidths_.resize(static_cast<std::size_t>(cols), 0);
    ++revision_;
}

const std::string& TableModel::text(int row, int col) const {
    return contains(row, col) ? cells_[index(row, col)].text : kEmpty;
}

void TableModel::setText(int row, int col, const std::string& text) {
    if (!contains(row, col))
        return;
    cells_[index(row, col)].text = text;
    ++revision_;
}

Colour TableModel::background(int row, int col) const {
    return contains(row, col) ? cells_[index(row, col)].background : kWindowBackground;
}

void TableModel::setBackground(int row, int col, Colour colour) {
    if (!contains(row, col))
        return;
    cells_[index(row, col)].background = colour;
    ++revision_;
}

CellAlign TableModel::alignment(int row, int col) const {
    return contains(row, col) ? cells_[index(row, col)].align : CellAlign::Default;
}

void TableModel::setAlignment(int row, int col, CellAlign align) {
    if (!contains(row, col))
        return;
    cells_[index(row, col)].align = align;
    ++revision_;
}

int TableModel::colWidth(int col) const {
    return (col >= 0 && col < cols_) ? colWidths_[static_cast<std::size_t>(col)] : 0;
}

void TableModel::setColWidth(int col, int twips) {
    if (col < 0 || col >= cols_)
        return;
    colWidths_[static_cast<std::size_t>(col)] = twips;
    ++revision_;
}

}  // namespace ruvezuv
