#include <gtest/gtest.h>

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "qt_app.h"
#include "support/temp_dir.h"
#include "ui/modal_script.h"
#include "ui/qt_clipboard.h"
#include "ui/qt_dialogs.h"

namespace ruvezuv::ui {
namespace {

class QtDialogsTest : public ::testing::Test, protected test::WithQtApp {
protected:
    QtDialogs dialogs{"Ruvezuv Growth"};
    ModalScript answers;
};

TEST(QtFilters, PairsOfDescriptionAndPatternBecomeQtFilters) {
    struct Case {
        std::string filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"CLB File | *.clb", {"CLB File (*.clb)"}},
        {"Text|*.txt|All files|*.*", {"Text (*.txt)", "All files (*.*)"}},
        {"Databases | *.mdb;*.accdb", {"Databases (*.mdb *.accdb)"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toQtFilters(c.filter), c.expected) << c.filter;
}

TEST_F(QtDialogsTest, MessageBoxShowsTheTextUnderTheApplicationTitleWithOneOkButton) {
    QString title;
    int buttons = 0;
    answers.add([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        buttons = static_cast<int>(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    dialogs.showMessage("Set a Target Value");
    EXPECT_EQ(answers.seen, QStringList{"Set a Target Value"});
    EXPECT_EQ(title, "Ruvezuv Growth");
    EXPECT_EQ(buttons, 1);
    EXPECT_TRUE(answers.unexpected.isEmpty());
}

TEST_F(QtDialogsTest, YesNoBoxGivesTheAnswerPressed) {
    answers.yes();
    answers.no();
    EXPECT_TRUE(dialogs.askYesNo("It will take some time to run the calibration, OKAY? "));
    EXPECT_FALSE(dialogs.askYesNo("Enter Yes if Using an KDX Database - No - Exit"));
    EXPECT_EQ(answers.seen.size(), 2);
    EXPECT_EQ(answers.seen[0], "It will take some time to run the calibration, OKAY? ");
}

TEST_F(QtDialogsTest, InputBoxOffersItsDefaultAndGivesWhatWasTypedOrEmptyWhenCancelled) {
    QString shownDefault;
    QString shownTitle;
    answers.add([&](QWidget* w) {
        auto* box = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(box, nullptr);
        shownDefault = box->textValue();
        shownTitle = box->windowTitle();
        box->setTextValue("/data/Farm2.clb");
        box->accept();
    });
    answers.inputDefault();
    answers.cancel();
    EXPECT_EQ(dialogs.inputBox("Name the file", "Save Location", "/data/Farm.clb"), "/data/Farm2.clb");
    EXPECT_EQ(shownDefault, "/data/Farm.clb");
    EXPECT_EQ(shownTitle, "Save Location");
    EXPECT_EQ(dialogs.inputBox("Name the file", "", "/data/Farm.dts"), "/data/Farm.dts");
    EXPECT_EQ(dialogs.inputBox("Name the file", "", "/data/Farm.dts"), "");
}

TEST_F(QtDialogsTest, FileDialogsGiveTheFullPathAndTheBareNameOrNothingWhenCancelled) {
    test::TempDir dir;
    dir.write("Farm.clb", "x");
    QString title;
    QStringList filters;
    answers.add([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        dialog->selectFile(QString::fromStdString(dir.file("Farm.clb").string()));
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto chosen = dialogs.openFile({"Calibration File", "CLB File | *.clb", "*.clb", dir.folder()});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->path, dir.file("Farm.clb").string());
    EXPECT_EQ(chosen->fileName, "Farm.clb");
    EXPECT_EQ(title, "Calibration File");
    EXPECT_EQ(filters, QStringList{"CLB File (*.clb)"});

    answers.file(QString::fromStdString(dir.file("New.clb").string()));
    const auto saved = dialogs.saveFile({"Save Location", "CLB File | *.clb", "New.clb", dir.folder()});
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->fileName, "New.clb");

    answers.cancel();
    EXPECT_FALSE(
        dialogs.saveFile({"Save Location", "CLB File | *.clb", "New.clb", dir.folder()}).has_value());
    EXPECT_TRUE(answers.unexpected.isEmpty());
}

TEST(QtClipboardTest, TextGoesToTheSystemClipboardAndComesBackUnchanged) {
    test::ensureQtApp();
    QtClipboard clipboard;
    const std::string text = "Energy\t3000\t3100\nProtein\t23\t21.5";
    ASSERT_TRUE(clipboard.setText(text));
    EXPECT_EQ(clipboard.text().value_or("?"), text);
    clipboard.clear();
    EXPECT_EQ(clipboard.text().value_or("?"), "");
}

}  // namespace
}  // namespace ruvezuv::ui
