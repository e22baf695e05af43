#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_registry.h"

namespace ruvezuv::cli {

struct RecordsCalibration {
    std::string data;
    std::string location;
    std::vector<std::string> records;  // record files (CSV)
    bool save = false;
    bool json = false;
    std::string model;  // "classic" or "response" in place of the Location's growth model; empty: its own
};

// calibrate --records: the Location's growth curves and feed correction fitted to the weighings of
// every record; with --save the records are kept in the data folder's records/LOCATION/ and the
// Location is saved with the fitted curves.
int RunCalibrateToRecords(const RecordsCalibration& o, Io& io);

struct RecordsForecast {
    std::string data;
    std::string location;
    std::string record;
    double targetKg = 0;
    std::optional<double> slaughterAge;
    bool json = false;
};

// calc --records FILE --forecast: a flock in progress fitted to its weighings so far, with the age at
// the target weight and the weight at a slaughter age, each with its band.
int RunForecastFromRecord(const RecordsForecast& o, Io& io);

}  // namespace ruvezuv::cli
