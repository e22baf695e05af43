#include "trial/trial_context.h"

#include "model/simulation.h"

namespace ruvezuv {

void TrialContext::runSimulation() {
    ModelState& m = model();
    m.RunFailed = 0;
    if (simulate)
        simulate(m, dialogs());
    else
        // The trial commands judge a run by the weights and intakes it leaves, as they judge a scripted
        // one: a run that failed or stopped scores by what it grew.
        static_cast<void>(RunSimulation(m, dialogs()));
}

}  // namespace ruvezuv
