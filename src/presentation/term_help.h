#pragma once
#include <string>

namespace ruvezuv {

// The terms the windows use, each explained in a sentence or two for a tool tip, with the section
// of the guide that says more.
enum class Term {
    FlockWeight,
    FeedConversion,  // "QVL"
    FlockAge,
    CostPerBird,
    Carcass,
    DietCount,
    AminoAcidBasis,
    KdxDatabase,
    LimitingNutrient,
    Calibration,
    History,
};

struct TermText {
    std::string explanation;
    std::string guideAnchor;  // a heading anchor of the guide, "terms" when none is closer
};

TermText ExplainTerm(Term term);

}  // namespace ruvezuv
