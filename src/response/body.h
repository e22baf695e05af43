#pragma once
#include "response/coefficients.h"

namespace ruvezuv::response {

// The chemical body of one bird. Protein is the feather-free body protein.
struct Body {
    double protein = 0;         // g
    double featherProtein = 0;  // g
    double lipid = 0;           // g
};

// The body of a day-old bird with the given protein: feathers and lipid as desired for it.
Body InitialBody(double protein, const Coefficients& c);
double Water(double protein, const Coefficients& c);
double Ash(double protein, const Coefficients& c);
double DesiredLipid(double protein, const Coefficients& c);
double FeatherProtein(double protein, const Coefficients& c);
// Feather protein grown per g of body protein grown, at this body protein.
double FeatherPerBodyProtein(double protein, const Coefficients& c);
// Live weight: protein, lipid, water, ash, feathers and gut contents (g).
double LiveWeight(const Body& body, const Coefficients& c);
double BreastMeat(double protein, const Coefficients& c);
double LegMeat(double protein, const Coefficients& c);

}  // namespace ruvezuv::response
