#pragma once
#include "calc/run_summary.h"
#include "economics/economics.h"
#include "mainwin/app_context.h"
#include "model/run_days.h"

namespace ruvezuv {

// "Calculate with Diets in Grid" (calculateButton).
void CalculateRun(AppContext& ctx);

// How a Calculate run ended, for callers that must tell a finished run from one that was refused or
// stopped (the command line's exit code).
enum class CalcOutcome {
    NotLoaded,            // no Location loaded (male day-0 weight 0): nothing happened
    NoTarget,             // "Set a Target Value"
    NoSex,                // "Sex the Flock Sex"
    TargetNotAboveStart,  // the target weight is not above the flock's day-0 weight
    Stopped,              // the simulation stopped with a message before reaching the target
    Failed,               // RunFailed = -1 (RunErrorCode says why)
    OutOfDays,            // the target was not reached by the last day of a run
    Completed,
};
// How a Calculate run ended and what it gave. For the refused outcomes the summary is that of the
// state as it stood (nothing ran).
struct CalcResult {
    CalcOutcome outcome = CalcOutcome::NotLoaded;
    RunSummary summary;
    RunEconomics economics;  // valid only for a completed run
};
// CalculateRun, telling how it ended and what it gave.
CalcResult CalculateRunResult(AppContext& ctx);
// CalculateRun, telling how it ended.
CalcOutcome CalculateRunOutcome(AppContext& ctx);
// True for the outcomes in which the result boxes were written.
inline bool ResultsShown(CalcOutcome outcome) {
    return outcome == CalcOutcome::Stopped || outcome == CalcOutcome::Failed ||
           outcome == CalcOutcome::OutOfDays || outcome == CalcOutcome::Completed;
}

// Reads the diet programme from the diet table into the model state.
void DIETIN(AppContext& ctx);

// Feed conversion by sex (SexFeedToGain).
void feedgaincalc(ModelState& m);

// The eleven history values of the run, recorded with RecordRun.
void SavetoGrid(AppContext& ctx);
void SavetoGrid(AppContext& ctx, const RunSummary& summary);

}  // namespace ruvezuv
