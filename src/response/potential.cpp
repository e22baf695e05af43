#include "response/potential.h"

namespace ruvezuv::response {

namespace {

// Ross 308: the Gompertz form of body protein of Emmans 1981 and Gous et al. 1999 (mature protein
// weight Pm, rate B). Gous et al.'s values for their strain-crosses could not be consulted here, so these
// digits are not published ones: they are fitted in this program so that the breeder's digestible
// specification grows the breed's objective weights at 35 and 42 days (data/README.md).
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
    // Ross 308 potential (the scales of a Location's growth model file adjust it).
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
