#include "trial/trial_context.h"

#include "model/simulation.h"

namespace ruvezuv {

void TrialContext::runSimulation() {
    ModelState& m = model();
    m.RunFailed = 0;
    if (simulate)
        simulate(m, dialogs());
    else
        RunSimulation(m, dialogs());
}

}  // namespace ruvezuv
