#include "model/units.h"

namespace ruvezuv {
namespace {

// A unit choice outside the lists has no factor; both directions then give 0 instead of dividing by
// zero, so that an unchosen box cannot send infinity into the model.
double convert(Int16 direction, double value, double factor) {
    if (factor == 0) {
        return 0;
    }
    return direction == 1 ? value * factor : value / factor;
}

double weightFactor(Int16 unit) {
    switch (unit) {
        case 0:
            return 1;
        case 1:
            return 1 / 2.205;
        case 2:
            return 1 / 1000.0;
        default:
            return 0;
    }
}

double energyFactor(Int16 unit) {
    switch (unit) {
        case 0:
            return 1;
        case 1:
            return 2.205;
        case 2:
            return 1000;
        case 3:
            return 2205;
        case 4:
            return 1000 / 4.184;
        default:
            return 0;
    }
}

double costFactor(Int16 unit) {
    switch (unit) {
        case 0:
            return 1;
        case 1:
            return 1 / 1000.0;
        case 2:
            return 2.205;
        case 3:
            return 0.0011025;
        case 4:
            return 0.02205;
        default:
            return 0;
    }
}

}  // namespace

double ConvertWeight(const ModelState& m, Int16 direction, double value) {
    return convert(direction, value, weightFactor(m.WeightUnit));
}

double ConvertEnergy(const ModelState& m, Int16 direction, double value) {
    return convert(direction, value, energyFactor(m.EnergyUnit));
}

double ConvertCost(const ModelState& m, Int16 direction, double value) {
    return convert(direction, value, costFactor(m.CostUnit));
}

}  // namespace ruvezuv
