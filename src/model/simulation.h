#pragma once
#include "model/messages.h"
#include "model/model_state.h"

namespace ruvezuv {

// One complete growth run over the model state; messages go to the sink.
void RunSimulation(ModelState& m, MessageSink& messages);

// The per-day step of both sexes; day and diet by reference, the run's shared iteration counter too.
void SimulateDay(ModelState& m, MessageSink& messages, Int16& day, Int16& diet, Int16& iterationCounter);

}  // namespace ruvezuv
