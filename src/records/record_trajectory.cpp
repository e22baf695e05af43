#include "records/record_trajectory.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "model/simulation.h"

namespace ruvezuv {
namespace {

class SilentSink : public MessageSink {
public:
    void showMessage(const std::string&) override {}
};

double interpolated(const Arr<double, kDays>& daily, int lastDay, double age) {
    if (age <= 0)
        return daily[0];
    if (age >= lastDay)
        return daily[static_cast<std::size_t>(lastDay)];
    const auto day = static_cast<std::size_t>(std::floor(age));
    const double within = age - static_cast<double>(day);
    return daily[day] + (daily[day + 1] - daily[day]) * within;
}

}  // namespace

double Trajectory::weightAt(Sex sex, double age) const {
    return interpolated(weightKg[static_cast<std::size_t>(sex)], lastDay, age);
}

double Trajectory::feedAt(Sex sex, double age) const {
    return interpolated(feedKg[static_cast<std::size_t>(sex)], lastDay, age);
}

std::optional<Trajectory> GrowTrajectory(const ModelState& prepared, const CurveFactors& factors, int lastDay,
                                         const RecordModel& model) {
    // The state is large; one heap copy per run keeps the stack small for threads.
    auto m = std::make_unique<ModelState>(prepared);
    m->RunSex = kMixed;
    m->ResultSex = kMixed;
    m->TargetKind = 3;
    m->TargetValue = lastDay;
    m->RunFailed = kFalse;
    RunEnd end = RunEnd::Stopped;
    if (model.response) {
        ResponseChoice choice = *model.response;
        ApplyCurveFactors(choice.settings, factors);
        end = RunResponseSimulation(*m, choice);
    } else {
        ApplyCurveFactors(*m, factors);
        SilentSink sink;
        end = RunSimulation(*m, sink);
    }
    if (end != RunEnd::Reached)
        return std::nullopt;
    Trajectory t;
    t.lastDay = lastDay;
    for (std::size_t sex = 1; sex <= 2; ++sex) {
        double feed = 0;
        for (std::size_t d = 0; d <= static_cast<std::size_t>(lastDay); ++d) {
            if (d > 0)
                feed += m->FeedIntake[sex][d];
            t.weightKg[sex][d] = m->BodyWeight[sex][d] / 1000;
            t.feedKg[sex][d] = feed;
        }
    }
    for (std::size_t d = 0; d <= static_cast<std::size_t>(lastDay); ++d) {
        t.weightKg[0][d] = (t.weightKg[1][d] + t.weightKg[2][d]) * 0.5;
        t.feedKg[0][d] = (t.feedKg[1][d] + t.feedKg[2][d]) * 0.5;
        if (!std::isfinite(t.weightKg[0][d]) || !std::isfinite(t.feedKg[0][d]))
            return std::nullopt;
    }
    return t;
}

RecordModel ModelForRecord(const RecordModel& model, const FlockRecord& record) {
    if (!model.response)
        return model;
    RecordModel own = model;
    Arr<double, 16> sum{};
    Arr<int, 16> count{};
    for (const Weighing& w : record.weighings)
        if (w.houseTempC) {
            // Days 1..7 are week 1, as the runs count weeks; at most week 15.
            const int week = std::clamp((static_cast<int>(std::ceil(w.ageDays)) + 6) / 7, 1, 15);
            sum[static_cast<std::size_t>(week)] += *w.houseTempC;
            ++count[static_cast<std::size_t>(week)];
        }
    for (std::size_t week = 1; week <= 15; ++week)
        if (count[week] > 0)
            own.response->houseTemperature[week] = sum[week] / count[week];
    return own;
}

}  // namespace ruvezuv
