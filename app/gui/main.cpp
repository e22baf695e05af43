// The desktop program: `ruvezuv [DATA_FOLDER]`, or `ruvezuv --report FILE.pdf --data DIR --location NAME`.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>

#include "report_command.h"
#include "ui/app_paths.h"
#include "ui/desktop_session.h"
#include "ui/program_icon.h"
#if RUVEZUV_HAVE_MDB
#include "platform/mdb/mdb_database.h"
#endif

int main(int argc, char** argv) {
    // A report needs no display: it is drawn off screen, also where no display exists.
    if (asksForReport(argc, argv))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName("ruvezuv-growth");
    QApplication::setApplicationName("ruvezuv-growth");
    QApplication::setApplicationDisplayName("Ruvezuv Growth");
    QApplication::setDesktopFileName("ruvezuv-growth");
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setWindowIcon(ruvezuv::ui::programIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription("Broiler growth on the diets you feed: Locations, calibration, trials.");
    parser.addHelpOption();
    parser.addPositionalArgument("DATA_FOLDER",
                                 "Folder of the Location files (default: the last one used, "
                                 "else the bundled demo data).");
    const QCommandLineOption report("report", "Calculate a Location and write its run report to FILE.pdf.",
                                    "FILE.pdf");
    const QCommandLineOption data("data", "Data folder of the Location (with --report).", "DIR");
    const QCommandLineOption location("location", "Location to report (with --report).", "NAME");
    const QCommandLineOption paper("paper", "Paper of the report: A4 or Letter (default: the locale's).",
                                   "SIZE");
    parser.addOptions({report, data, location, paper});
    parser.process(app);

    const ruvezuv::ui::AppPaths paths = ruvezuv::ui::findAppPaths(
        {RUVEZUV_SOURCE_DATA_DIR, RUVEZUV_INSTALLED_DATA_DIR,
         QDir(QCoreApplication::applicationDirPath()).filePath("../share/ruvezuv-growth/data")});

    if (parser.isSet(report))
        return runReport(
            {parser.value(report), parser.value(data), parser.value(location), parser.value(paper)}, paths);

    QSettings settings;
    QString dataFolder;
    if (!parser.positionalArguments().isEmpty())
        dataFolder = QFileInfo(parser.positionalArguments().front()).absoluteFilePath();
    else if (const QString last = settings.value("dataFolder").toString();
             !last.isEmpty() && QDir(last).exists())
        dataFolder = last;
    else
        dataFolder = ruvezuv::ui::writableDemoFolder(paths.demoFolder);

    ruvezuv::ui::SessionOptions options;
    options.dataFolder = ruvezuv::ui::asFolder(dataFolder);
    options.programFolder = ruvezuv::ui::asFolder(paths.programFolder);
    options.settings = ruvezuv::ui::defaultSettings();
    options.rememberWindows = true;
    for (const QString& guide :
         {QDir(paths.programFolder).filePath("guide.md"), QStringLiteral(RUVEZUV_SOURCE_GUIDE)})
        if (options.guidePath.empty() && QFileInfo::exists(guide))
            options.guidePath = guide.toStdString();
#if RUVEZUV_HAVE_MDB
    options.databases = std::make_unique<ruvezuv::MdbDatabaseProvider>();
#endif
    ruvezuv::ui::DesktopSession session(std::move(options));
    session.start();
    const int status = QApplication::exec();
    // The folder of the last Location chosen, not one that "ReRead Diet Input" moved to.
    settings.setValue("dataFolder", QString::fromStdString(session.rememberedDataFolder()));
    return status;
}
