#pragma once
#include <string>
#include <vector>

#include "chart/limiting_days.h"
#include "model/limiting.h"

namespace ruvezuv {

// "Lysine short: 0.94 of its requirement" or "energy (lowest amino acid Met + Cys, 1.08)"; empty for a
// diet that was not fed.
std::string DietLimitWords(const DietLimit& limit);

// The line under the results: per diet what limited it, then what limited the flock most.
std::string LimitingLine(const std::vector<DietLimit>& diets, const FlockLimit& flock);

// "Lysine" or "protein" / "energy" for a span of the growth chart.
std::string SpanWords(const LimitSpan& span);

}  // namespace ruvezuv
