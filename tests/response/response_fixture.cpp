#include "response_fixture.h"

#include "response/body.h"

namespace ruvezuv::response::testing {

ResponseInputs SpecificationRun() {
    ResponseInputs in;
    // Arg His Lys Trp Phe+Tyr Phe Met+Cys Met Thr Leu Ile Val, digestible %.
    in.diets = {{0.30, {3000, {1.40, 0.51, 1.32, 0.21, 1.45, 0.78, 1.00, 0.55, 0.88, 1.45, 0.88, 1.00}}},
                {1.30, {3100, {1.25, 0.46, 1.18, 0.19, 1.30, 0.70, 0.92, 0.51, 0.79, 1.30, 0.80, 0.91}}},
                {100.0, {3200, {1.15, 0.42, 1.08, 0.17, 1.19, 0.64, 0.86, 0.47, 0.72, 1.19, 0.75, 0.84}}}};
    for (int week = 1; week <= 15; ++week) {
        const double t = week == 1 ? 35.0 : week == 2 ? 29.0 : week == 3 ? 23.0 : 20.0;
        in.houseTemperature[week] = t;
        in.comfortTemperature[week] = t;
    }
    const BreedPotential ross = DefaultPotential("Ross 308");
    in.males = ross.males;
    in.females = ross.females;
    in.sex = 0;
    in.lastDay = 42;
    return in;
}

Outcome OutcomeOf(const ResponseRun& run, int day) {
    const Coefficients& c = DefaultCoefficients();
    Outcome o;
    double weight = 0;
    double start = 0;
    double breast = 0;
    for (int sex = 1; sex <= 2; ++sex) {
        const SexDays& s = run.sexes[sex];
        weight += 0.5 * s.days[day].liveWeight;
        start += 0.5 * s.startWeight;
        breast += 0.5 * BreastMeat(s.days[day].after.protein, c);
        for (int d = 1; d <= day; ++d) {
            o.intake += 0.5 * s.days[d].intake;
        }
    }
    o.gain = weight - start;
    o.feedToGain = o.intake / o.gain;
    o.breastYield = breast / weight;
    return o;
}

Outcome RunOutcome(const ResponseInputs& inputs, int day) {
    return OutcomeOf(RunResponse(inputs), day);
}

ResponseInputs WithDiets(ResponseInputs inputs, const std::function<void(DietValues&)>& change) {
    for (ResponseDiet& diet : inputs.diets) {
        change(diet.values);
    }
    return inputs;
}

}  // namespace ruvezuv::response::testing
