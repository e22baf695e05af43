#include <gtest/gtest.h>

#include <unistd.h>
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

TEST(AppPaths, AReadOnlyDemoFolderIsCopiedOnceToTheUsersDataFolder) {
    if (getuid() == 0)
        GTEST_SKIP() << "the super-user may write to any folder";
    test::TempDir home, bundled;
    bundled.write("Farm.clb", "x");
    std::filesystem::permissions(bundled.path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().string().c_str());
    const QString used = writableDemoFolder(QString::fromStdString(bundled.path().string()));
    qputenv("HOME", oldHome);
    std::filesystem::permissions(bundled.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(used.toStdString(), home.path().string() + "/.local/share/ruvezuv-growth/demo");
    EXPECT_TRUE(std::filesystem::exists(home.path() / ".local/share/ruvezuv-growth/demo/Farm.clb"));
}

}  // namespace
}  // namespace ruvezuv::ui
