#pragma once
#include <array>
#include <string>

#include "platform/table_model.h"

namespace ruvezuv {

// Headings of the run history (rows 1..11 of column 0, columns 1..5 of row 0).
void WriteHistoryHeadings(TableModel& grid);
// Shifts the history and stores the new run's values (slots 1..11) as "Current".
void RecordRun(TableModel& gridSave, const std::array<std::string, 12>& values);

}  // namespace ruvezuv
