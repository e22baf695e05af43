#include "calc/run_figures.h"

#include <algorithm>
#include <cmath>

#include "model/run_days.h"
#include "model/units.h"

namespace ruvezuv {
namespace {

int clampDay(double day, int last) {
    if (!(day >= 0))
        return 0;
    return static_cast<int>(std::min(day, static_cast<double>(last)));
}

}  // namespace

int HistoryDay(const ModelState& m) {
    return clampDay(std::nearbyint(m.FinalAge), kLastRunDay);
}

int CarcassDay(const ModelState& m) {
    const double whole = std::floor(m.FinalAge);
    return clampDay(whole == m.FinalAge ? whole : whole + 1, kLastRunDay);
}

int ChangeDaySearchEnd(const ModelState& m) {
    return clampDay(std::floor(m.FinalAge) + 1, kDays - 1);
}

double BreastMeatKg(const ModelState& m, int sex, int day) {
    const auto s = static_cast<std::size_t>(sex);
    const auto d = static_cast<std::size_t>(day);
    return m.PartWeight[s][kBreastPart][d] / 1000;
}

double BreastMeat(const ModelState& m, int sex, int day) {
    return ConvertWeight(m, 2, BreastMeatKg(m, sex, day));
}

double LegMeat(const ModelState& m, int sex, int day) {
    const auto s = static_cast<std::size_t>(sex);
    const auto d = static_cast<std::size_t>(day);
    return ConvertWeight(m, 2,
                         (m.PartWeight[s][kThighMeatPart][d] + m.PartWeight[s][kDrumMeatPart][d]) * 0.001);
}

}  // namespace ruvezuv
