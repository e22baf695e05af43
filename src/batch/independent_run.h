#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/calculate_run.h"
#include "mainwin/main_window_state.h"
#include "model/model_state.h"

namespace ruvezuv {

// A Location loaded as the main window holds it (model state, boxes, diet table, window state),
// taken once and copied for every run made from it. It is only read once taken.
struct RunSetup {
    ModelState model;
    MainWindow main;
    Settings settings;
    std::vector<std::string> loadMessages;  // what loading the Location said
};

// A diet-table cell typed before the run: row as numbered in the table (1 Day of Change, 2 Feed Cost,
// 3 Feed Weight, 4 Energy ... 19 Avail. Phosphorus), diet 1..5.
struct CellChange {
    int row = 0;
    int diet = 0;
    std::string text;
};

// What one run changes in the copy before it presses "Calculate": empty sex and weight keep the
// Location's own.
struct RunChanges {
    std::string sex;     // "Mixed", "Males" or "Females"
    std::string weight;  // target weight in the Location's weight unit
    std::vector<CellChange> cells;
};

struct IndependentRun {
    CalcResult result;
    std::vector<std::string> messages;  // the message boxes of the run, in order
};

// The copies a run works on, kept between the runs of one thread so that a run copies into storage
// it already has instead of allocating its own.
struct RunWorkspace {
    std::unique_ptr<ModelState> model = std::make_unique<ModelState>();
    std::unique_ptr<MainWindow> main = std::make_unique<MainWindow>();
};

// "Calculate with Diets in Grid" on copies of the setup's state with the changes typed in; the setup
// is not touched. Runs share nothing they write, so any number may go on at once in several threads,
// and each gives exactly what the same changes give in the window.
// This is the call for an independent run: setups may be shared by any number of threads, a
// workspace belongs to one thread at a time.
IndependentRun CalculateIndependently(const RunSetup& setup, const RunChanges& changes,
                                      RunWorkspace& workspace);
IndependentRun CalculateIndependently(const RunSetup& setup, const RunChanges& changes);

}  // namespace ruvezuv
