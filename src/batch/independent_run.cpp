#include "batch/independent_run.h"

#include "numfmt/numfmt.h"
#include "runs/message_log.h"

namespace ruvezuv {

IndependentRun CalculateIndependently(const RunSetup& setup, const RunChanges& changes) {
    RunWorkspace workspace;
    return CalculateIndependently(setup, changes, workspace);
}

IndependentRun CalculateIndependently(const RunSetup& setup, const RunChanges& changes,
                                      RunWorkspace& workspace) {
    const LoadedLocation& location = setup.location;
    Programme programme = location.programme;
    RunRequest request = location.request;
    if (!changes.weight.empty())
        request.targetWeight = ParseNumberOf(changes.weight);
    if (!changes.sex.empty())
        request.sex = SexOfText(changes.sex);
    // A cell the programme holds no number for (a diet's name) changes nothing a run reads.
    for (const CellChange& cell : changes.cells)
        SetProgrammeCell(programme, cell.row, cell.diet, ParseNumberOf(cell.text));
    MessageLog messages;
    IndependentRun run;
    const std::optional<GrowthModel> model = GrowthModelOfName(changes.model);
    run.result = Calculate(location, programme, request, messages, *workspace.model,
                           model.value_or(location.growthModel.model));
    run.messages = std::move(messages.messages);
    return run;
}

}  // namespace ruvezuv
