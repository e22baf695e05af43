#include "model/model_defaults.h"

namespace ruvezuv {
namespace {

struct BreedCurves {
    double male[4];    // W0, c, L, B
    double female[4];  // W0, c, L, B
};

// Built-in growth curves of the breeds, in the order of the breed boxes.
constexpr BreedCurves kBreedCurves[15] = {
    {{43.356, 0.797, 6.472, 0.078}, {45.168, 0.823, 5.991, 0.073}},
    {{37.798, 0.88, 5.372, 0.063}, {39.333, 0.871, 5.083, 0.067}},
    {{39.0665, 0.8859, 5.3056, 0.0614}, {36.5713, 0.8556, 5.2293, 0.0675}},
    {{45.6169, 0.9427, 5.0868, 0.0519}, {38.6801, 0.8758, 5.165, 0.0641}},
    {{42, 0.9763, 4.6165, 0.0831}, {42, 0.8437, 4.5881, 0.0632}},
    {{36.126, 0.88, 5.353, 0.07}, {40.876, 0.842, 5.065, 0.073}},
    {{35.523, 0.885, 5.308, 0.069}, {40.876, 0.848, 4.999, 0.071}},
    {{40.876, 0.842, 5.065, 0.073}, {35.523, 0.885, 5.308, 0.069}},
    {{38.624, 1.06, 5.028, 0.04}, {40.876, 1.025, 4.799, 0.042}},
    {{36.309, 0.914, 5.023, 0.066}, {39.895, 0.895, 5.367, 0.058}},
    {{38.164, 0.905, 5.385, 0.061}, {38.378, 0.906, 4.994, 0.063}},
    {{41.863, 0.949, 5.226, 0.054}, {42.941, 0.955, 4.833, 0.054}},
    {{42.2649, 0.8538, 5.3702, 0.0676}, {42.7171, 0.8369, 5.1125, 0.0742}},
    {{40.8208, 0.8556, 5.3573, 0.0671}, {42.3537, 0.848, 5.0583, 0.0714}},
    {{43.7046, 0.8603, 5.0202, 0.07}, {44.1081, 0.8772, 5.2578, 0.0635}},
};

// Coefficients k1 (body protein), k2 (feather protein), k3 (maintenance) of amino acids 1..12.
constexpr double kAminoCoefficients[12][3] = {
    {0.04, 0.073, 0.069},  {0.014, 0.026, 0.014}, {0.017, 0.016, 0.071}, {0.009, 0.007, 0.01},
    {0.052, 0.08, 0.067},  {0.017, 0.055, 0.036}, {0.027, 0.06, 0.043},  {0.023, 0.005, 0.019},
    {0.051, 0.047, 0.034}, {0.034, 0.085, 0.065}, {0.029, 0.064, 0.039}, {0.027, 0.08, 0.044},
};

}  // namespace

void ApplyProteinAnchorDefaults(ModelState& m) {
    m.ProteinAnchor[1][1] = 0.148;
    m.ProteinAnchor[1][2] = 0.19;
    m.ProteinAnchor[2][1] = 0.145;
    m.ProteinAnchor[2][2] = 0.17;
}

void ApplyGainEnergyDefaults(ModelState& m) {
    m.GainEnergyCurve[1][1] = 0.170893;
    m.GainEnergyCurve[1][2] = 0.653067;
    m.GainEnergyCurve[1][3] = 0.019016;
    m.GainEnergyCurve[2][1] = 0.22;
    m.GainEnergyCurve[2][2] = 1.436713;
    m.GainEnergyCurve[2][3] = 0.009229;
}

void ApplyModelDefaults(ModelState& m) {
    ApplyGainEnergyDefaults(m);
    m.FeatherCurve[1][1] = -0.00023;
    m.FeatherCurve[1][2] = 0.00208;
    m.FeatherCurve[1][3] = -0.000018;
    m.FeatherCurve[2][1] = -0.00096;
    m.FeatherCurve[2][2] = 0.001973;
    m.FeatherCurve[2][3] = -0.000018;
    ApplyProteinAnchorDefaults(m);
}

void ApplyAminoAcidDefaults(ModelState& m) {
    for (int a = 1; a <= 12; ++a) {
        for (int k = 1; k <= 3; ++k) {
            m.AminoAcidCoefficients[k][a] = kAminoCoefficients[a - 1][k - 1];
        }
    }
}

void FillBreedTables(ModelState& m) {
    for (int breed = 0; breed < 15; ++breed) {
        for (int k = 0; k < 4; ++k) {
            m.BreedCurveTable[k][1][breed] = kBreedCurves[breed].male[k];
            m.BreedCurveTable[k][2][breed] = kBreedCurves[breed].female[k];
        }
    }
    for (double& factor : m.BreedBreastFactor) {
        factor = 0;
    }
    m.BreedBreastFactor[3] = 0.128;
    m.BreedBreastFactor[7] = 0.128;
    m.BreedBreastFactor[13] = 0.128;
}

const std::array<std::string, 15>& BreedNameList() {
    static const std::array<std::string, 15> names = {
        "General",      "Ross AP95",       "Cobb 500",        "Cobb 700",
        "Cobb Sasso",   "Hubbard Classic", "Hubbard F15",     "Hubbard Efficiency Plus",
        "Indian River", "Hybro G",         "Hybro PG+",       "Hybro PN",
        "Ross 308",     "Ross 708",        "Arbor Acres Plus"};
    return names;
}

}  // namespace ruvezuv
