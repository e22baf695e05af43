#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "qt_app.h"
#include "support/temp_dir.h"
#include "ui/app_paths.h"

namespace ruvezuv::ui {
namespace {

TEST(AppPaths, TheFirstCandidateWithADemoFolderIsTheProgramFolder) {
    test::TempDir a, b;
    std::filesystem::create_directories(b.path() / "demo");
    const QString qa = QString::fromStdString(a.path().string());
    const QString qb = QString::fromStdString(b.path().string());
    const AppPaths found = findAppPaths({qa, qb});
    EXPECT_EQ(found.programFolder, qb);
    EXPECT_EQ(found.demoFolder, qb + "/demo");
    EXPECT_EQ(findAppPaths({qa}).programFolder, qa);  // none has one: the first candidate
}

TEST(AppPaths, FoldersAreAbsoluteWithOneTrailingSlash) {
    test::TempDir dir;
    const std::string d = dir.path().string();
    EXPECT_EQ(asFolder(QString::fromStdString(d)), d + "/");
    EXPECT_EQ(asFolder(QString::fromStdString(d + "/")), d + "/");
    EXPECT_EQ(asFolder(QString::fromStdString(d + "/sub/..")), d + "/");
}

TEST(AppPaths, TheTraceFileFollowsXdgStateHomeAndItsFolderIsMade) {
    test::TempDir home, state;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldState = qgetenv("XDG_STATE_HOME");
    qputenv("HOME", home.path().string().c_str());
    qputenv("XDG_STATE_HOME", state.path().string().c_str());
    const Settings withState = defaultSettings();
    qunsetenv("XDG_STATE_HOME");
    const Settings without = defaultSettings();
    qputenv("HOME", oldHome);
    if (!oldState.isNull())
        qputenv("XDG_STATE_HOME", oldState);
    EXPECT_EQ(withState.gridSearchTracePath, state.path().string() + "/ruvezuv-growth/AllVals.txt");
    EXPECT_TRUE(std::filesystem::is_directory(state.path() / "ruvezuv-growth"));
    EXPECT_EQ(without.gridSearchTracePath, home.path().string() + "/.local/state/ruvezuv-growth/AllVals.txt");
    EXPECT_EQ(withState.formulationFolder,
              home.path().string() + "/.local/share/ruvezuv-growth/formulation/");
    EXPECT_TRUE(std::filesystem::is_directory(home.path() / ".local/share/ruvezuv-growth/formulation"));
}

}  // namespace
}  // namespace ruvezuv::ui
