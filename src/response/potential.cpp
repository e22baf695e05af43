#include "response/potential.h"

namespace ruvezuv::response {

namespace {

// Ross 308 (as-hatched objectives of the breeder): the Gompertz form of body protein of Emmans 1981 and
// Gous et al. 1999, whose strain-crosses had mature protein weights of the order of 1-1.6 kg with rates
// near 0.04-0.05 per day. The digits below are not published ones: they are fitted in this program so
// that the breeder's digestible specification grows the breed's objective weights (data/README.md).
BreedPotential ross308() {
    BreedPotential p;
    p.males = {1280.0, 0.051, 6.6};
    p.females = {1000.0, 0.052, 6.4};
    p.source = "fitted to the Ross 308 objective weights on its nutrition specification";
    return p;
}

}  // namespace

BreedPotential DefaultPotential(const std::string& breed) {
    // No published protein-growth parameters were found for the other breeds of the list; they take the
    // Ross 308 potential until a Location's calibration fits its own.
    BreedPotential p = ross308();
    if (breed != "Ross 308") {
        p.source = "no published potential for " + (breed.empty() ? std::string("this breed") : breed) +
                   "; the Ross 308 potential";
    }
    return p;
}

Potential Adjusted(const Potential& potential, const Adjustments& adjustments) {
    Potential p = potential;
    p.rate *= adjustments.rateScale;
    p.matureProtein *= adjustments.matureScale;
    return p;
}

}  // namespace ruvezuv::response
