#include "batch/batch_run.h"

#include <charconv>

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include "platform/thread_handoff.h"

namespace ruvezuv {
namespace {

// The shortest text that reads back as the same number.
std::string shortestText(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

LineResult notRun(const PlanLine& line, std::string why) {
    LineResult r;
    r.line = line.line;
    r.location = line.location;
    r.sex = line.changes.sex;
    r.weight = line.changes.weight;
    r.model = line.changes.model;
    r.messages.push_back(std::move(why));
    return r;
}

// A cell of a diet the Location does not have would be typed into a column no run reads.
std::string dietBeyondLocation(const PlanLine& line, const RunSetup& setup) {
    const int diets = static_cast<int>(setup.location.programme.diets.size());
    for (const CellChange& cell : line.changes.cells) {
        if (cell.diet > diets)
            return "Line " + std::to_string(line.line) + ": diet " + std::to_string(cell.diet) + " of set " +
                   std::to_string(cell.row) + ":" + std::to_string(cell.diet) + " is beyond the " +
                   std::to_string(diets) + " diets of " + line.location;
    }
    return {};
}

}  // namespace

LineResult RunPlanLine(const PlanLine& line, const PlanLocations& locations, RunWorkspace& workspace) {
    if (!line.error.empty())
        return notRun(line, line.error);
    const auto found = locations.find(line.location);
    if (found == locations.end() || !found->second.setup)
        return notRun(
            line, found == locations.end() ? "No Location \"" + line.location + "\"" : found->second.error);
    const RunSetup& setup = *found->second.setup;
    if (std::string why = dietBeyondLocation(line, setup); !why.empty())
        return notRun(line, std::move(why));

    IndependentRun run = CalculateIndependently(setup, line.changes, workspace);
    LineResult r;
    r.line = line.line;
    r.location = line.location;
    r.sex = line.changes.sex.empty() ? setup.location.flockSexText : line.changes.sex;
    r.weight =
        line.changes.weight.empty() ? shortestText(setup.location.request.targetWeight) : line.changes.weight;
    r.model = !line.changes.model.empty()                                 ? line.changes.model
              : setup.location.growthModel.model == GrowthModel::Response ? "response"
                                                                          : "classic";
    r.currency = CurrencyText(setup.location.economics);
    r.ran = true;
    r.ok = run.result.outcome == CalcOutcome::Completed;
    r.result = std::move(run.result);
    r.messages = setup.loadMessages;
    r.messages.insert(r.messages.end(), run.messages.begin(), run.messages.end());
    return r;
}

std::vector<LineResult> RunPlan(const std::vector<PlanLine>& plan, const PlanLocations& locations, int jobs) {
    std::vector<LineResult> results(plan.size());
    tbb::enumerable_thread_specific<RunWorkspace> workspaces;
    tbb::task_arena arena(jobs > 0 ? jobs : tbb::task_arena::automatic);
    arena.execute([&] {
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, plan.size()), [&](const auto& range) {
            RunWorkspace& workspace = workspaces.local();
            for (std::size_t i = range.begin(); i != range.end(); ++i)
                results[i] = RunPlanLine(plan[i], locations, workspace);
            TasksDone(&results);
        });
    });
    WaitedForTasks(&results);
    return results;
}

}  // namespace ruvezuv
