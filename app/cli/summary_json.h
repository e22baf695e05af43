#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "calc/calculate_run.h"

namespace ruvezuv::cli {

// The "summary" object of calc --json (and of every batch line): the run's figures as numbers.
nlohmann::json SummaryJson(const RunSummary& s);

// What the command line says of a run that did not complete; empty for a completed one.
std::string OutcomeNote(const CalcResult& run);

// The "limiting" array: per diet what limited growth on most of its days.
nlohmann::json LimitingJson(const RunSummary& s);

}  // namespace ruvezuv::cli
