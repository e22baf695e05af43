#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "economics/economics.h"
#include "location/growth_model_file.h"
#include "model/diet_table_rows.h"
#include "model/model_state.h"

namespace ruvezuv {

// The diet file holds the rows from the diet name down to valine for each diet.
inline constexpr int kDietFileRows = 18;

// What the settings file (NAME.stg) carries. Each field is present only when the file held it: the
// file is read front to back and a short file ends the reading where it ends.
struct LocationSettings {
    std::string locationName;
    std::optional<std::string> flockSex;      // "Mixed", "Males", "Females", or the letters X, M, F
    std::optional<std::string> targetWeight;  // the flock weight's text
    std::optional<double> targetWeightKg;     // its leading number
    std::optional<Int16> dietCount;
    std::vector<double> changeDays;        // one per diet of dietCount, as far as the file goes
    std::vector<std::string> feedWeights;  // the feed-weight cells' texts
    std::optional<Int16> energyUnit;
    std::optional<Int16> weightUnit;
    std::optional<Int16> costUnit;
    std::vector<double> weekTemperature;  // weeks 1..15
};

// What the flock file (NAME.cal) carries: the flock boxes as typed.
struct FlockFigures {
    std::optional<int> sexIndex;        // 0 Mixed, 1 Males, 2 Females
    std::optional<std::string> weight;  // in the Location's weight unit
    std::optional<std::string> feedConversion;
    std::optional<std::string> age;  // days
    std::optional<int> dietChoice;   // list position of the diet-count box
};

// The diet table as the diet file holds it: texts, not numbers, so that a value comes back as it was
// typed. cells[r][d] is row r of diet d (d = 1..5); headings[r] is the row's heading.
struct DietTable {
    int dietCount = 0;  // diet blocks in the file
    std::array<std::string, kDietTableRows> headings{};
    std::array<std::array<std::string, kMaxDiets + 1>, kDietTableRows> cells{};
    // Which cells the file gave (a file that ends inside a block leaves the rest unset).
    std::array<std::array<bool, kMaxDiets + 1>, kDietTableRows> present{};
};

// What the diet file leaves out, kept in NAME.dtx beside it: the diet names and the calcium and
// available-phosphorus rows, one text per diet.
struct DietExtras {
    std::vector<std::string> names;
    std::vector<std::string> calcium;
    std::vector<std::string> availPhos;
};

// A Location: what its four files carry, as plain values. Sex slots follow the model: 1 males,
// 2 females. Diet slots 1..5; the calibration's per-diet values hold calibratedDietCount entries.
struct Location {
    std::string name;

    // The calibration file (NAME.clb).
    Int16 aminoAcidBasis = 0;                            // 0 total, 1 available
    std::array<std::array<double, 4>, 3> growthCurve{};  // [sex][W0, c, L, B]
    std::array<double, 3> gainEnergyA{};                 // GainEnergyCurve[sex][1]
    Int16 dietCount = 0;                                 // "No of Diets"
    Int16 changeBasis = 0;                               // 0 age, 1 weight
    std::vector<double> changeDays;    // days of change; their count is the calibration's diet count
    std::vector<double> feedWeightKg;  // kg per bird at each change
    std::vector<double> dietEnergy;    // kcal/kg, as the calibration used them
    std::array<double, 3> feedEfficiencyCorrection{};
    Int16 energyUnit = 0;
    Int16 weightUnit = 0;
    Int16 costUnit = 0;
    std::vector<double> weekTemperature;         // weeks 1..15, when the file holds them
    std::optional<std::array<Int16, 2>> breeds;  // male, female
    // Written for readers elsewhere; this program takes the factors from its breed table.
    std::array<double, 2> breedBreastFactor{};

    LocationSettings settings;
    bool hasSettings = false;
    FlockFigures flock;
    bool hasFlock = false;
    DietTable diets;
    bool hasDiets = false;
    DietExtras extras;  // NAME.dtx; a Location saved before it existed has none
    bool hasExtras = false;

    // The economics file (NAME.eco); the defaults when the Location has none.
    EconomicSettings economics;

    // The growth model file (NAME.gmd); Classic when the Location has none, and then none is written
    // unless another model is chosen.
    GrowthModelSettings growthModel;
    bool hasGrowthModel = false;

    Int16 calibratedDietCount() const { return static_cast<Int16>(changeDays.size()); }
};

}  // namespace ruvezuv
