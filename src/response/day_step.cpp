#include "response/day_step.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ruvezuv::response {

namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// What the day asks of the bird at its potential, fixed before any intake is tried.
struct Needs {
    double maintenance = 0;         // kcal
    double featherPerProtein = 0;   // g feather protein per g body protein
    double potentialProtein = 0;    // g body protein
    double desiredLipid = 0;        // g lipid
    double proteinCost = 0;         // kcal ME per g body protein retained, its feathers included
    double lipidCost = 0;           // kcal ME per g lipid retained
    AminoArray maintenanceAmino{};  // g net
    AminoArray perProtein{};        // g net per g body protein retained, its feathers included
};

// Maintenance units of Emmans & Fisher 1986: body protein over mature protein^0.27, both in kg.
double maintenanceUnits(const Body& body, const Potential& potential) {
    return (body.protein / 1000) / std::pow(potential.matureProtein / 1000, 0.27);
}

Needs needsOf(const Body& body, const Potential& potential, double maintenanceScale, const Climate& climate,
              const Coefficients& c) {
    Needs n;
    const double weightKg = LiveWeight(body, c) / 1000;
    const double cold = std::max(0.0, climate.comfort - climate.house);
    n.maintenance = c.maintenancePerKg060 * std::pow(weightKg, 0.60) *
                    (1 + c.coldMaintenancePerDegree * cold) * maintenanceScale;
    n.featherPerProtein = FeatherPerBodyProtein(body.protein, c);
    const double ratio = potential.matureProtein / body.protein;
    // The state form of the Gompertz curve (Emmans 1981): growth follows from the protein the bird has.
    n.potentialProtein = ratio > 1 ? potential.rate * body.protein * std::log(ratio) : 0;
    n.desiredLipid = std::max(0.0, DesiredLipid(body.protein + n.potentialProtein, c) - body.lipid);
    n.proteinCost = c.proteinEnergyContent / c.proteinEfficiency * (1 + n.featherPerProtein);
    n.lipidCost = c.lipidEnergyContent / c.lipidEfficiency;
    const double units = maintenanceUnits(body, potential);
    for (int a = 0; a < kAminoAcids; ++a) {
        n.maintenanceAmino[a] = c.maintenance[a] * units;
        n.perProtein[a] = (c.bodyProtein[a] + n.featherPerProtein * c.featherProtein[a]) / 100;
    }
    return n;
}

double aminoRequirement(const Needs& n, int a, double protein, const Coefficients& c) {
    return (n.maintenanceAmino[a] + n.perProtein[a] * protein) / c.aminoEfficiency;
}

// The intake at which each resource meets the potential; the bird eats for the largest, named by
// `resource` (-1 energy, else the amino acid).
double desiredIntake(const Needs& n, const DietValues& diet, const Coefficients& c, int& resource) {
    const double energy = n.maintenance + n.proteinCost * n.potentialProtein + n.lipidCost * n.desiredLipid;
    double intake = diet.energy > 0 ? energy / (diet.energy / 1000) : kUnbounded;
    resource = -1;
    for (int a = 0; a < kAminoAcids; ++a) {
        const double need = aminoRequirement(n, a, n.potentialProtein, c);
        const double forAmino = diet.digestible[a] > 0 ? need / (diet.digestible[a] / 100) : kUnbounded;
        if (forAmino > intake) {
            intake = forAmino;
            resource = a;
        }
    }
    return intake;
}

struct Retention {
    double protein = 0;
    double lipid = 0;
    double proteinEnergy = 0;
    double lipidEnergy = 0;
    int limitingAmino = -1;
};

// Protein to the first-limiting amino acid, then energy: what is left after maintenance and protein goes
// to lipid; a shortfall is met from body lipid down to its floor, then by retaining less protein.
Retention retain(double intake, const Needs& n, const Body& body, const DietValues& diet,
                 const Coefficients& c, double proteinCap = kUnbounded) {
    Retention r;
    r.protein = std::min(n.potentialProtein, proteinCap);
    for (int a = 0; a < kAminoAcids; ++a) {
        const double supply = intake * diet.digestible[a] / 100;
        const double allowed = (supply * c.aminoEfficiency - n.maintenanceAmino[a]) / n.perProtein[a];
        if (allowed < r.protein) {
            r.protein = std::max(0.0, allowed);
            r.limitingAmino = a;
        }
    }
    const double available = intake * diet.energy / 1000 - n.maintenance;
    const double proteinNeed = n.proteinCost * r.protein;
    if (available >= proteinNeed) {
        r.lipid = (available - proteinNeed) / n.lipidCost;
    } else {
        const double freed =
            std::max(0.0, body.lipid - c.lipidFloorRatio * body.protein) * c.mobilisedLipidYield;
        if (available + freed < proteinNeed) {
            r.protein = std::max(0.0, (available + freed) / n.proteinCost);
        }
        // A bird short even of maintenance draws on lipid below the floor rather than break the balance.
        r.lipid = std::max(-body.lipid, (available - n.proteinCost * r.protein) / c.mobilisedLipidYield);
    }
    r.proteinEnergy = n.proteinCost * r.protein;
    r.lipidEnergy = r.lipid >= 0 ? n.lipidCost * r.lipid : c.mobilisedLipidYield * r.lipid;
    return r;
}

double heatOf(double intake, const Retention& r, const Needs& n, const DietValues& diet,
              const Coefficients& c) {
    const double retained =
        c.proteinEnergyContent * r.protein * (1 + n.featherPerProtein) + c.lipidEnergyContent * r.lipid;
    return intake * diet.energy / 1000 - retained;
}

// The heat the bird can lose: at comfort a little above the heat it makes growing at its potential (the
// extra heat of protein and desired lipid retained at the ME costs, with maintenance), less per degree
// above comfort.
double heatLimitOf(const Needs& n, const Climate& climate, const Coefficients& c) {
    const double potentialHeat =
        n.maintenance +
        (n.proteinCost - c.proteinEnergyContent * (1 + n.featherPerProtein)) * n.potentialProtein +
        (n.lipidCost - c.lipidEnergyContent) * n.desiredLipid;
    const double hot = std::max(0.0, climate.house - climate.comfort);
    const double share = std::max(c.heatLossFloorShare, 1 - c.heatLossFallPerDegree * hot);
    return c.heatLossMargin * potentialHeat * share;
}

// The intake the heat limit allows, and the protein retention it allows (unbounded unless the bird
// cannot lose even the heat of its maintenance and protein).
struct HeatBound {
    double intake = 0;
    double proteinCap = kUnbounded;
};

// Bisection of [low, high] for the boundary of a condition that holds below it.
template <class Holds>
double boundary(double low, double high, Holds holds) {
    for (int i = 0; i < 40; ++i) {
        const double mid = 0.5 * (low + high);
        (holds(mid) ? low : high) = mid;
    }
    return low;
}

// Heat rises with intake while the bird stores lipid and falls with it while the bird draws on its
// lipid (mobilised lipid gives off more heat than the feed it stands for), so the bird that must lose
// less heat eats the most that keeps within the limit at or above the intake where it stops drawing on
// its lipid; if even that is too much, it also retains less protein.
HeatBound heatBound(double upper, double limit, const Needs& n, const Body& body, const DietValues& diet,
                    const Coefficients& c) {
    const auto heatAt = [&](double intake) {
        return heatOf(intake, retain(intake, n, body, diet, c), n, diet, c);
    };
    if (heatAt(upper) <= limit) {
        return {upper};
    }
    const double lipidZero =
        retain(upper, n, body, diet, c).lipid < 0
            ? upper
            : boundary(0, upper, [&](double f) { return retain(f, n, body, diet, c).lipid < 0; });
    if (heatAt(lipidZero) <= limit) {
        return {boundary(lipidZero, upper, [&](double f) { return heatAt(f) <= limit; })};
    }
    const double proteinHeat = n.proteinCost - c.proteinEnergyContent * (1 + n.featherPerProtein);
    HeatBound b;
    b.proteinCap = std::max(0.0, (limit - n.maintenance) / proteinHeat);
    b.intake = diet.energy > 0
                   ? std::min(upper, (n.maintenance + n.proteinCost * b.proteinCap) / (diet.energy / 1000))
                   : upper;
    return b;
}

// The amino acid with the lowest supply over its requirement at the potential, and that ratio.
std::pair<int, double> nearestAmino(double intake, const Needs& n, const DietValues& diet,
                                    const Coefficients& c) {
    int lowest = 0;
    double lowestRatio = kUnbounded;
    for (int a = 0; a < kAminoAcids; ++a) {
        const double ratio =
            intake * diet.digestible[a] / 100 / aminoRequirement(n, a, n.potentialProtein, c);
        if (ratio < lowestRatio) {
            lowestRatio = ratio;
            lowest = a;
        }
    }
    return {lowest, lowestRatio};
}

// An intake held back names the limit that held it, unless the bird was eating for an amino acid the
// feed is short of: then raising that amino acid is what raises growth, and it is named.
void classify(DayStep& s, const Retention& r, int desiredBy, const Needs& n, const DietValues& diet,
              const Coefficients& c) {
    const bool heldBack = s.intake < s.desiredIntake;
    if (r.limitingAmino >= 0 && (!heldBack || desiredBy >= 0)) {
        s.limitedBy = Factor::AminoAcid;
        s.aminoAcid = r.limitingAmino;
        s.margin =
            s.supplied[r.limitingAmino] / aminoRequirement(n, r.limitingAmino, n.potentialProtein, c) - 1;
        return;
    }
    const auto [amino, ratio] = nearestAmino(s.intake, n, diet, c);
    s.aminoAcid = amino;
    if (heldBack) {
        s.limitedBy = s.heatIntake < s.capacity ? Factor::Heat : Factor::IntakeCapacity;
        s.margin = s.intake / s.desiredIntake - 1;
        return;
    }
    s.limitedBy = Factor::Potential;
    s.margin = ratio - 1;
}

}  // namespace

DayStep GrowDay(const Body& body, const Potential& potential, double maintenanceScale, const DietValues& diet,
                const Climate& climate, const Coefficients& c) {
    const Needs n = needsOf(body, potential, maintenanceScale, climate, c);
    const double weight = LiveWeight(body, c);
    DayStep s;
    int desiredBy = -1;
    s.desiredIntake = desiredIntake(n, diet, c, desiredBy);
    s.capacity = c.capacityScale * std::pow(weight, c.capacityExponent);
    s.heatLimit = heatLimitOf(n, climate, c);
    const HeatBound bound = heatBound(std::min(s.desiredIntake, s.capacity), s.heatLimit, n, body, diet, c);
    s.heatIntake = bound.intake;
    s.intake = s.heatIntake;
    const Retention r = retain(s.intake, n, body, diet, c, bound.proteinCap);
    s.energyEaten = s.intake * diet.energy / 1000;
    s.maintenance = n.maintenance;
    s.proteinEnergy = r.proteinEnergy;
    s.lipidEnergy = r.lipidEnergy;
    s.heat = heatOf(s.intake, r, n, diet, c);
    s.potentialProtein = n.potentialProtein;
    s.proteinRetained = r.protein;
    s.featherRetained = r.protein * n.featherPerProtein;
    s.lipidRetained = r.lipid;
    for (int a = 0; a < kAminoAcids; ++a) {
        s.supplied[a] = s.intake * diet.digestible[a] / 100;
        // Short even of maintenance (no protein retained), the bird uses what it eats and no more.
        s.used[a] = std::min(s.supplied[a], aminoRequirement(n, a, r.protein, c));
    }
    classify(s, r, desiredBy, n, diet, c);
    s.after = Body{body.protein + s.proteinRetained, body.featherProtein + s.featherRetained,
                   body.lipid + s.lipidRetained};
    s.liveWeight = LiveWeight(s.after, c);
    return s;
}

}  // namespace ruvezuv::response
