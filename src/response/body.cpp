#include "response/body.h"

#include <cmath>

namespace ruvezuv::response {

Body InitialBody(double protein, const Coefficients& c) {
    return Body{protein, FeatherProtein(protein, c), DesiredLipid(protein, c)};
}

double Water(double protein, const Coefficients& c) {
    return c.waterScale * std::pow(protein, c.waterExponent);
}

double Ash(double protein, const Coefficients& c) {
    return c.ashRatio * protein;
}

double DesiredLipid(double protein, const Coefficients& c) {
    return c.lipidScale * std::pow(protein, c.lipidExponent);
}

double FeatherProtein(double protein, const Coefficients& c) {
    return c.featherScale * std::pow(protein, c.featherExponent);
}

double FeatherPerBodyProtein(double protein, const Coefficients& c) {
    return c.featherExponent * FeatherProtein(protein, c) / protein;
}

double LiveWeight(const Body& body, const Coefficients& c) {
    const double empty = body.protein + body.lipid + Water(body.protein, c) + Ash(body.protein, c) +
                         body.featherProtein / c.featherProteinShare;
    return empty * (1 + c.gutFillShare);
}

double BreastMeat(double protein, const Coefficients& c) {
    return c.breastScale * std::pow(protein, c.breastExponent);
}

double LegMeat(double protein, const Coefficients& c) {
    return c.legScale * std::pow(protein, c.legExponent);
}

}  // namespace ruvezuv::response
