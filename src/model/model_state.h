#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace ruvezuv {

// Arrays keep the index ranges of the model's formulas, slot 0 included, so code reads like them.
// std::array's operator[] is bounds-checked when _GLIBCXX_ASSERTIONS is defined (debug and sanitizer builds).
template <class T, std::size_t N>
using Arr = std::array<T, N>;
template <class T, std::size_t N1, std::size_t N2>
using Arr2 = std::array<std::array<T, N2>, N1>;
template <class T, std::size_t N1, std::size_t N2, std::size_t N3>
using Arr3 = std::array<std::array<std::array<T, N3>, N2>, N1>;

using Int16 = std::int16_t;

// Flags of the model use -1 for true and 0 for false.
inline constexpr Int16 kTrue = -1;
inline constexpr Int16 kFalse = 0;

enum Sex : Int16 { kMixed = 0, kMales = 1, kFemales = 2 };

// Index into DietNutrients / CurrentDiet; nutrient n sits in diet-table row n + 3.
enum NutrientIndex : int {
    kFeedCost = 0,
    kEnergy = 1,
    kProtein = 2,
    kArginine = 3,
    kHistidine = 4,
    kLysine = 5,
    kTryptophan = 6,
    kPheTyr = 7,
    kPhenylalanine = 8,
    kMetCys = 9,
    kMethionine = 10,
    kThreonine = 11,
    kLeucine = 12,
    kIsoleucine = 13,
    kValine = 14,
    kCalcium = 15,
    kAvailPhos = 16,
};

inline constexpr int kMaxDiets = 5;
inline constexpr int kDays = 101;      // day slots 0..100; a run simulates days 1..71
inline constexpr int kTotalsDay = 99;  // day slot 99 holds run totals
inline constexpr int kParts = 31;      // part slots 0..30; 1..28 are parts, 29 holds day sums
inline constexpr int kPartSum = 29;
// Body-part slots the results read: breast meat ("Pectoral"), drum meat and thigh meat.
inline constexpr int kBreastPart = 12;
inline constexpr int kDrumMeatPart = 14;
inline constexpr int kThighMeatPart = 16;
inline constexpr int kBreedSlots = 36;

// The one shared record of the growth model. Plain numbers and fixed-size arrays; the routines of
// src/model read and write it. A value-initialised ModelState is all zeros; the start-up defaults
// are written by ApplyModelDefaults (model_defaults.h) as the main window does at start-up.
struct ModelState {
    // Unit choices (list indexes of the main window's boxes).
    Int16 EnergyUnit = 0;
    Int16 WeightUnit = 0;
    Int16 CostUnit = 0;
    Int16 AminoAcidBasis = 0;
    double AminoAcidAvailability = 0;

    // Diet programme.
    Int16 DietCount = 0;
    Arr2<double, 7, 122> DietNutrients{};
    Arr<double, 6> DietCost{};
    Arr<double, 6> DietFeedWeight{};             // kg per bird
    Arr2<double, 4, 6> DietChangeDay{};          // [sex][diet], days
    Arr<double, 7> DietFeedEaten{};              // kg per bird
    Arr2<double, 3, 6> CalibrationDietEnergy{};  // [sex][diet], kcal/kg
    Int16 ChangeOnFeed = 0;
    Arr<double, 15> CurrentDiet{};

    // Flock and run inputs.
    Int16 RunSex = 0;
    Int16 ResultSex = 0;
    Int16 SimSex = 0;
    double TargetValue = 0;
    double TargetKind = 0;  // 1 live weight (g), 2 cumulative feed (kg), 3 age (days)
    Int16 MaleBreed = 0;
    Int16 FemaleBreed = 0;
    Arr<double, 16> WeekTemperature{};
    Arr<double, 16> WeekReferenceTemperature{};

    // Growth-model parameters.
    Arr2<double, 3, 11> GrowthCurve{};     // [sex][k]: 0 W0 g, 1 c, 2 L, 3 B
    Arr2<double, 3, 4> GainEnergyCurve{};  // [sex][k]: 1 A, 2 b, 3 k
    Arr2<double, 4, 4> FeatherCurve{};     // [sex][k]
    Arr2<double, 3, 4> ProteinAnchor{};    // [sex 1..2][j 1..3]
    Arr<double, 3> FeedEfficiencyCorrection{};
    Arr2<double, 6, 13> AminoAcidCoefficients{};        // [k][amino acid 1..12]
    Arr3<double, 4, 3, kBreedSlots> BreedCurveTable{};  // [k][sex][breed]
    Arr<double, 16> BreedBreastFactor{};

    // Daily results.
    Arr2<double, 3, kDays> BodyWeight{};  // g
    Arr2<double, 3, kDays> FeedIntake{};  // kg per bird per day
    Arr2<double, 4, kDays> ProteinFraction{};
    double LimitingAminoRatio = 0;
    Arr3<double, 3, kParts, kDays> PartWeight{};  // [sex][part][day], g
    Arr3<double, 3, kParts, kDays> PartShare{};
    Arr3<double, 3, kParts, kDays> PartBaselineShare{};
    Arr3<double, 3, kParts, kDays> PartBaselineWeight{};
    Arr3<double, 4, 3, kParts> PartCurve{};  // [k 1..3][sex][part]
    Arr<std::string, kParts> PartNames{};

    // Run summary.
    double FinalAge = 0;
    Int16 FinalDay = 0;
    double FinalWeightKg = 0;
    double FeedToGain = 0;
    Arr<double, 3> SexFeedToGain{};
    Int16 RunFailed = 0;
    Int16 RunErrorCode = 0;

    // What held growth back on each simulated day of each sex, for the run's report; written by the
    // daily growth step and read by nothing in the model. DayLowestAmino is the amino acid (1..12) with
    // the lowest supply-to-requirement ratio DayLowestRatio; DayProteinExcess is the crude protein of the
    // diet above what the day's gain needs (negative: short of it); DayDiet the diet fed that day.
    Arr2<Int16, 3, kDays> DayLowestAmino{};
    Arr2<double, 3, kDays> DayLowestRatio{};
    Arr2<double, 3, kDays> DayProteinExcess{};
    Arr2<Int16, 3, kDays> DayDiet{};
    // Written only by a run on the nutrient-response model: on a day no amino acid was short, 1 when the
    // bird grew at its potential, 2 when its intake capacity and 3 when the heat it could lose held its
    // intake back; 0 on every day of a Classic run.
    Arr2<Int16, 3, kDays> DayIntakeLimit{};

    // Step-local state of the daily growth step that outlives a step and a run: the amino acid found
    // limiting on the last step that found one (1..12); 0 at start-up, never reset by a run.
    Int16 LimitingAmino = 0;
};

}  // namespace ruvezuv
