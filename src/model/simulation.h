#pragma once
#include <string>

#include "model/messages.h"
#include "model/model_state.h"

namespace ruvezuv {

// One complete growth run over the model state; messages go to the sink. A diet energy above 4500
// kcal/kg is reported once per run, naming the diet and the day it began.
void RunSimulation(ModelState& m, MessageSink& messages);
// The text of that report.
std::string HighEnergyMessage(int diet, int day);

// The per-day step of both sexes; day and diet by reference, the run's shared iteration counter too.
void SimulateDay(ModelState& m, MessageSink& messages, Int16& day, Int16& diet, Int16& iterationCounter);

}  // namespace ruvezuv
