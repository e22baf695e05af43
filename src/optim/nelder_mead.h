#pragma once
#include <array>
#include <cstdint>
#include <functional>

namespace ruvezuv {

// Parameter vectors of the minimiser, indexed 1..n like the method's formulas (slot 0 unused).
inline constexpr int kMinimiseMaxParameters = 20;
using MinimiseVector = std::array<double, kMinimiseMaxParameters + 1>;

// The function to minimise: called with the parameter count and the point (slots 1..n). It may keep
// side effects of its own (the trial objective remembers its best point).
using MinimiseObjective = std::function<double(std::int16_t n, const MinimiseVector& point)>;
// Told the evaluation count at the top of every iteration, so a caller can show progress.
using MinimiseProgress = std::function<void(std::int32_t icount)>;

// ifault values.
inline constexpr std::int16_t kMinimiseOk = 0;
inline constexpr std::int16_t kMinimiseInvalidInput = 1;
inline constexpr std::int16_t kMinimiseBudgetExceeded = 2;

// Downhill simplex minimisation with restarts, a variance test every konvge iterations and a closing
// probe of each parameter on both sides of the result. The first simplex has edges 100 * step(j),
// a restart simplex edges step(j). The budget kcount is tested only at the convergence check and after
// a shrink, so icount may pass it by up to konvge iterations' evaluations. Invalid input (reqmin <= 0,
// n outside 1..20, konvge < 1) sets ifault = 1 and writes nothing else. Never throws on its own.
void Minimise(std::int16_t n, MinimiseVector& start, MinimiseVector& xmin, double& ynewlo, double reqmin,
              const MinimiseVector& step, std::int16_t konvge, std::int32_t kcount, std::int32_t& icount,
              std::int16_t& numres, std::int16_t& ifault, const MinimiseObjective& objective,
              const MinimiseProgress& progress = {});

}  // namespace ruvezuv
