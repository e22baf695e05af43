#pragma once
#include <string>

#include "ingredients/ingredient_library.h"
#include "platform/result.h"
#include "platform/table_model.h"

namespace ruvezuv {

// The ingredient library window's table: row 0 the headings, then one row per ingredient with its
// name (column 0), price per tonne, minimum and maximum inclusion (columns 1 to 3, the ones the user
// edits) and its analysis (columns 4 on, shown as the file has it).
inline constexpr int kIngredientPriceCol = 1;
inline constexpr int kIngredientMinCol = 2;
inline constexpr int kIngredientMaxCol = 3;
inline constexpr int kIngredientFirstNutrientCol = 4;

inline bool IngredientCellEditable(int row, int col) {
    return row >= 1 && col >= kIngredientPriceCol && col <= kIngredientMaxCol;
}

// Fills the table from the library; numbers are written in their shortest exact form.
void ShowIngredientTable(const IngredientLibrary& library, TableModel& table);

// Writes the library's names and analysis back over whatever a paste put into the columns the user does
// not edit; the edited columns stay as they are.
void RestoreFixedIngredientCells(const IngredientLibrary& library, TableModel& table);

// The library with the prices and limits the table holds (a point or a comma as decimal sign), or the
// first cell that cannot be taken, named by its ingredient and column; the library is not changed.
Result<IngredientLibrary> CollectIngredientTable(const TableModel& table, const IngredientLibrary& library);

}  // namespace ruvezuv
