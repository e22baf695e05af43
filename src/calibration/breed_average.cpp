#include "calibration/breed_average.h"

namespace ruvezuv {

bool IsBreedSlot(int breed) {
    return breed >= 0 && breed < kBreedSlots;
}

void findgomp(ModelState& m) {
    const auto female = static_cast<std::size_t>(m.FemaleBreed);
    const auto male = static_cast<std::size_t>(m.MaleBreed);
    for (std::size_t s = 1; s <= 2; ++s)
        for (std::size_t k = 0; k <= 3; ++k)
            m.GrowthCurve[s][k] = (m.BreedCurveTable[k][s][female] + m.BreedCurveTable[k][s][male]) * 0.5;
}

}  // namespace ruvezuv
