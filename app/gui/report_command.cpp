#include "report_command.h"
#include "location/output_target.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <iostream>

#include "ui/desktop_session.h"
#include "ui/run_report.h"
#if RUVEZUV_HAVE_MDB
#include "platform/mdb/mdb_database.h"
#endif

bool asksForReport(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--report") == 0 || std::strncmp(argv[i], "--report=", 9) == 0)
            return true;
    return false;
}

namespace {

int fail(const QString& text) {
    std::cerr << text.toStdString() << "\n";
    return 1;
}

}  // namespace

int runReport(const ReportRequest& request, const ruvezuv::ui::AppPaths& paths) {
    using namespace ruvezuv;
    if (request.dataFolder.isEmpty() || request.location.isEmpty())
        return fail(QStringLiteral("--report needs --data DIR and --location NAME"));
    if (!QFileInfo(request.dataFolder).isDir())
        return fail(QStringLiteral("No data folder %1").arg(request.dataFolder));
    if (const std::optional<std::string> problem = OutputTargetProblem(
            request.pdf.toStdString(), ui::asFolder(QFileInfo(request.dataFolder).absoluteFilePath())))
        return fail(QString::fromStdString(*problem));
    QPageSize page = ui::DefaultReportPageSize();
    if (request.paper.compare("A4", Qt::CaseInsensitive) == 0)
        page = QPageSize(QPageSize::A4);
    else if (request.paper.compare("Letter", Qt::CaseInsensitive) == 0)
        page = QPageSize(QPageSize::Letter);
    else if (!request.paper.isEmpty())
        return fail(QStringLiteral("Paper %1: A4 or Letter").arg(request.paper));

    ui::SessionOptions options;
    options.dataFolder = ui::asFolder(QFileInfo(request.dataFolder).absoluteFilePath());
    options.programFolder = ui::asFolder(paths.programFolder);
    options.settings = ui::defaultSettings();
#if RUVEZUV_HAVE_MDB
    options.databases = std::make_unique<MdbDatabaseProvider>();
#endif
    ui::DesktopSession session(std::move(options));
    session.dialogs().setUnattended(true);
    session.start();
    const auto tellMessages = [&] {
        for (const std::string& text : session.dialogs().collectedMessages())
            std::cerr << text << "\n";
    };
    std::string error;
    if (!session.chooseLocation(request.location.toStdString(), &error)) {
        tellMessages();
        return fail(QString::fromStdString(error));
    }
    session.calculate();
    tellMessages();
    if (session.currentRun().empty() || session.model().RunFailed != 0)
        return fail(QStringLiteral("The run of %1 gave no results: no report written").arg(request.location));
    // A run that ended before its target has no final weight, age or carcass to report.
    if (session.lastCalculation() != CalcOutcome::Completed)
        return fail(QStringLiteral("The run of %1 did not complete (%2): no report written")
                        .arg(request.location,
                             session.lastCalculation() == CalcOutcome::OutOfDays
                                 ? QStringLiteral("the target weight was not reached by the last day")
                                 : QStringLiteral("it stopped before the target weight")));
    QString why;
    if (!ui::WriteReportPdf(session, request.pdf, page, &why))
        return fail(why);
    std::cerr << "Wrote the run report of " << request.location.toStdString() << " ("
              << page.name().toStdString() << ") to " << request.pdf.toStdString() << "\n";
    return 0;
}
