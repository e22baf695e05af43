#pragma once
#include <ostream>
#include <string>

#include "progress/progress.h"

namespace ruvezuv::cli {

// A long command's progress as one line on a terminal, written over in place at every change and
// cleared when the command is through, so that what the command prints afterwards starts on a clean
// line. Writes nothing at all unless the stream is a terminal: piped or redirected output, and so
// --json, stay as they are.
class TerminalProgress final : public Progress {
public:
    TerminalProgress(std::ostream& err, bool isTerminal) : err_(err), isTerminal_(isTerminal) {}
    ~TerminalProgress() override { finish(); }
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void stageChanged(ProgressStage stage) override;
    void evaluationsSoFar(long count) override;
    // A batch's runs: "Batch: 120 of 10000 runs".
    void runsDone(long done, long total);
    // Clears the line, if one is shown.
    void finish();

private:
    void show();

    std::ostream& err_;
    bool isTerminal_;
    std::string label_;
    const char* countWord_ = nullptr;  // "evaluation" or "run" while the stage counts
    long count_ = 0;
    std::string shown_;
};

}  // namespace ruvezuv::cli
