#include "model/part_tables.h"

#include <cmath>

namespace ruvezuv {
namespace {

struct PartCurveRow {
    const char* name;
    double male[3];    // A (g), b, k
    double female[3];  // A (g), b, k
};

// Gompertz curves of the whole body (part 1) and the 27 body parts, as measured.
constexpr PartCurveRow kPartCurves[28] = {
    {"body_weight", {7962.0157, 4.7774, 0.03638}, {6419.0497, 4.0908, 0.0356}},
    {"blood", {185.300937, 4.494551, 0.049318}, {136.292384, 4.197551, 0.048383}},
    {"feathers", {256.652433, 5.930524, 0.057039}, {232.837959, 5.718697, 0.057709}},
    {"head", {91.170143, 4.100721, 0.051798}, {60.058599, 3.681329, 0.062364}},
    {"shanks", {202.451289, 4.399628, 0.047653}, {105.553602, 3.866955, 0.060793}},
    {"heart", {21.458466, 3.664393, 0.043465}, {12.450963, 19.81287, 0.118009}},
    {"bursa", {5.050515, 4480.861272, 0.322496}, {3.019763, 9510.059186, 2.760425}},
    {"gizzard", {40.193036, 3.161954, 0.058686}, {36.615687, 3.389018, 0.056356}},
    {"liver", {60.037146, 3.942449, 0.053677}, {62.475045, 3.974504, 0.048994}},
    {"lung", {41.022019, 5.120036, 0.037572}, {20.083821, 4.391348, 0.048335}},
    {"spleen", {12.924485, 4.663537, 0.024587}, {5.051012, 3.812481, 0.034745}},
    {"Pectoral", {836.709, 14.75493, 0.0752}, {848.7613316, 11.3393207076, 0.06689407094}},
    {"Sternum", {195.111752, 4.656483, 0.041434}, {276.669386, 4.892665, 0.031896}},
    {"Drum_Meat", {447.0, 4.84675, 0.04047}, {308.605801, 4.607135, 0.042132}},
    {"Tibia", {142.062665, 4.244089, 0.038489}, {81.010306, 3.680983, 0.044437}},
    {"Thigh_Meat", {636.385041, 5.251697, 0.038188}, {411.072505, 4.771695, 0.043443}},
    {"Femur", {111.721164, 4.551406, 0.036088}, {62.151373, 3.939554, 0.042277}},
    {"Wings", {326.196721, 4.750765, 0.042351}, {242.574937, 4.477039, 0.046179}},
    {"Neck", {117.388289, 4.200041, 0.045021}, {113.592032, 4.044825, 0.039118}},
    {"Back", {461.961471, 4.43069, 0.051567}, {368.452468, 4.298033, 0.055873}},
    {"Breast_Skin", {94.374351, 4.60146, 0.037461}, {111.003645, 4.687972, 0.032041}},
    {"Drum_Skin", {83.271991, 5.133756, 0.033061}, {81.049513, 5.046864, 0.030168}},
    {"Thigh_Skin", {80.880976, 4.713295, 0.032947}, {122.637549, 5.043033, 0.028657}},
    {"Wing_Skin", {81.601953, 4.470278, 0.041834}, {97.763439, 4.813224, 0.035952}},
    {"Neck_Skin", {71.435119, 8.717007, 0.063479}, {72.809891, 4.277041, 0.044212}},
    {"Back_Skin", {122.55928, 4.659793, 0.034569}, {96.899012, 4.43613, 0.039764}},
    {"Fat_Pad", {75.416798, 8.647825, 0.065999}, {137.892483, 9.638438, 0.054239}},
    {"intestine", {167.288988, 27.262276, 0.118162}, {167.125583, 5.485094, 0.061775}},
};

constexpr int kLastBaselineDay = 98;

// A breed index outside the breed slots has no breast factor (an unchosen breed box reads -1).
double breastFactor(const ModelState& m, Int16 breed) {
    if (breed < 0 || breed >= static_cast<Int16>(m.BreedBreastFactor.size())) {
        return 0;
    }
    return m.BreedBreastFactor[breed];
}

void writePartCurves(ModelState& m) {
    for (int p = 1; p <= 28; ++p) {
        const PartCurveRow& row = kPartCurves[p - 1];
        m.PartNames[p] = row.name;
        for (int k = 1; k <= 3; ++k) {
            m.PartCurve[k][1][p] = row.male[k - 1];
            m.PartCurve[k][2][p] = row.female[k - 1];
        }
    }
}

void writeDefaultGrowthCurve(ModelState& m) {
    m.GrowthCurve[1][0] = 42.85;
    m.GrowthCurve[1][1] = 0.9057;
    m.GrowthCurve[1][2] = 5.139;
    m.GrowthCurve[1][3] = 0.0588;
    m.GrowthCurve[2][0] = 38.6;
    m.GrowthCurve[2][1] = 0.8061;
    m.GrowthCurve[2][2] = 4.6172;
    m.GrowthCurve[2][3] = 0.0635;
}

double partCurveAt(const ModelState& m, int x, int p, double day) {
    return m.PartCurve[1][x][p] * std::exp(-m.PartCurve[2][x][p] * std::exp(-m.PartCurve[3][x][p] * day));
}

}  // namespace

void BuildBaselineTables(ModelState& m) {
    for (int day = 0; day <= kLastBaselineDay; ++day) {
        for (int x = 1; x <= 2; ++x) {
            auto& share = m.PartBaselineShare[x];
            const double w1 = partCurveAt(m, x, 1, day);
            share[0][day] = 0;
            share[1][day] = w1;
            double sum = 0;
            for (int p = 2; p <= 28; ++p) {
                share[p][day] = partCurveAt(m, x, p, day) * 100 / w1;
                sum = sum + share[p][day];
            }
            share[kPartSum][day] = sum;
        }
    }
    for (int day = 0; day <= kLastBaselineDay; ++day) {
        for (int p = 2; p <= 28; ++p) {
            for (int x = 1; x <= 2; ++x) {
                auto& share = m.PartBaselineShare[x];
                share[p][day] = share[p][day] * 98 / share[kPartSum][day];
            }
        }
    }
    for (int day = 0; day <= kLastBaselineDay; ++day) {
        for (int p = 0; p <= 28; ++p) {
            for (int x = 1; x <= 2; ++x) {
                m.PartBaselineWeight[x][p][day] =
                    m.PartBaselineShare[x][p][day] * m.PartBaselineShare[x][kPartSum][day];
            }
        }
    }
}

void BuildPartTables(ModelState& m) {
    writePartCurves(m);
    const double beta = (breastFactor(m, m.FemaleBreed) + breastFactor(m, m.MaleBreed)) / 2;
    for (int x = 1; x <= 2; ++x) {
        m.PartCurve[1][x][12] = (beta + 1) * (m.PartCurve[1][x][12] * 1.7);
        m.PartCurve[1][x][14] = m.PartCurve[1][x][14] * 1.3;
        m.PartCurve[1][x][16] = m.PartCurve[1][x][16] * 1.3;
    }
    if (m.GrowthCurve[1][1] == 0) {
        writeDefaultGrowthCurve(m);
    }
    BuildBaselineTables(m);
}

}  // namespace ruvezuv
