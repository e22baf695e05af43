#pragma once
#include <string>
#include <vector>

#include "model/model_state.h"

namespace ruvezuv {

// What held a bird back on a day: an amino acid short of its requirement (ratio below 1), else crude
// protein short of what the gain needed, else the energy of the diet (the intake is set by energy).
// On the nutrient-response model a day can also be held by nothing but the breed's potential, or by an
// intake held back by the bird's capacity or by the heat it could lose.
enum class Limit { None, AminoAcid, Protein, Energy, Potential, IntakeCapacity, Heat };

// Per diet of a run: what limited growth on most of the days that diet was fed (days of both sexes
// count in a mixed flock; amino acids count as one kind against protein and energy), and the amino acid
// short on most days (or, when none was short, the one lowest most often) with its mean
// supply-to-requirement ratio over the days it was the lowest.
struct DietLimit {
    int diet = 0;
    int days = 0;  // simulated days of the diet (per sex simulated)
    Limit limitedBy = Limit::None;
    int aminoAcid = 0;     // 1..12 (NutrientIndex aminoAcid + 2); 0 when the diet was not fed
    double meanRatio = 0;  // mean supply:requirement ratio of aminoAcid on the days it was lowest
};

// Days 1..lastDay of the run's sexes, one entry per diet 1..DietCount.
std::vector<DietLimit> LimitingByDiet(const ModelState& m, int lastDay);

// "Lysine", "Met+Cys", ... for amino acid 1..12; "protein", "energy" for the other limits.
std::string AminoAcidName(int aminoAcid);
std::string LimitName(Limit limit);

}  // namespace ruvezuv
