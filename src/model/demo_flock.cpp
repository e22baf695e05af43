#include "model/demo_flock.h"

#include "model/model_defaults.h"
#include "model/part_tables.h"
#include "model/units.h"

namespace ruvezuv {
namespace {

struct DemoDiet {
    double cost;        // per kg
    double feedWeight;  // kg per bird
    double changeDay;
    double nutrients[16];  // energy kcal/kg, protein %, the twelve amino acids %, calcium %, avail. phos. %
};

// The "Riverbend" programme of data/demo/demo_diets.csv.
constexpr DemoDiet kDemoDiets[3] = {
    {0.42,
     0.35,
     10,
     {3000, 23.0, 1.48, 0.60, 1.44, 0.26, 1.70, 0.98, 1.08, 0.60, 0.97, 1.85, 0.96, 1.10, 0.96, 0.48}},
    {0.40,
     1.40,
     24,
     {3100, 21.5, 1.36, 0.55, 1.29, 0.24, 1.58, 0.91, 0.99, 0.55, 0.88, 1.72, 0.88, 1.00, 0.87, 0.44}},
    {0.38,
     2.50,
     38,
     {3200, 19.5, 1.24, 0.50, 1.16, 0.22, 1.44, 0.83, 0.91, 0.50, 0.80, 1.58, 0.80, 0.91, 0.81, 0.40}},
};

constexpr double kDemoTargetKg = 2.5;

void setDiets(ModelState& m) {
    m.DietCount = 3;
    for (int d = 1; d <= 3; ++d) {
        const DemoDiet& diet = kDemoDiets[d - 1];
        m.DietCost[d] = diet.cost;
        m.DietFeedWeight[d] = diet.feedWeight;
        m.DietNutrients[d][kFeedCost] = diet.cost;
        for (int n = 1; n <= 16; ++n) {
            m.DietNutrients[d][n] = diet.nutrients[n - 1];
        }
        for (int sex = 0; sex <= 3; ++sex) {
            m.DietChangeDay[sex][d] = diet.changeDay;
        }
        for (int sex = 0; sex <= 2; ++sex) {
            m.CalibrationDietEnergy[sex][d] = diet.nutrients[0];
        }
    }
}

void setTemperatures(ModelState& m) {
    for (int week = 1; week <= 15; ++week) {
        double t = 20;
        if (week == 1) {
            t = 35;
        } else if (week == 2) {
            t = 29;
        } else if (week == 3) {
            t = 23;
        }
        m.WeekReferenceTemperature[week] = t;
        m.WeekTemperature[week] = t;
    }
}

}  // namespace

void SetUpDemonstrationFlock(ModelState& m) {
    m.EnergyUnit = 0;
    m.WeightUnit = 0;
    m.CostUnit = 0;
    m.AminoAcidBasis = 0;
    ApplyModelDefaults(m);
    FillBreedTables(m);
    m.MaleBreed = kDemoBreed;
    m.FemaleBreed = kDemoBreed;
    for (int s = 1; s <= 2; ++s) {
        for (int k = 0; k <= 3; ++k) {
            m.GrowthCurve[s][k] =
                (m.BreedCurveTable[k][s][m.FemaleBreed] + m.BreedCurveTable[k][s][m.MaleBreed]) * 0.5;
        }
        m.FeedEfficiencyCorrection[s] = 0;
    }
    setDiets(m);
    setTemperatures(m);
    m.RunSex = kMixed;
    m.ResultSex = kMixed;
    m.TargetKind = 1;
    m.TargetValue = ConvertWeight(m, 1, kDemoTargetKg) * 1000;
    BuildPartTables(m);
    m.RunFailed = kFalse;
    m.RunErrorCode = 0;
}

}  // namespace ruvezuv
