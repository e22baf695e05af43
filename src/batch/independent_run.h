#pragma once
#include <memory>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "runs/calculate.h"
#include "runs/loaded_location.h"

namespace ruvezuv {

// A Location loaded once for the runs made from it, and what loading it said. It is only read once
// taken.
struct RunSetup {
    LoadedLocation location;
    std::vector<std::string> loadMessages;
};

// A diet-table cell typed before the run: row as numbered in the table (1 Day of Change, 2 Feed Cost,
// 3 Feed Weight, 4 Energy ... 19 Avail. Phosphorus), diet 1..5.
struct CellChange {
    int row = 0;
    int diet = 0;
    std::string text;
};

// What one run changes in the Location's programme and flock: empty sex and weight keep the
// Location's own; a cell's text is read as the diet table reads it.
struct RunChanges {
    std::string sex;     // "Mixed", "Males" or "Females"
    std::string weight;  // target weight in the Location's weight unit
    std::vector<CellChange> cells;
    std::string model;  // "classic" or "response"; empty: the Location's own growth model
};

struct IndependentRun {
    CalcResult result;
    std::vector<std::string> messages;  // what the run said, in order
};

// The model a run works on, kept between the runs of one thread so that a run copies into storage it
// already has instead of allocating its own.
struct RunWorkspace {
    std::unique_ptr<ModelState> model = std::make_unique<ModelState>();
};

// A Calculate run of the setup's programme with the changes made, on values: the setup is not
// touched, and each run gives exactly what the same changes typed into the window give.
// Setups may be shared by any number of threads, a workspace belongs to one thread at a time.
IndependentRun CalculateIndependently(const RunSetup& setup, const RunChanges& changes,
                                      RunWorkspace& workspace);
IndependentRun CalculateIndependently(const RunSetup& setup, const RunChanges& changes);

}  // namespace ruvezuv
