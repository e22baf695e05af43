#include "presentation/limiting_words.h"

#include <cstdio>

#include "presentation/nutrient_words.h"

namespace ruvezuv {
namespace {

std::string twoDecimals(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::string kindWords(Limit limit) {
    switch (limit) {
        case Limit::Protein:
            return "crude protein";
        case Limit::Potential:
            return "the breed's potential";
        case Limit::IntakeCapacity:
            return "intake capacity";
        case Limit::Heat:
            return "heat";
        default:
            return "energy";
    }
}

}  // namespace

// What the model responds to, for a limit an amino acid below its requirement would otherwise be named.
constexpr const char* kProteinToEnergy = "crude protein relative to energy";

std::string DietLimitWords(const DietLimit& limit, GrowthResponse response) {
    if (limit.days == 0 || limit.limitedBy == Limit::None)
        return {};
    const std::string amino = AminoAcidWord(limit.aminoAcid);
    if (limit.limitedBy == Limit::AminoAcid && response == GrowthResponse::ProteinToEnergy)
        return std::string(kProteinToEnergy) + " (lowest amino acid " + amino + ", " +
               twoDecimals(limit.meanRatio) + " of its requirement; more of it alone barely changes growth)";
    if (limit.limitedBy == Limit::AminoAcid)
        return amino + " short: " + twoDecimals(limit.meanRatio) + " of its requirement";
    return kindWords(limit.limitedBy) + " (lowest amino acid " + amino + ", " + twoDecimals(limit.meanRatio) +
           ")";
}

std::string LimitingLine(const std::vector<DietLimit>& diets, const FlockLimit& flock,
                         GrowthResponse response) {
    if (flock.ofDays == 0)
        return {};
    std::string line = "Limiting nutrient: ";
    bool first = true;
    for (const DietLimit& d : diets) {
        const std::string words = DietLimitWords(d, response);
        if (words.empty())
            continue;
        line += (first ? "" : "; ") + ("Diet " + std::to_string(d.diet) + " " + words);
        first = false;
    }
    line += ". What limited the flock most: ";
    if (flock.limit == Limit::AminoAcid && response == GrowthResponse::ProteinToEnergy)
        line += std::string(kProteinToEnergy) + ", which this model grows on (lowest amino acid " +
                AminoAcidWord(flock.aminoAcid) + ", short on " + std::to_string(flock.days) + " of " +
                std::to_string(flock.ofDays) + " bird-days at " + twoDecimals(flock.meanRatio) +
                " of its requirement; more of it alone barely changes growth).";
    else if (flock.limit == Limit::AminoAcid)
        line += AminoAcidWord(flock.aminoAcid) + " (short on " + std::to_string(flock.days) + " of " +
                std::to_string(flock.ofDays) + " bird-days, " + twoDecimals(flock.meanRatio) +
                " of its requirement on those days).";
    else
        line += kindWords(flock.limit) + " (on " + std::to_string(flock.days) + " of " +
                std::to_string(flock.ofDays) + " bird-days: no amino acid was short on those days).";
    return line;
}

std::string SpanWords(const LimitSpan& span) {
    if (span.limit == Limit::AminoAcid)
        return AminoAcidWord(span.aminoAcid);
    return kindWords(span.limit);
}

}  // namespace ruvezuv
