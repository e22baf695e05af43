#pragma once
#include "mainwin/app_context.h"

namespace ruvezuv {

// Rebuilds the Location box's list from the *.clb files of the data folder, then "SEARCH".
void AddList1(AppContext& ctx);

}  // namespace ruvezuv
