/*
 * Replays scripted stage changes and evaluation counts into a TerminalProgress and compares the
 * exact bytes it writes to a string stream. The object keeps a current stage text and a running
 * count, and rewrites its line only when the visible text changes. A stage that ends the command,
 * a call to finish or the destructor clears the line, and no second clearing follows. With the
 * constructor's flag set to false nothing is written at all.
 */
#include "cli/terminal_progress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace ruvezuv::cli {
namespace {

using Event = std::variant<ProgressStage, long>;  // a stage change or a count

// Events go in one by one because the order matters: the same count gives a different text, or
// none, depending on the stage before it.
void replay(Progress& progress, const std::vector<Event>& events) {
    for (const Event& e : events) {
        if (const auto* stage = std::get_if<ProgressStage>(&e))
            progress.stageChanged(*stage);
        else
            progress.evaluationsSoFar(std::get<long>(e));
    }
}

// "\r" + text + clear-to-end: one rewrite of the line.
std::string line(const std::string& text) {
    return "\r" + text + "\x1b[K";
}
// A rewrite with no text: back to the first column, then erase to the end of the line.
const std::string kCleared = "\r\x1b[K";

TEST(TerminalProgress, EachCommandsStagesRewriteOneLineThatIsClearedAtTheEnd) {
    using S = ProgressStage;
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::string written;
    };
    // The calibration case shows the rules. The count 0 writes nothing, and the cycling stage
    // keeps the males or females text before it. Moving to females carries the count over as "2
    // evaluations". The final adjustment and closing stages show no count, so the 3 that arrives
    // during closing changes nothing.
    const Case cases[] = {
        {"calibration",
         {S::CalibrationAccepted, 0L, S::CalibrationReferenceCurve, S::CalibrationMales, 1L,
          S::CalibrationCycling, 2L, S::CalibrationFemales, 3L, S::CalibrationCycling,
          S::CalibrationFinalAdjustment, S::CalibrationClosing, 3L, S::CalibrationDone},
         line("Calibrating") + line("Calibrating, reference curve") + line("Calibrating males") +
             line("Calibrating males: 1 evaluation") + line("Calibrating males: 2 evaluations") +
             line("Calibrating females: 2 evaluations") + line("Calibrating females: 3 evaluations") +
             line("Calibrating both sexes, final adjustment") + line("Calibration, closing calculation") +
             kCleared},
        {"analysis",
         {S::AnalysisStarted, S::AnalysisOutcomeCleared, S::AnalysisMinimising, 0L, 5L, 9L,
          S::AnalysisShowingFit, 12L, S::AnalysisDone},
         line("Run Analysis") + line("Run Analysis: 5 evaluations") + line("Run Analysis: 9 evaluations") +
             line("Run Analysis: 12 evaluations") + kCleared},
        {"refused analysis",
         {S::AnalysisStarted, S::AnalysisOutcomeCleared, S::AnalysisRefused},
         line("Run Analysis") + kCleared},
        {"grid search",
         {S::GridSearching, 0L, 1L, 441L, S::GridAminoAcids, 442L, S::GridSearchDone},
         line("Grid Search") + line("Grid Search: 1 run") + line("Grid Search: 441 runs") +
             line("Grid Search, amino acids: 441 runs") + line("Grid Search, amino acids: 442 runs") +
             kCleared},
    };
    for (const Case& c : cases) {
        std::ostringstream terminal;
        {
            // The inner scope ends the object before the text is compared, so a second clearing by
            // the destructor would show up as a mismatch.
            TerminalProgress progress(terminal, true);
            replay(progress, c.events);
        }
        EXPECT_EQ(terminal.str(), c.written) << c.name;

        std::ostringstream piped;
        {
            TerminalProgress progress(piped, false);
            replay(progress, c.events);
        }
        EXPECT_EQ(piped.str(), "") << c.name;
    }
}

TEST(TerminalProgress, ACommandThatEndsWithoutItsLastStageStillLeavesACleanLine) {
    // A calibration refused after its inputs were accepted reports no closing stage.
    std::ostringstream err;
    {
        TerminalProgress progress(err, true);
        progress.stageChanged(ProgressStage::CalibrationAccepted);
        // The line has to be cleared before the error is printed, or the message would begin
        // behind the progress text.
        progress.finish();
        err << "Set the Amino Acid Digest Value\n";
        progress.finish();  // nothing more to clear
    }
    EXPECT_EQ(err.str(), line("Calibrating") + kCleared + "Set the Amino Acid Digest Value\n");

    std::ostringstream dropped;
    {
        // No finish here: leaving the scope is what clears the line, as when a command returns
        // early.
        TerminalProgress progress(dropped, true);
        progress.stageChanged(ProgressStage::GridSearching);
        progress.evaluationsSoFar(7);
    }
    EXPECT_EQ(dropped.str(), line("Grid Search") + line("Grid Search: 7 runs") + kCleared);
}

TEST(TerminalProgress, CountsBeforeAnyStageShowNothing) {
    std::ostringstream err;
    TerminalProgress progress(err, true);
    // A count has no label of its own, so without a stage there is no text to show, and finish
    // then has nothing to clear.
    progress.evaluationsSoFar(3);
    progress.finish();
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace ruvezuv::cli
