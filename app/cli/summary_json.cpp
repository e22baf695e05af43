#include "cli/summary_json.h"

namespace ruvezuv::cli {

nlohmann::json SummaryJson(const RunSummary& s) {
    return {
        {"FeedToGain", s.feedToGain},       {"FinalAge", s.finalAge},
        {"FinalDay", s.finalDay},           {"FinalWeightKg", s.finalWeightKg},
        {"FeedCostPerBird", s.costPerBird}, {"SexFeedToGain", {s.sexes[1].feedToGain, s.sexes[2].feedToGain}},
        {"RunFailed", s.runFailed},         {"RunErrorCode", s.runErrorCode},
    };
}

nlohmann::json LimitingJson(const RunSummary& s) {
    nlohmann::json diets = nlohmann::json::array();
    for (const DietLimit& d : s.limiting) {
        diets.push_back({{"diet", d.diet},
                         {"days", d.days},
                         {"limitedBy", LimitName(d.limitedBy)},
                         {"aminoAcid", AminoAcidName(d.aminoAcid)},
                         {"meanRatio", d.meanRatio}});
    }
    return diets;
}

}  // namespace ruvezuv::cli
