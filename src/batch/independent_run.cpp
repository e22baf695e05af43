#include "batch/independent_run.h"

#include "mainwin/startup.h"
#include "platform/scripted_dialogs.h"
#include "session/session.h"

namespace ruvezuv {
namespace {

void typeChanges(AppContext& ctx, const RunChanges& changes) {
    AstartForm& form = ctx.form();
    if (!changes.weight.empty())
        form.flockWeightBox.text = changes.weight;
    if (!changes.sex.empty()) {
        form.flockSexChoice.select(form.flockSexChoice.findExact(changes.sex));
        ChoiceChanged(ctx, ChoiceBox::Sex);
    }
    for (const CellChange& cell : changes.cells)
        form.dietTable.setText(cell.row, cell.diet, cell.text);
}

}  // namespace

IndependentRun CalculateIndependently(const RunSetup& setup, const RunChanges& changes) {
    RunWorkspace workspace;
    return CalculateIndependently(setup, changes, workspace);
}

IndependentRun CalculateIndependently(const RunSetup& setup, const RunChanges& changes,
                                      RunWorkspace& workspace) {
    ModelState& model = *workspace.model;
    MainWindow& main = *workspace.main;
    model = setup.model;
    main = setup.main;
    // The copy's table pointer would still point into the setup.
    main.state.ActiveGrid = nullptr;
    main.form.repaintHook = nullptr;
    // The run's own dialogs, clipboard, files and databases: a Calculate run reads no file and opens no
    // database, and what it says is kept for this run alone.
    AutoDialogs dialogs;
    Session session{{.dialogs = &dialogs,
                     .databases = std::make_unique<NoDatabaseProvider>("no database is opened by a run:"),
                     .settings = setup.settings,
                     .model = &model,
                     .main = &main}};
    typeChanges(session.context(), changes);
    IndependentRun run;
    run.result = CalculateRunResult(session.context());
    run.messages = std::move(dialogs.messages);
    return run;
}

}  // namespace ruvezuv
