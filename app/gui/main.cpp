// The desktop program: `ruvezuv [DATA_FOLDER]`, or `ruvezuv --report FILE.pdf --data DIR --location NAME`.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>
#include <iostream>

#include "platform/program_files.h"
#include "report_command.h"
#include "ruvezuv_version.h"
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
    QApplication::setDesktopFileName("org.ruvezuv.growth");
    QApplication::setApplicationVersion(QString::fromLatin1(ruvezuv::kVersion));
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setWindowIcon(ruvezuv::ui::programIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription("Broiler growth on the diets you feed: Locations, calibration, trials.");
    parser.addHelpOption();
    parser.addVersionOption();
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

    // The shipped files beside the executable: an install's share/ruvezuv-growth/data, or the source
    // tree's data/ in a build tree. An installed program starts on the user's own copy of the demo.
    const ruvezuv::ProgramFiles shipped = ruvezuv::findProgramFiles();
    const QString programFolder = QString::fromStdString(shipped.dataFolder);
    const QString shippedDemo = QDir(programFolder).filePath("demo");

    if (parser.isSet(report))
        return runReport(
            {parser.value(report), parser.value(data), parser.value(location), parser.value(paper)},
            ruvezuv::ui::AppPaths{programFolder, shippedDemo});

    QSettings settings;
    QString dataFolder;
    if (!parser.positionalArguments().isEmpty())
        dataFolder = QFileInfo(parser.positionalArguments().front()).absoluteFilePath();
    else if (const QString last = settings.value("dataFolder").toString();
             !last.isEmpty() && QDir(last).exists())
        dataFolder = last;
    else if (shipped.installed) {
        std::string error;
        dataFolder = QString::fromStdString(ruvezuv::userDemoFolder(shippedDemo.toStdString(), &error));
        if (dataFolder.isEmpty())
            std::cerr << "ruvezuv: the demo data could not be copied to your data folder (" << error
                      << "); starting on the shipped copy, where calibrations cannot be saved\n";
    }
    if (dataFolder.isEmpty())
        dataFolder = shippedDemo;

    ruvezuv::ui::SessionOptions options;
    options.dataFolder = ruvezuv::ui::asFolder(dataFolder);
    options.programFolder = ruvezuv::ui::asFolder(programFolder);
    options.settings = ruvezuv::ui::defaultSettings();
    options.rememberWindows = true;
    // The guide: in the program folder of an install, in docs/ beside data/ of a source tree.
    for (const QString& guide :
         {QDir(programFolder).filePath("guide.md"), QDir(programFolder).filePath("../docs/guide.md")})
        if (options.guidePath.empty() && QFileInfo::exists(guide))
            options.guidePath = QDir::cleanPath(guide).toStdString();
#if RUVEZUV_HAVE_MDB
    options.databases = std::make_unique<ruvezuv::MdbDatabaseProvider>();
#endif
    ruvezuv::ui::DesktopSession session(std::move(options));
    session.start();
    const int status = QApplication::exec();
    // The folder of the last Location chosen, not one that "ReRead Diet Input" moved to, and only one
    // that exists: a mistyped folder on the command line must not become the next start's folder.
    if (const QString used = QString::fromStdString(session.rememberedDataFolder()); QDir(used).exists())
        settings.setValue("dataFolder", used);
    return status;
}
