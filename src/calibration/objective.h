#pragma once
#include <functional>

#include "calibration/calibration_state.h"
#include "calibration/objective_function.h"
#include "model/messages.h"
#include "model/model_state.h"

namespace ruvezuv {

// Scores cal.CalibrationParams for the sex being fitted (RunSex 1 or 2) by a 70-day run: the weight
// and feed:gain misfits at the flock age and the day-by-day distance from the reference curve. Keeps
// the best point met in BestGrowthCurve[RunSex] and BestObjective. Does not count itself.
void EvaluateObjective(ModelState& m, CalibrationState& cal, MessageSink& messages);

// The growth-model objective as the minimiser sees it. Every evaluation adds to TotalEvaluations and
// is reported to the progress hook, if any.
class ModelObjective : public ObjectiveFunction {
public:
    ModelObjective(ModelState& m, MessageSink& messages,
                   std::function<void(const CalibrationState&)> progress = {})
        : m_(m), messages_(messages), progress_(std::move(progress)) {}

    void evaluate(CalibrationState& cal) override;
    bool runFailed() const override { return m_.RunFailed == kTrue; }
    void clearRunFailed() override { m_.RunFailed = kFalse; }
    void showMessage(const std::string& text) override { messages_.showMessage(text); }

private:
    ModelState& m_;
    MessageSink& messages_;
    std::function<void(const CalibrationState&)> progress_;
};

}  // namespace ruvezuv
