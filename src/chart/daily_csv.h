#pragma once
#include <string>
#include <vector>

#include "model/model_state.h"

namespace ruvezuv {

// The daily results of the run the model state holds, one CSV row per day 0..FinalDay: for the flock
// (mixed runs) and each sex the run simulated, live weight, feed intake and the body parts by name in
// kilograms per bird, and for each simulated sex what limited it that day. Sexes that were not
// simulated have no columns. The README documents the columns.
std::string DailyCsv(const ModelState& m);

// The header's column names, in order (for the documentation and the tests).
std::vector<std::string> DailyCsvColumns(const ModelState& m);

// The name of body-part slot 1..29 in the CSV ("breast_meat", "thigh_meat", ..., "parts_total").
std::string PartColumnName(int part);

}  // namespace ruvezuv
