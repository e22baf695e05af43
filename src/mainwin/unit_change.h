#pragma once
#include "mainwin/app_context.h"

namespace ruvezuv {

// The unit boxes: the diet table and the flock-weight box keep meaning the same diets and flock when
// a unit is picked, so their values are written again in the new unit and the model takes the unit
// at once. Every run and every save then reads the table in the unit it is shown in.
enum class UnitBox { Weight, Energy, Cost };
void UnitChosen(AppContext& ctx, UnitBox box);

// The text of a converted value: up to 12 significant digits with a point, trailing zeros dropped.
// Far more than any diet value carries, and few enough that the last bits of the factors (0.0011025,
// 1000 / 4.184) do not show, so converting back gives the text shown before (3000 kcal/kg → "12.552"
// MJ/kg → "3000").
std::string ConvertedValueText(double value);

}  // namespace ruvezuv
