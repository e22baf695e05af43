#include "presentation/term_help.h"

namespace ruvezuv {

TermText ExplainTerm(Term term) {
    switch (term) {
        case Term::FlockWeight:
            return {
                "The average live weight the flock is grown to: the run stops on the day the flock "
                "reaches it. In the weight unit chosen under \"Units and breeds\".",
                "main-window"};
        case Term::FeedConversion:
            return {
                "Feed conversion (QVL): feed eaten per unit of live weight gained, the same figure in "
                "every weight unit. Lower is better. \"QVL Male\" and \"QVL Females\" in the history "
                "are the figures of each sex.",
                "terms"};
        case Term::FlockAge:
            return {"Average flock age in days on which the flock reaches the flock weight.", "main-window"};
        case Term::CostPerBird:
            return {
                "Feed cost per bird of the last run: the feed eaten of each diet times its cost, in the "
                "currency of the feed costs.",
                "terms"};
        case Term::Carcass:
            return {
                "Carcass weights of the last run: breast meat, then thigh and drumstick meat, per bird, in "
                "the chosen weight unit.",
                "terms"};
        case Term::DietCount:
            return {
                "How many diets the flock is fed, one after another; each diet is a column of the diet "
                "table.",
                "main-window"};
        case Term::AminoAcidBasis:
            return {
                "Total: the amino acids of the diet table are total contents; the model then divides the "
                "protein and amino-acid requirements by 0.85. Avail: they are digestible (available) "
                "contents, as breeders' digestible specifications give them.",
                "amino-acid-basis"};
        case Term::KdxDatabase:
            return {
                "A KDX database is a feed-formulation database in the desktop database format (.mdb) "
                "whose nutrients the import matches to the model's by number.",
                "import-window"};
        case Term::LimitingNutrient:
            return {
                "The limiting nutrient is the one that held growth back: the amino acid furthest short of "
                "its requirement (supply-to-requirement ratio below 1), else crude protein, else the "
                "energy of the diet, which sets how much the birds eat.",
                "limiting-nutrient"};
        case Term::Calibration:
            return {
                "Calibration fits the Location's growth curves to the flock weight, feed conversion and "
                "age typed in the flock boxes; \"Save Calibration\" keeps the fit.",
                "calibration"};
        case Term::History:
            return {
                "The last runs side by side: Current, Previous, two Earlier and the Initial run since the "
                "program started.",
                "history-window"};
    }
    return {};
}

}  // namespace ruvezuv
