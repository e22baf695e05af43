#pragma once
#include <optional>
#include <string>

#include "trial/trial_context.h"

namespace ruvezuv {

// The trial's figures, checked as the flock figures are: numbers only, a final weight above the day-0
// weight of the flock and at most 10 kg, a feed:gain from 0.8 to 4, an age above 0 and below 69.5 days.
// An empty box, or one holding 0, is left to the window's own "... is missing" messages. The message
// names the box; nullopt when the figures can be used.
std::optional<std::string> CheckTrialTargets(TrialContext& ctx);

// The inclusion rates of the chosen ingredient rows in the diets of the programme: empty (not in that
// diet) or a number from 0 to 100 %. The message names the ingredient and the diet.
std::optional<std::string> CheckTrialInclusions(TrialContext& ctx);

// One inclusion rate, as the trial and the enzyme set-up take them.
std::optional<std::string> InclusionRateProblem(const std::string& text, const std::string& ingredient,
                                                int diet);

}  // namespace ruvezuv
