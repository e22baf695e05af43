#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "batch/independent_run.h"
#include "batch/run_plan.h"

namespace ruvezuv {

// A Location of the plan as loaded once before the runs: its setup, or why it could not be loaded.
struct PlanLocation {
    std::unique_ptr<const RunSetup> setup;
    std::string error;
};
using PlanLocations = std::map<std::string, PlanLocation>;

// The result of one plan line. A line that could not run (its fields, or its Location) has ran false
// and its reason in messages; ok means the run completed.
struct LineResult {
    int line = 0;
    std::string location;
    // The flock sex and target weight the line ran with (the plan's, else the Location's own; for a
    // line that did not run, the plan's as given) and the currency of its money figures.
    std::string sex;
    std::string weight;  // in the Location's weight unit
    std::string model;  // the growth model it ran on: "classic" or "response" (as given, when it did not run)
    std::string currency;
    bool ran = false;
    bool ok = false;
    CalcResult result;
    std::vector<std::string> messages;
};

// Every line of the plan on its own copy of its Location, in up to `jobs` threads (0: as many as the
// machine has). Results come back in plan order and do not depend on the number of threads.
std::vector<LineResult> RunPlan(const std::vector<PlanLine>& plan, const PlanLocations& locations, int jobs);

// One line, as RunPlan runs it.
LineResult RunPlanLine(const PlanLine& line, const PlanLocations& locations, RunWorkspace& workspace);

}  // namespace ruvezuv
