#include "model/part_growth.h"

namespace ruvezuv {
namespace {

constexpr int kPectoral = 12;
constexpr int kDrumMeat = 14;
constexpr int kThighMeat = 16;
constexpr int kWings = 18;
constexpr int kFatPad = 27;
constexpr int kFirstFatPart = 21;

// Share of the surplus energy cost of gain that goes into the female skins, fat pad and intestine.
double fatCoefficient(int p) {
    switch (p) {
        case 21:
        case 22:
            return 0.0069192 / 0.1467;
        case 23:
            return 0.0157232 / 0.1467;
        case 24:
            return 0.012896 / 0.1467;
        case 25:
            return 0.015301599999999999 / 0.1467;
        case 26:
            return 0.0188976 / 0.1467;
        case 27:
            return 0.248;
        case 28:
            return 0.0070680000000000005 / 0.1467;
        default:
            return 0;
    }
}

// Marginal share of the day's gain that goes into part p: the baseline share plus its slope.
double marginalShare(const ModelState& m, int x, int p, int d, double gain) {
    const auto& share = m.PartShare[x][p];
    double v = (share[d] - share[d - 1]) * m.BodyWeight[x][d] / gain + share[d];
    if (v < 0) {
        v = 0;
    }
    return v;
}

void seedDayZero(ModelState& m, int s) {
    auto& parts = m.PartWeight;
    parts[1][kPartSum][0] = 0;
    parts[2][kPartSum][0] = 0;
    if (s == kMales) {
        for (int p = 2; p <= 28; ++p) {
            parts[1][p][0] = m.BodyWeight[1][0] * m.PartShare[1][p][0] / 100;
            parts[1][kPartSum][0] = parts[1][kPartSum][0] + parts[1][p][0];
        }
    } else if (s == kFemales) {
        for (int p = 2; p <= 28; ++p) {
            parts[2][p][0] = m.BodyWeight[2][0] * m.PartShare[2][p][0] / 100;
        }
    }
}

void growMaleParts(ModelState& m, int d, double f, double h) {
    auto& parts = m.PartWeight[1];
    const double gain = m.BodyWeight[1][d] - m.BodyWeight[1][d - 1];
    double sum = 0;
    for (int p = 2; p <= 28; ++p) {
        const double v = marginalShare(m, 1, p, d, gain);
        double mu = (p == kPectoral || p == kWings) ? f : h;
        if (d == 1 || p == kFatPad) {
            mu = 1;
        }
        parts[p][d] = gain / 100 * v * mu + parts[p][d - 1];
        sum = sum + parts[p][d];
    }
    parts[kPartSum][d] = sum;
    if (sum > 0) {
        const double live = m.BodyWeight[1][d];
        for (int p = 2; p <= 28; ++p) {
            parts[p][d] = parts[p][d] * live / sum;
        }
    }
}

void growFemaleParts(ModelState& m, int d, double f, double h, double a0, double e) {
    auto& parts = m.PartWeight[2];
    const double gain = m.BodyWeight[2][d] - m.BodyWeight[2][d - 1];
    const double surplus = e - a0;
    double sum = 0;
    for (int p = 2; p <= 28; ++p) {
        const double v = marginalShare(m, 2, p, d, gain);
        double increment;
        if (p < kFirstFatPart) {
            double mu = p == kPectoral ? f : h;
            if (d == 1) {
                mu = 1;
            }
            increment = gain / 100 * v * mu;
        } else if (d == 1) {
            // The same value as the first branch with mu = 1, but in another order of operations, which
            // gives other bits; the fat parts' day-1 weights depend on it, so the two stay apart.
            increment = v / 100 * gain;
        } else {
            const double c = surplus <= 0 ? 0 : fatCoefficient(p);
            increment = (surplus * c + v / 100) * gain;
        }
        parts[p][d] = increment + parts[p][d - 1];
        sum = sum + parts[p][d];
    }
    parts[kPartSum][d] = sum;
    // The meat parts and the fat pad are held out of the rescaling divisor, yet rescaled with the rest.
    const double held = parts[kDrumMeat][d] + parts[kPectoral][d] + parts[kThighMeat][d] + parts[kFatPad][d];
    const double live = m.BodyWeight[2][d];
    for (int p = 2; p <= 28; ++p) {
        parts[p][d] = (live - held) * parts[p][d] / (sum - held);
    }
}

}  // namespace

void GrowParts(ModelState& m, Int16 s, Int16 d, double /*proteinBefore*/, double /*proteinGain*/, double a0,
               double e) {
    double f = 1;
    double h = 1;
    if (d >= 15) {
        f = (m.LimitingAminoRatio - 1) * 0.8 + 1;
        h = 1 / f;
    }
    if (d == 1) {
        seedDayZero(m, s);
    }
    m.PartWeight[1][kPartSum][d] = 0;
    m.PartWeight[2][kPartSum][d] = 0;
    if (s == kMales) {
        growMaleParts(m, d, f, h);
    } else if (s == kFemales) {
        growFemaleParts(m, d, f, h, a0, e);
    }
}

}  // namespace ruvezuv
