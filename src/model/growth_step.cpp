#include "model/growth_step.h"

#include <cmath>

#include "model/model_defaults.h"
#include "model/part_growth.h"
#include "model/run_days.h"

namespace ruvezuv {
namespace {

constexpr int kAnchorDay = 70;
constexpr double kMaxDailyIntake = 6.0;  // kg per bird; above it the step has run away

// Feather fraction of live weight at age t days.
double featherFraction(const ModelState& m, int s, double t) {
    return t * t * m.FeatherCurve[s][3] + (t * m.FeatherCurve[s][2] + m.FeatherCurve[s][1]);
}

// Feather gain after day 70 follows the protein gain instead of the feather curve.
double lateFeatherGain(int d, double proteinGain) {
    return (0.162893 - 0.00543 * (d - 70)) * proteinGain;
}

double maintenanceCoefficient(ModelState& m, int d) {
    if (d == 1) {
        return 1.18;
    }
    if (d == 2) {
        return 1.52;
    }
    const int week = (d + 6) / 7;
    const double delta = m.WeekTemperature[week] + 20 - m.WeekReferenceTemperature[week];
    return delta * delta * 0.0026 + (4.09 - delta * 0.1429);
}

struct GainEnergyCost {
    double a0;
    double a1;
};

GainEnergyCost gainEnergyCost(const ModelState& m, int s, int d) {
    const double A = m.GainEnergyCurve[s][1];
    const double b = m.GainEnergyCurve[s][2];
    const double k = m.GainEnergyCurve[s][3];
    const double a0 = A * std::exp(-b * std::exp(-k * (d - 1)));
    const double a1 = a0 * b * k * std::exp(-k * d);
    return {a0, a1};
}

// Sum of the curve's gains at the bird's physiological age and one day later.
double curveGain(const ModelState& m, int s, int d, double W, double W0) {
    const double c = m.GrowthCurve[s][1];
    const double L = m.GrowthCurve[s][2];
    const double B = m.GrowthCurve[s][3];
    double u = (L - std::log(W / W0)) / L;
    if (u < 0) {
        u = 0.0001;
    }
    if (u > 1) {
        u = 1;
    }
    double t = std::pow(-std::log(u) / B, 1 / c);
    if (t < 0.001) {
        t = 0.001;
    }
    const double t1 = t + 1;
    const double tc = std::pow(t, c);
    const double t1c = std::pow(t1, c);
    const double decay = std::exp(-B * tc);
    const double decay1 = std::exp(-B * t1c);
    const double Wt = std::exp(L - decay * L) * W0;
    const double Wt1 = std::exp(L - decay1 * L) * W0;
    double g0;
    if (d == 1) {
        g0 = Wt1 - Wt;
    } else {
        g0 = std::pow(t, c - 1) * (B * L * c) * Wt * decay;
    }
    const double g1 = std::pow(t1, c - 1) * (B * L * c) * Wt1 * decay1;
    return g0 + g1;
}

// The energy-cost curve depends only on the sex and the day, so one step evaluates it once.
double proteinPerEnergy(ModelState& m, int d, double G, double costFactor, double maintenance,
                        const GainEnergyCost& cost) {
    if (m.AminoAcidBasis == 0) {
        m.AminoAcidAvailability = 0.85;
    } else if (m.AminoAcidBasis > 0) {
        m.AminoAcidAvailability = 1.0;
    }
    const int s = m.SimSex;
    const double W = m.BodyWeight[s][d - 1];
    const auto& pf = m.ProteinFraction[s];
    double Fg = (W + G) * featherFraction(m, s, d) - featherFraction(m, s, d - 1) * W;
    const double Pg = (W + G) * pf[d] - pf[d - 1] * W;
    if (d > 70) {
        Fg = lateFeatherGain(d, Pg);
    }
    const double e = costFactor * (cost.a1 * W / G + (cost.a0 + cost.a1));
    const double Eg = e * 9.2 + 0.6;
    const double m2 = std::pow(std::sqrt(W * (W + G)), 0.6491);
    const double En2 = (1 + m.FeedEfficiencyCorrection[s]) * maintenance * m2 + Eg * G;
    const double avail = m.AminoAcidAvailability;
    return (Pg / avail + Fg * 0.85 / avail + m2 * 0.019805 / avail) / En2;
}

// The lowest of the last pass's ratios (the first of equals), and the protein balance of the day.
void recordLimits(ModelState& m, int s, int d, int diet, const double (&ratios)[13], double proteinExcess) {
    int lowest = 1;
    for (int a = 2; a <= 12; ++a) {
        if (ratios[a] < ratios[lowest]) {
            lowest = a;
        }
    }
    m.DayLowestAmino[s][d] = static_cast<Int16>(lowest);
    m.DayLowestRatio[s][d] = ratios[lowest];
    m.DayProteinExcess[s][d] = proteinExcess;
    m.DayDiet[s][d] = static_cast<Int16>(diet);
}

}  // namespace

void InitialiseRun(ModelState& m) {
    if (m.ProteinAnchor[1][1] == 0) {
        ApplyProteinAnchorDefaults(m);
        ApplyGainEnergyDefaults(m);
    }
    auto& pf = m.ProteinFraction;
    pf[1][0] = m.ProteinAnchor[1][1];
    pf[2][0] = m.ProteinAnchor[2][1];
    pf[1][kAnchorDay] = m.ProteinAnchor[1][2];
    pf[2][kAnchorDay] = m.ProteinAnchor[2][2];
    for (int i = 1; i < kAnchorDay; ++i) {
        for (int x = 1; x <= 2; ++x) {
            pf[x][i] = pf[x][0] + (pf[x][kAnchorDay] - pf[x][0]) * i / 70;
        }
        pf[0][i] = (pf[1][i] + pf[2][i]) * 0.5;
    }
    for (int i = kAnchorDay + 1; i <= kLastTableDay; ++i) {
        for (int x = 1; x <= 2; ++x) {
            pf[x][i] = pf[x][kAnchorDay];
        }
        pf[0][i] = (pf[1][i] + pf[2][i]) * 0.5;
    }
    if (m.AminoAcidCoefficients[1][1] != 0.04) {
        ApplyAminoAcidDefaults(m);
    }
}

double ProteinPerEnergy(ModelState& m, Int16 day, double gain, double costFactor, double maintenance) {
    return proteinPerEnergy(m, day, gain, costFactor, maintenance, gainEnergyCost(m, m.SimSex, day));
}

void GrowOneDay(ModelState& m, Int16 day, Int16& diet, Int16& iterationCounter) {
    const int s = m.SimSex;
    const int d = day;
    const double W = m.BodyWeight[s][d - 1];
    const double W0 = m.BodyWeight[s][0];
    if (m.CurrentDiet[kEnergy] > 4500) {
        m.CurrentDiet[kEnergy] = m.DietNutrients[diet][kEnergy];
    }
    const double E = m.CurrentDiet[kEnergy];
    const double CP = m.CurrentDiet[kProtein];
    if (diet > m.DietCount) {
        diet = m.DietCount;
    }

    // The house is taken to be at the reference temperature of its week.
    const int week = (d + 6) / 7;
    m.WeekTemperature[week] = m.WeekReferenceTemperature[week];
    const double M = maintenanceCoefficient(m, d);
    int repeat = 0;
    double q = 1.0;

    // The curve was fitted on the calibration diets: the richer they were than the reference energy
    // of the age, the less of the curve's gain is owed to the bird rather than to the feed.
    const double Er = d < 21 ? 3100 : 3350;
    auto& calibrationEnergy = m.CalibrationDietEnergy[s];
    if (calibrationEnergy[diet] == 0) {
        calibrationEnergy[diet] = calibrationEnergy[diet - 1];
    }
    const double curveSum = curveGain(m, s, d, W, W0);
    double G = ((Er - calibrationEnergy[diet]) * 0.00014 + 1) * 0.5 * curveSum;
    if (G < 0.001) {
        G = 0.0001;
    }
    if (d < 4) {
        G = G * d / (d + 1);
    }

    const GainEnergyCost cost = gainEnergyCost(m, s, d);
    const double p1 = proteinPerEnergy(m, d, G, 1, M, cost);
    const double Pr = p1 * 0.1 * 1.08 * E;
    double Px = CP - Pr;
    if (d <= 2) {
        Px = 0;
    }
    G = G * ((1 - std::exp(Px * -0.21917)) * 0.29588354 + 1);
    if (G < 0.1) {
        G = 0.1;
    }
    const double p2 = proteinPerEnergy(m, d, G, 1, M, cost);
    q = 1 - Px * 0.051717;
    const double Pr2 = p2 * 0.1 * 1.08 * E;
    double Q = CP / (Pr2 + 2) - 1;

    auto& pf = m.ProteinFraction[s];
    const auto& coeff = m.AminoAcidCoefficients;
    double ratios[13];
    double e = 0;
    double Pp = 0;
    double Pg = 0;
    for (;;) {
        e = (cost.a1 * W / G + (cost.a0 + cost.a1)) * q;
        const double Eg = e * 9.2 + 0.6;
        const double metabolic = std::sqrt(W * (W + G));
        const double metabolicPower = std::pow(metabolic, 2.0 / 3.0);
        const double En = metabolicPower * ((1 + m.FeedEfficiencyCorrection[s]) * M) + Eg * G;
        const double intake = En / E;
        m.FeedIntake[s][d] = intake;
        if (intake > kMaxDailyIntake) {
            m.RunFailed = kTrue;
            m.RunErrorCode = s == kMales ? 15 : 16;
            return;
        }
        const double Fp = featherFraction(m, s, d - 1) * W;
        const double Fn = (W + G) * featherFraction(m, s, d);
        double Fg = Fn - Fp;
        pf[d] = (pf[kAnchorDay] - pf[0]) * d / 70 + pf[0];
        Pp = pf[d - 1] * W;
        const double Pn = (W + G) * pf[d];
        Pg = Pn - Pp;
        if (d > 70) {
            Fg = lateFeatherGain(d, Pg);
        }

        const double avail = m.AminoAcidAvailability;
        const double Pa = Pg / avail;
        const double Fa = Fg * 0.85 / avail;
        const double Ma = metabolicPower * 0.019805 / avail;
        if (Q < 0) {
            Q = 0;
        }
        const double demandFactor = 0.04 + 1 + Q * 0.5;
        ratios[0] = 1000;
        double lowest = 1.5;
        for (int a = 1; a <= 12; ++a) {
            double supply = m.CurrentDiet[a + 2] * 10 * intake;
            if (supply == 0) {
                supply = 200;  // an amino acid left out of the diet is never the limiting one
            }
            const double need = demandFactor * (Fa * coeff[2][a] + Pa * coeff[1][a] + Ma * coeff[3][a]);
            ratios[a] = supply / need;
            if (ratios[a] < ratios[0]) {
                ratios[0] = ratios[a];
            }
            if (lowest > ratios[a]) {
                lowest = ratios[a];
                m.LimitingAmino = static_cast<Int16>(a);
            }
        }

        const double nudge = (lowest - 1) * 0.14;
        if (nudge != 1.0) {
            repeat = repeat + 1;
        }
        // The counter belongs to the run (see RunSimulation), so the limit below is reached once per run.
        iterationCounter = static_cast<Int16>(iterationCounter + 1);
        G = G + nudge;
        if (G < 0.1) {
            G = 0.1;
        }
        if (d < 3) {
            repeat = 0;
        }
        if (iterationCounter > 10) {
            repeat = 0;
        }
        if (repeat <= 0) {
            break;
        }
    }

    recordLimits(m, s, d, diet, ratios, Px);
    m.BodyWeight[s][d] = G + W;
    pf[d] = (Pg + Pp) / m.BodyWeight[s][d];
    m.LimitingAminoRatio = ratios[m.LimitingAmino];
    GrowParts(m, static_cast<Int16>(s), day, Pp, Pg, cost.a0, e);
}

}  // namespace ruvezuv
