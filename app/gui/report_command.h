#pragma once
#include <QString>

#include "ui/app_paths.h"

// `ruvezuv --report FILE.pdf --data DIR --location NAME [--paper A4|Letter]`: opens the Location
// without a display, calculates it and writes the run report. Messages go to standard error; the
// exit code is 0 when the report was written, 1 otherwise.
struct ReportRequest {
    QString pdf;
    QString dataFolder;
    QString location;
    QString paper;  // "A4", "Letter" or empty for the locale's
};

int runReport(const ReportRequest& request, const ruvezuv::ui::AppPaths& paths);

// True when the arguments ask for a report: the program must then start without a display.
bool asksForReport(int argc, char** argv);
