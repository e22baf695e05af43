#pragma once
#include <string>

#include "calibration/calibration_state.h"

namespace ruvezuv {

// What the quasi-Newton minimiser needs of the function it minimises. The calibration hands it the
// growth-model objective; tests hand it plain functions of the five parameters.
class ObjectiveFunction {
public:
    virtual ~ObjectiveFunction() = default;
    // Scores cal.CalibrationParams into cal.Objective. Does not count itself.
    virtual void evaluate(CalibrationState& cal) = 0;
    // The failure flag of the last evaluation (the model's RunFailed), read and cleared by the line search.
    virtual bool runFailed() const = 0;
    virtual void clearRunFailed() = 0;
    // An OK message box.
    virtual void showMessage(const std::string& text) = 0;
};

}  // namespace ruvezuv
