#pragma once
#include <functional>
#include <string>
#include <vector>

#include "batch/batch_run.h"

namespace ruvezuv {

// A plan line's result as the caller prints it: made on the thread that ran the line, so that the
// printing of a large plan is as parallel as its runs.
struct FormattedLine {
    std::string text;
    bool ok = false;
};
using LineFormatter = std::function<FormattedLine(const LineResult&)>;
using LineWriter = std::function<void(const FormattedLine&)>;

// Every line of the plan as RunPlan runs it, in up to `jobs` threads (0: as many as the machine has).
// Each result goes to format on the thread that ran it, then to write, one line at a time and in plan
// order, as soon as every line before it is written. At most `window` lines (0: four per thread) are
// between the start of their run and their write: memory does not grow with the plan, and the first
// lines are written while later ones still run. What is written does not depend on the number of
// threads or the window.
void StreamPlan(const std::vector<PlanLine>& plan, const PlanLocations& locations, int jobs,
                const LineFormatter& format, const LineWriter& write, int window = 0);

}  // namespace ruvezuv
