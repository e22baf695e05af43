#include "response/response_run.h"

#include <algorithm>

namespace ruvezuv::response {

namespace {

bool simulates(int runSex, int sex) {
    return runSex == 0 || runSex == sex;
}

void startSex(SexDays& s, const Potential& potential, int days, const Coefficients& c) {
    s.simulated = true;
    s.days.assign(static_cast<std::size_t>(days) + 1, DayStep{});
    DayStep& start = s.days[0];
    start.after = InitialBody(potential.initialProtein, c);
    start.liveWeight = LiveWeight(start.after, c);
    s.startWeight = start.liveWeight;
}

// The weight or intake of the run's sex on a day (mixed: the mean of both).
template <class Get>
double ofRunSex(const ResponseRun& run, int sex, int day, Get get) {
    if (sex != 0) {
        return get(run.sexes[sex].days[day]);
    }
    return 0.5 * (get(run.sexes[1].days[day]) + get(run.sexes[2].days[day]));
}

int dietFor(const ResponseInputs& in, double eaten, int current) {
    double limit = 0;
    for (int d = 1; d <= current; ++d) {
        limit += in.diets[d - 1].allotment;
    }
    int diet = current;
    while (diet < static_cast<int>(in.diets.size()) && eaten >= limit) {
        ++diet;
        limit += in.diets[diet - 1].allotment;
    }
    return diet;
}

}  // namespace

int WeekOfDay(int day) {
    return std::min(15, (day + 6) / 7);
}

ResponseRun RunResponse(const ResponseInputs& in, const Coefficients& c) {
    ResponseRun run;
    const int days = std::clamp(in.lastDay, 0, kMaxRunDays);
    const std::array<Potential, 3> potentials = {Potential{}, Adjusted(in.males, in.adjustments),
                                                 Adjusted(in.females, in.adjustments)};
    for (int sex = 1; sex <= 2; ++sex) {
        if (simulates(in.sex, sex)) {
            startSex(run.sexes[sex], potentials[sex], days, c);
        }
    }
    run.dietOfDay.assign(static_cast<std::size_t>(days) + 1, 0);
    run.feedEaten.assign(in.diets.size() + 1, 0.0);
    if (in.diets.empty()) {
        return run;
    }
    int diet = 1;
    double eaten = 0;
    double weight = ofRunSex(run, in.sex, 0, [](const DayStep& s) { return s.liveWeight; });
    for (int day = 1; day <= days; ++day) {
        diet = dietFor(in, eaten, diet);
        run.dietOfDay[day] = diet;
        const int week = WeekOfDay(day);
        const Climate climate{in.houseTemperature[week], in.comfortTemperature[week]};
        for (int sex = 1; sex <= 2; ++sex) {
            SexDays& s = run.sexes[sex];
            if (s.simulated) {
                s.days[day] = GrowDay(s.days[day - 1].after, potentials[sex], in.adjustments.maintenanceScale,
                                      in.diets[diet - 1].values, climate, c);
            }
        }
        const double intake = ofRunSex(run, in.sex, day, [](const DayStep& s) { return s.intake; }) / 1000;
        const double next = ofRunSex(run, in.sex, day, [](const DayStep& s) { return s.liveWeight; });
        run.finalDay = day;
        if (in.targetWeight > 0 && next >= in.targetWeight) {
            const double fraction = next > weight ? (in.targetWeight - weight) / (next - weight) : 1.0;
            run.reached = true;
            run.finalAge = day - 1 + fraction;
            run.finalWeight = in.targetWeight;
            run.feedEaten[diet] += intake * fraction;
            run.totalFeed += intake * fraction;
            return run;
        }
        eaten += intake;
        run.feedEaten[diet] += intake;
        run.totalFeed += intake;
        weight = next;
    }
    run.finalAge = days;
    run.finalWeight = weight;
    return run;
}

}  // namespace ruvezuv::response
