#pragma once
#include "mainwin/app_context.h"

namespace ruvezuv {

// Snapshot of the diet values for the ratio rules.
void UpdateRestict(AppContext& ctx);
// After the user finished editing cell (row, col) of the diet table.
void DietCellEdited(AppContext& ctx, int row, int col);
// Applies the ticked ratio rule to diet d.
void ProteinAdj(AppContext& ctx, int d);
// A key press in the diet table (the feed-weight row loses its highlight).
void DietGridKeyPressed(AppContext& ctx);

}  // namespace ruvezuv
