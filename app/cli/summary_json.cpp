#include "cli/summary_json.h"

namespace ruvezuv::cli {

nlohmann::json WithLowerCamelAliases(nlohmann::json figures) {
    nlohmann::json aliases = nlohmann::json::object();
    for (auto it = figures.begin(); it != figures.end(); ++it) {
        const std::string& key = it.key();
        if (key.empty() || key[0] < 'A' || key[0] > 'Z')
            continue;
        std::string alias = key;
        alias[0] = static_cast<char>(alias[0] - 'A' + 'a');
        if (!figures.contains(alias))
            aliases[alias] = it.value();
    }
    figures.update(aliases);
    return figures;
}

nlohmann::json SummaryJson(const RunSummary& s) {
    return WithLowerCamelAliases({
        {"FeedToGain", s.feedToGain},
        {"FinalAge", s.finalAge},
        {"FinalDay", s.finalDay},
        {"FinalWeightKg", s.finalWeightKg},
        {"FeedCostPerBird", s.costPerBird},
        {"SexFeedToGain", {s.sexes[1].feedToGain, s.sexes[2].feedToGain}},
        {"RunFailed", s.runFailed},
        {"RunErrorCode", s.runErrorCode},
    });
}

std::string OutcomeNote(const CalcResult& run) {
    switch (run.outcome) {
        case CalcOutcome::NotLoaded:
            return "The Location has no growth curve (male day-0 weight 0): nothing was calculated.";
        case CalcOutcome::NoTarget:
        case CalcOutcome::NoSex:
        case CalcOutcome::TargetNotAboveStart:
            return "The run was refused: nothing was calculated.";
        case CalcOutcome::Stopped:
            return "The run stopped before reaching the target weight.";
        case CalcOutcome::Failed:
            return "The run failed (error code " + std::to_string(run.summary.runErrorCode) + ").";
        case CalcOutcome::OutOfDays:
            return "The target weight was not reached by day " + std::to_string(kLastRunDay) + ".";
        case CalcOutcome::Completed:
            break;
    }
    return {};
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
