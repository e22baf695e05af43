#pragma once
#include <string>
#include <vector>

#include "chart/limiting_days.h"
#include "model/limiting.h"

namespace ruvezuv {

// What the growth model's gain answers to. The Classic model corrects its gain for crude protein
// relative to energy; the twelve amino acids only nudge it by a fraction of a gram a day, so raising
// the amino acid lowest against its requirement barely changes growth there.
enum class GrowthResponse { ProteinToEnergy, AminoAcids };

// "Lysine short: 0.94 of its requirement" or "energy (lowest amino acid Met + Cys, 1.08)"; empty for a
// diet that was not fed. On a model that grows on protein relative to energy, an amino acid below its
// requirement is named as the lowest, and the limit as "crude protein relative to energy".
std::string DietLimitWords(const DietLimit& limit, GrowthResponse response = GrowthResponse::ProteinToEnergy);

// The line under the results: per diet what limited it, then what limited the flock most.
std::string LimitingLine(const std::vector<DietLimit>& diets, const FlockLimit& flock,
                         GrowthResponse response = GrowthResponse::ProteinToEnergy);

// "Lysine" or "protein" / "energy" for a span of the growth chart.
std::string SpanWords(const LimitSpan& span);

}  // namespace ruvezuv
