#pragma once
#include <vector>

#include "model/limiting.h"
#include "model/model_state.h"

namespace ruvezuv {

// What held a sex back on one simulated day, read from the daily growth step's record: the lowest
// amino acid when it was short of its requirement, else protein when the diet's crude protein was
// short of what the gain needed, else the diet's energy.
struct DayLimit {
    int day = 0;
    int sex = 0;  // 1 males, 2 females
    Limit limit = Limit::None;
    int aminoAcid = 0;  // the lowest amino acid of the day (1..12), short or not
    double ratio = 0;   // its supply-to-requirement ratio
};

// Days 1..lastDay of each sex the run simulated, males first.
std::vector<DayLimit> LimitingDays(const ModelState& m, int lastDay);

// Consecutive days with the same limit (and amino acid, when an amino acid limited), over the flock:
// on a day both sexes were simulated, the sex with the lower ratio speaks for the flock.
struct LimitSpan {
    int firstDay = 0;
    int lastDay = 0;
    Limit limit = Limit::None;
    int aminoAcid = 0;  // for Limit::AminoAcid
};
std::vector<LimitSpan> LimitSpans(const std::vector<DayLimit>& days);

// What limited the flock on most of its days (days of both sexes count); ties go to the amino acid,
// then protein, then energy, then the lower amino-acid number.
struct FlockLimit {
    Limit limit = Limit::None;
    int aminoAcid = 0;
    int days = 0;          // days it limited
    int ofDays = 0;        // days counted
    double meanRatio = 0;  // mean ratio of aminoAcid on the days it limited (amino acids only)
};
FlockLimit MostLimiting(const std::vector<DayLimit>& days);

}  // namespace ruvezuv
