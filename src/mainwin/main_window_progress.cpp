#include "mainwin/main_window_progress.h"

namespace ruvezuv {

void MainWindowProgress::paint(Colour colour) {
    form_.calibrateButton.backColour = colour;
    form_.requestRepaint();
}

void MainWindowProgress::stageChanged(ProgressStage stage) {
    switch (stage) {
        case ProgressStage::CalibrationAccepted:
            paint(kCalibrateAccepted);
            break;
        case ProgressStage::CalibrationReferenceCurve:
            form_.statusText = "Calibrating: reference curve";
            break;
        case ProgressStage::CalibrationMales:
            sexFitted_ = "males";
            paint(kCalibratePreparing);
            break;
        case ProgressStage::CalibrationFemales:
            sexFitted_ = "females";
            paint(kCalibrateFemales);
            break;
        case ProgressStage::CalibrationCycling:
            paint(kCalibrateCycling);
            break;
        case ProgressStage::CalibrationFinalAdjustment:
            sexFitted_.clear();
            paint(kCalibrateFinal);
            form_.statusText = "Calibrating both sexes: final adjustment";
            break;
        case ProgressStage::CalibrationClosing:
            sexFitted_.clear();
            form_.calibrateButton.backColour = kButtonFace;
            form_.calculateButton.backColour = kPressNext;
            form_.saveCalibrationButton.backColour = kPressNext;
            form_.requestRepaint();
            break;
        case ProgressStage::CalibrationDone:
        case ProgressStage::CalibrationStopped:
            form_.statusText = std::string("Calibration ") +
                               (stage == ProgressStage::CalibrationDone ? "done" : "stopped") + ": " +
                               std::to_string(evaluations_) + " evaluations";
            break;
        default:  // the trial window's stages
            break;
    }
}

void MainWindowProgress::evaluationsSoFar(long count) {
    evaluations_ = count;
    form_.evaluations = count;
    if (!sexFitted_.empty())
        form_.statusText = "Calibrating " + sexFitted_ + ": " + std::to_string(count) + " evaluations";
}

}  // namespace ruvezuv
