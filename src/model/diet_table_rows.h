#pragma once

namespace ruvezuv {

// Rows of the diet table: one column per diet (columns 1..5), column 0 the row headings; 0 diet names,
// 1 day of change, 2 feed cost, 3 feed weight, 4 energy, 5 protein, 6..17 the amino acids down to
// valine, 18 calcium, 19 available phosphorus: nutrient n (NutrientIndex) sits in row n + 3.
inline constexpr int kDietNameRow = 0;
inline constexpr int kDayOfChangeRow = 1;
inline constexpr int kFeedCostRow = 2;
inline constexpr int kFeedWeightRow = 3;
inline constexpr int kEnergyRow = 4;
inline constexpr int kNutrientRowOffset = 3;
inline constexpr int kCalciumRow = 18;
inline constexpr int kAvailPhosRow = 19;
inline constexpr int kDietTableRows = 20;  // rows 0..19

}  // namespace ruvezuv
