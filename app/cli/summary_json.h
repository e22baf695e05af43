#pragma once
#include <nlohmann/json.hpp>

#include "calc/run_summary.h"

namespace ruvezuv::cli {

// The "summary" object of calc --json (and of every batch line): the run's figures as numbers.
nlohmann::json SummaryJson(const RunSummary& s);

// The "limiting" array: per diet what limited growth on most of its days.
nlohmann::json LimitingJson(const RunSummary& s);

}  // namespace ruvezuv::cli
