#pragma once
#include <optional>

#include "model/model_state.h"
#include "records/record_fit.h"

namespace ruvezuv {

// A run's daily live weight (kg) and cumulative feed per bird (kg) of each sex, 0 mixed, for days
// 0..lastDay.
struct Trajectory {
    int lastDay = 0;
    Arr2<double, 3, kDays> weightKg{};
    Arr2<double, 3, kDays> feedKg{};

    // Linear within a day, as a weighing between two daily steps would see the flock.
    double weightAt(Sex sex, double age) const;
    double feedAt(Sex sex, double age) const;
};

// Both sexes grown on the prepared state with the factors applied, to lastDay (1..70), on the model
// given (Classic by default); nothing when the run fails or stops before it.
std::optional<Trajectory> GrowTrajectory(const ModelState& prepared, const CurveFactors& factors, int lastDay,
                                         const RecordModel& model = {});

// The model as a record's flock lived it: its weekly mean house temperatures (where it recorded them)
// in place of the Location's. The Classic model does not respond to temperature: unchanged.
RecordModel ModelForRecord(const RecordModel& model, const FlockRecord& record);

}  // namespace ruvezuv
