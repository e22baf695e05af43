#pragma once
#include "location/location.h"
#include "mainwin/main_window_state.h"
#include "model/model_state.h"

namespace ruvezuv {

// Shows a Location in the model and the main window: every box, choice, diet-table cell, heading,
// result, colour, tool tip and status text that belongs to a Location is first cleared, then set from
// the Location, so nothing of the Location shown before survives. The companion files apply in the
// order they are read: the calibration file, the settings file, the flock file, the diet file.
void ShowLocation(const Location& location, ModelState& model, MainWindow& main);

// The diet file's rows from the feed cost down to valine into the diet table. The diet names and the
// days of change are not taken from it (the calibration and settings files give the days); a feed weight
// is taken only into an empty cell, since the calibration file has usually filled it.
void ShowDietTable(const DietTable& diets, TableModel& grid);

// The calibration energies and the change days and feed weights of the last run belong to the Location
// they were made on; a Location shown after it starts without them.
void ForgetLocationRunValues(ModelState& model);

// The Location as the model and the window hold it, named `name`: what "Save Calibration" writes. The
// diet count, change days, feed weights and missing calibration energies are those of the diet table
// as shown, read as "Calculate" reads them; a value whose text is still the one the last run or the
// loading showed keeps its precise value, so a save right after a run writes that run's values.
Location CollectLocation(const ModelState& model, const MainWindow& main, const std::string& name);

}  // namespace ruvezuv
