#pragma once
#include <array>
#include <vector>

#include "model/limiting.h"
#include "model/model_state.h"

namespace ruvezuv {

// Figures of one sex at the run's whole day (HistoryDay).
struct SexFigures {
    bool simulated = false;
    double weightKg = 0;    // live weight
    double feedToGain = 0;  // SexFeedToGain; 0 for a sex that was not simulated
};

// The results of a Calculate run as plain numbers, read from the model state once the run is over.
// The window's result boxes, the history column and the command line's output are made from it.
struct RunSummary {
    double feedToGain = 0;  // FeedToGain
    double finalAge = 0;    // days, fractional
    int finalDay = 0;
    double finalWeightKg = 0;
    double costPerBird = 0;        // in the cost unit per bird
    int carcassDay = 0;            // the day the carcass figures are read (the day the target was reached)
    double breastMeat = 0;         // at carcassDay, display weight unit
    double legMeat = 0;            // thigh and drum meat at carcassDay, display weight unit
    int historyDay = 0;            // FinalAge to the nearest whole day
    double historyBreastMeat = 0;  // at historyDay, display weight unit
    double historyLegMeat = 0;
    std::array<SexFigures, 3> sexes{};  // slots 1 males, 2 females
    int runFailed = 0;                  // RunFailed: -1 failed, 0 otherwise
    int runErrorCode = 0;
    std::vector<DietLimit> limiting;  // one entry per diet; empty when nothing was simulated
};

// The summary of the state as it stands; SexFeedToGain must be current (SetSexFeedToGain). The limiting
// nutrients are read for days 1..limitDays (0: none).
RunSummary SummariseRun(const ModelState& m, int limitDays);

}  // namespace ruvezuv
