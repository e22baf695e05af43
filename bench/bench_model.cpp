// Timing of the growth model: a calibration runs thousands of these simulations.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/demo_flock.h"
#include "model/part_tables.h"
#include "model/simulation.h"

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
        RunSimulation(*m, sink);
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
        RunSimulation(*m, sink);
        benchmark::DoNotOptimize(m->FeedToGain);
    }
    if (m->RunFailed != 0 || m->FinalWeightKg != 2.5) {
        state.SkipWithError("the single-sex run did not reach 2.5 kg");
    }
}
BENCHMARK(BM_RunSimulationMales)->Unit(benchmark::kMicrosecond);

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
