#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/colour.h"

namespace ruvezuv {

enum class CellAlign : std::uint8_t { Default, Left, Centre, Right };

// A grid of text cells addressed (row, column) from 0, with a current cell (Row, Col), the opposite
// corner of the selection (RowSel, ColSel), per-cell background colour and alignment, and column widths
// in twips. Row 0 and column 0 hold headings but are ordinary cells. The logic of every window works on
// these; the Qt view shows them. Reads outside the grid give the empty text; writes outside are ignored.
class TableModel {
public:
    TableModel() = default;
    TableModel(int rows, int cols) { resize(rows, cols); }

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Keeps the cells that stay inside the new size.
    void resize(int rows, int cols);
    void setRows(int rows) { resize(rows, cols_); }
    void setCols(int cols) { resize(rows_, cols); }

    const std::string& text(int row, int col) const;
    void setText(int row, int col, const std::string& text);
    bool contains(int row, int col) const { return row >= 0 && row < rows_ && col >= 0 && col < cols_; }

    Colour background(int row, int col) const;  // kWindowBackground unless set
    void setBackground(int row, int col, Colour colour);
    CellAlign alignment(int row, int col) const;
    void setAlignment(int row, int col, CellAlign align);

    int colWidth(int col) const;  // twips; 0 means the view's default
    void setColWidth(int col, int twips);

    // The current cell and the selection.
    int Row = 0;
    int Col = 0;
    int RowSel = 0;
    int ColSel = 0;
    void setCurrent(int row, int col) {
        Row = RowSel = row;
        Col = ColSel = col;
    }
    void select(int row, int col, int rowSel, int colSel) {
        Row = row;
        Col = col;
        RowSel = rowSel;
        ColSel = colSel;
    }
    int selTop() const { return Row < RowSel ? Row : RowSel; }
    int selBottom() const { return Row > RowSel ? Row : RowSel; }
    int selLeft() const { return Col < ColSel ? Col : ColSel; }
    int selRight() const { return Col > ColSel ? Col : ColSel; }

    Colour gridBackground = kWindowBackground;
    bool editable = true;
    // Fixed (heading) rows and columns, shown as headers by the view.
    int fixedRows = 1;
    int fixedCols = 1;

    // Bumped by every change to size, text or colours: a view compares it to skip needless refreshes.
    std::uint64_t revision() const { return revision_; }

private:
    struct Cell {
        std::string text;
        Colour background = kWindowBackground;
        CellAlign align = CellAlign::Default;
    };
    std::size_t index(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(col);
    }

    int rows_ = 0;
    int cols_ = 0;
    std::vector<Cell> cells_;
    std::vector<int> colWidths_;
    std::uint64_t revision_ = 0;
};

}  // namespace ruvezuv
