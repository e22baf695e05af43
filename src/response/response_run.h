#pragma once
#include <array>
#include <vector>

#include "response/coefficients.h"
#include "response/day_step.h"
#include "response/potential.h"

namespace ruvezuv::response {

inline constexpr int kMaxRunDays = 71;

// One diet of a programme: the feed per bird it is fed for, then the next follows (the last runs on).
struct ResponseDiet {
    double allotment = 0;  // kg per bird
    DietValues values;
};

// Everything a run needs, as values.
struct ResponseInputs {
    std::vector<ResponseDiet> diets;  // fed in turn
    // Weeks 1..15 (slot 0 unused): the house temperature and the bird's comfort temperature.
    std::array<double, 16> houseTemperature{};
    std::array<double, 16> comfortTemperature{};
    Potential males;
    Potential females;
    Adjustments adjustments;
    int sex = 0;              // 0 mixed (both, averaged), 1 males, 2 females
    double targetWeight = 0;  // g of live weight; 0 runs every day
    int lastDay = kMaxRunDays;
};

// The days of one sex: day d at days[d], day 0 holding the day-old bird (no step).
struct SexDays {
    bool simulated = false;
    double startWeight = 0;
    std::vector<DayStep> days;
};

struct ResponseRun {
    bool reached = false;           // the target weight was reached
    int finalDay = 0;               // the last simulated day
    double finalAge = 0;            // days, with the fraction of the last day needed to reach the target
    double finalWeight = 0;         // g of the run's sex (mixed: mean) at finalAge
    std::array<SexDays, 3> sexes;   // 1 males, 2 females
    std::vector<int> dietOfDay;     // day d -> diet 1..n
    std::vector<double> feedEaten;  // kg per bird of diet 1..n (slot 0 unused), run's sex (mixed: mean)
    double totalFeed = 0;           // kg per bird
};

// A whole run: day by day each simulated sex grows on the diet of the day; a diet changes when the
// run's sex (mixed: the mean bird) has eaten its allotment; the run stops on the day the target is
// reached, the last day counted by the fraction it needed.
ResponseRun RunResponse(const ResponseInputs& inputs, const Coefficients& c = DefaultCoefficients());

// The week of a day (days 1..7 week 1), at most 15.
int WeekOfDay(int day);

}  // namespace ruvezuv::response
