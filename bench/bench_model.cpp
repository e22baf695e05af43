// Timing of the growth model: a calibration runs thousands of these simulations.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/demo_flock.h"
#include "model/part_tables.h"
#include "model/simulation.h"
#include "response/response_run.h"

namespace ruvezuv {
namespace {

class NullSink : public MessageSink {
public:
    void showMessage(const std::string&) override {}
};

std::unique_ptr<ModelState> demoState(Int16 sex) {
    auto m = std::make_unique<ModelState>();
    SetUpDemonstrationFlock(*m);
    m->RunSex = sex;
    m->ResultSex = sex;
    return m;
}

void BM_RunSimulationMixed(benchmark::State& state) {
    auto m = demoState(kMixed);
    NullSink sink;
    for (auto _ : state) {
        static_cast<void>(RunSimulation(*m, sink));
        benchmark::DoNotOptimize(m->FeedToGain);
    }
    if (m->RunFailed != 0 || m->FinalWeightKg != 2.5) {
        state.SkipWithError("the demonstration run did not reach 2.5 kg");
    }
}
BENCHMARK(BM_RunSimulationMixed)->Unit(benchmark::kMicrosecond);

void BM_RunSimulationMales(benchmark::State& state) {
    auto m = demoState(kMales);
    NullSink sink;
    for (auto _ : state) {
        static_cast<void>(RunSimulation(*m, sink));
        benchmark::DoNotOptimize(m->FeedToGain);
    }
    if (m->RunFailed != 0 || m->FinalWeightKg != 2.5) {
        state.SkipWithError("the single-sex run did not reach 2.5 kg");
    }
}
BENCHMARK(BM_RunSimulationMales)->Unit(benchmark::kMicrosecond);

// The nutrient-response model on the breeder's digestible specification, both sexes to 2.5 kg: the
// same work as BM_RunSimulationMixed, held to at most twice its time.
response::ResponseInputs responseInputs() {
    using response::DietValues;
    response::ResponseInputs in;
    in.diets = {
        {0.30, DietValues{3000, {1.40, 0.51, 1.32, 0.21, 1.45, 0.78, 1.00, 0.55, 0.88, 1.45, 0.88, 1.00}}},
        {1.30, DietValues{3100, {1.25, 0.46, 1.18, 0.19, 1.30, 0.70, 0.92, 0.51, 0.79, 1.30, 0.80, 0.91}}},
        {100.0, DietValues{3200, {1.15, 0.42, 1.08, 0.17, 1.19, 0.64, 0.86, 0.47, 0.72, 1.19, 0.75, 0.84}}}};
    for (int week = 1; week <= 15; ++week) {
        in.houseTemperature[week] = week == 1 ? 35.0 : week == 2 ? 29.0 : week == 3 ? 23.0 : 20.0;
        in.comfortTemperature[week] = in.houseTemperature[week];
    }
    const response::BreedPotential ross = response::DefaultPotential("Ross 308");
    in.males = ross.males;
    in.females = ross.females;
    in.targetWeight = 2500;
    return in;
}

void BM_ResponseRunMixed(benchmark::State& state) {
    const response::ResponseInputs in = responseInputs();
    bool reached = true;
    for (auto _ : state) {
        const response::ResponseRun run = response::RunResponse(in);
        reached = reached && run.reached;
        benchmark::DoNotOptimize(run.totalFeed);
    }
    if (!reached) {
        state.SkipWithError("the response run did not reach 2.5 kg");
    }
}
BENCHMARK(BM_ResponseRunMixed)->Unit(benchmark::kMicrosecond);

void BM_BuildPartTables(benchmark::State& state) {
    auto m = demoState(kMixed);
    for (auto _ : state) {
        BuildPartTables(*m);
        benchmark::DoNotOptimize(m->PartBaselineWeight[2][28][98]);
    }
}
BENCHMARK(BM_BuildPartTables)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ruvezuv
