#pragma once
#include <functional>

#include "mainwin/app_context.h"
#include "model/messages.h"
#include "model/model_state.h"
#include "trial/trial_form.h"
#include "trial/trial_state.h"

namespace ruvezuv {

// One growth run over the model state, as the trial commands call it. The program passes the model's
// RunSimulation; tests may pass a scripted run to reach outcomes the model seldom gives.
using TrialSimulation = std::function<void(ModelState&, MessageSink&)>;

// What every command of the trial window works on, all passed by reference: the program's context
// (model state, main window, dialogs, files, settings), the trial record and the window's form model.
struct TrialContext {
    AppContext& app;
    TrialState& trial;
    TrialForm& form;
    TrialSimulation simulate;  // empty: the model's RunSimulation

    ModelState& model() { return app.model; }
    TableModel& mainGrid() { return app.form().dietTable; }
    Dialogs& dialogs() { return app.dialogs; }
    // RunFailed is cleared before every run, as every run of the trial does.
    void runSimulation();
};

}  // namespace ruvezuv
