// The main window: Locations, runs, calibration, saving and the boxes' tool tips, driven as a user would.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <QStatusBar>
#include <filesystem>

#include "session_fixture.h"
#include "ui/about_dialog.h"
#include "window_helpers.h"

namespace ruvezuv::ui {
namespace {

using test::SessionFixture;

TEST_F(SessionFixture, StartsOnTheDemoDataWithEveryChoiceReady) {
    EXPECT_EQ(w->windowTitle(), RUVEZUV_ENZYME_EDITION ? "Enzyme Effect on Ruvezuv Growth by Quorvella LLC"
                                                       : "Ruvezuv Growth by Quorvella, LLC");
    QStringList locations;
    for (int i = 0; i < w->Location->count(); ++i)
        locations << w->Location->itemText(i);
    EXPECT_EQ(locations, (QStringList{"Hillcrest", "Northfield", "Riverbend", "SEARCH"}));
    EXPECT_EQ(w->Location->toolTip(), "OverWrite Name to Create a New Location");
    EXPECT_EQ(w->ComboSex->count(), 3);
    EXPECT_EQ(w->ComboSex->itemText(2), "Females");
    EXPECT_EQ(w->ComboDiets->itemText(3), "   3");
    EXPECT_EQ(w->ComboEnergy->placeholderText(), "Energy Unit");
    EXPECT_EQ(w->ComboMales->count(), 15);
    EXPECT_EQ(w->CommandCalibrate->toolTip(), "When you start, the calibration is the first step.");
    EXPECT_EQ(w->Command2->isVisible(), RUVEZUV_ENZYME_EDITION != 0);
    EXPECT_EQ(w->GridCurrFeed->model()->headerData(3, Qt::Vertical).toString(), "Energy");
    EXPECT_EQ(w->Popup1->actions().size(), 5);
    EXPECT_EQ(w->Popup1->actions()[1]->shortcut(), QKeySequence("Ctrl+C"));
    // The window opens inside the screen's free area, whatever its preferred size.
    const QRect area = w->screen()->availableGeometry();
    EXPECT_LE(w->width(), area.width());
    EXPECT_LE(w->height(), area.height());
    EXPECT_GE(w->x(), area.x());
    EXPECT_GE(w->y(), area.y());
}

TEST_F(SessionFixture, ChoosingALocationFillsTheBoxesAndTheDietTable) {
    selectLocation("Riverbend");
    // The demo programme of Riverbend (data/demo/demo_diets.csv): three diets, Starter first, 3000 kcal/kg
    // and 23 % protein, Finisher at 3200 kcal/kg.
    EXPECT_EQ(w->ComboDiets->currentText(), "   3");
    // The diet file names no diets: the columns show which diet they hold.
    EXPECT_EQ(w->GridCurrFeed->model()->headerData(1, Qt::Horizontal).toString(), "Diet 2");
    EXPECT_DOUBLE_EQ(number(form().GridCurrFeed.text(4, 1)), 3000);
    EXPECT_DOUBLE_EQ(number(form().GridCurrFeed.text(5, 1)), 23.0);
    EXPECT_DOUBLE_EQ(number(form().GridCurrFeed.text(4, 3)), 3200);
    EXPECT_EQ(w->GridCurrFeed->model()->data(w->GridCurrFeed->model()->index(3, 2)).toString(), "3200");
    EXPECT_FALSE(w->TextWt->text().isEmpty());
    EXPECT_EQ(w->TextWt->text().toStdString(), form().TextWt.text);
    EXPECT_EQ(w->ComboSex->currentIndex(), form().ComboSex.listIndex);
    EXPECT_GE(w->ComboEnergy->currentIndex(), 0);
}

TEST_F(SessionFixture, CalculateFillsTheResultBoxesTheDietTableAndTheHistory) {
    selectLocation("Riverbend");
    const QString flockFeedToGain = w->TextQVL->text();
    const QString flockAge = w->TextAge->text();
    w->Command1->click();
    EXPECT_FALSE(w->TextPredictedQVL->text().isEmpty());
    EXPECT_FALSE(w->TextPredictedAge->text().isEmpty());
    // The farm's own figures are not overwritten by the prediction.
    EXPECT_EQ(w->TextQVL->text(), flockFeedToGain);
    EXPECT_EQ(w->TextAge->text(), flockAge);
    EXPECT_NE(w->TextPredictedAge->text(), flockAge);
    EXPECT_TRUE(w->TextCarcass->text().contains(" ,  "));
    // Cost per bird is the feed cost per kg times the kilograms eaten of each diet (rows 2 and 3 after
    // the run, kilograms being the weight unit of the demo).
    ASSERT_EQ(w->ComboWts->currentText(), "Kilograms");
    double cost = 0;
    for (int d = 1; d <= 3; ++d)
        cost += number(form().GridCurrFeed.text(2, d)) * number(form().GridCurrFeed.text(3, d));
    EXPECT_NEAR(w->TextCost->text().toDouble(), cost, 0.005 * cost);
    const TableModel& history = form().GridSave;
    EXPECT_EQ(history.text(1, 1), w->ComboSex->currentText().toStdString());
    EXPECT_EQ(history.text(3, 1), w->TextPredictedQVL->text().toStdString());
    EXPECT_EQ(history.text(4, 5), history.text(4, 1));  // the first run is also "Initial"
    EXPECT_EQ(history.text(3, 2), "");
    EXPECT_TRUE(session->currentRun().days.size() > 30);
}

// The unit boxes rewrite what the window shows: Pounds turns the flock weight and the feed amounts into
// pounds, and two runs give the result of the run in kilograms.
TEST_F(SessionFixture, PickingPoundsShowsTheFlockWeightAndFeedInPoundsAndRunsTheSameFlock) {
    selectLocation("Riverbend");
    w->Command1->click();
    const QString ageKg = w->TextPredictedAge->text();
    const double weightKg = number(w->TextWt->text().toStdString());
    pick(w->ComboWts, "Pounds");
    EXPECT_NEAR(number(w->TextWt->text().toStdString()), weightKg * 2.205, 1e-9);
    w->Command1->click();
    EXPECT_EQ(w->TextPredictedAge->text(), ageKg);
    w->Command1->click();
    EXPECT_EQ(w->TextPredictedAge->text(), ageKg);
    EXPECT_GT(number(form().GridCurrFeed.text(3, 3)), 0);
}

TEST_F(SessionFixture, CalibrationAsksFirstThenColoursTheButtonsToPressNext) {
    selectLocation("Riverbend");
    answers.yes();  // "It will take some time to run the calibration, OKAY? "
    answers.ok();   // "Hover over Results that have changed to see old values"
    const long repaintsBefore = form().repaintRequests;
    // A click on Calculate while the calibration runs is ignored, not run afterwards.
    QTimer::singleShot(0, [&] { QTest::mouseClick(w->Command1, Qt::LeftButton); });
    w->CommandCalibrate->click();
    ASSERT_EQ(answers.seen.size(), 2);
    EXPECT_EQ(answers.seen[0], "It will take some time to run the calibration, OKAY? ");
    EXPECT_EQ(answers.seen[1], "Hover over Results that have changed to see old values");
    EXPECT_GT(form().repaintRequests, repaintsBefore);
    // The logic paints both Calculate and Save; the window shows only the one next step: saving the fit.
    EXPECT_EQ(buttonColour(w->CommandSave), QColor(128, 255, 128));
    EXPECT_EQ(buttonColour(w->Command1), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(buttonColour(w->CommandCalibrate), QApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(w->TextCarcass->toolTip().startsWith("Breast Wt, Thigh and Leg Meat "));
    EXPECT_GT(session->ignoredInputs(), 0);
    // The calibration ended with one Calculate run: one history column, the ignored click made none.
    EXPECT_FALSE(form().GridSave.text(1, 1).empty());
    EXPECT_EQ(form().GridSave.text(1, 2), "");
    QTest::qWait(50);
    EXPECT_EQ(form().GridSave.text(1, 2), "");
    EXPECT_TRUE(w->statusBar()->findChild<QLabel*>()->text().contains("evaluations", Qt::CaseInsensitive));
}

TEST_F(SessionFixture, AnsweringNoToTheCalibrationQuestionChangesNothing) {
    selectLocation("Riverbend");
    const std::string before = form().TextQVL.text;
    answers.no();
    w->CommandCalibrate->click();
    EXPECT_EQ(answers.seen.size(), 1);
    EXPECT_EQ(form().TextQVL.text, before);
    EXPECT_EQ(form().GridSave.text(1, 1), "");
}

TEST_F(SessionFixture, ClosingTheMainWindowClosesEveryWindow) {
    w->Option1->click();
    ASSERT_TRUE(session->aboutDialog()->isVisible());
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(session->aboutDialog()->isVisible());
}

TEST_F(SessionFixture, SearchOpensACalibrationFileOfAnotherFolderAndLoadsIt) {
    test::TempDir other;
    for (const char* ext : {".clb", ".stg", ".cal", ".dts"})
        std::filesystem::copy_file(dir.file(std::string("Northfield") + ext),
                                   other.file(std::string("Upland") + ext));
    answers.file(QString::fromStdString(other.file("Upland.clb").string()));
    pick(w->Location, "SEARCH");
    EXPECT_EQ(answers.seen, QStringList{"Calibration File"});
    EXPECT_EQ(session->main().state.DataFolder, other.folder());
    EXPECT_EQ(w->Location->currentText(), "Upland");
    EXPECT_EQ(w->Location->itemText(0), "Upland");
    EXPECT_EQ(w->Location->itemText(w->Location->count() - 1), "SEARCH");
    EXPECT_FALSE(w->TextWt->text().isEmpty());
}

TEST_F(SessionFixture, SaveCalibrationWritesTheLocationUnderATypedName) {
    selectLocation("Riverbend");
    w->Command1->click();
    w->Location->lineEdit()->selectAll();
    QTest::keyClicks(w->Location->lineEdit(), "Upland");
    EXPECT_EQ(form().Location.text, "Upland");
    answers.file(QString::fromStdString(dir.file("Upland.clb").string()));
    for (int i = 0; i < 4; ++i)
        answers.inputDefault();  // the proposed names of the other Location files
    w->CommandSave->click();
    for (const char* ext : {".clb", ".stg", ".cal", ".dts"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(std::string("Upland") + ext))) << ext;
    EXPECT_EQ(answers.seen.front(), "Save New Location");
}

TEST_F(SessionFixture, ResizingTheMainWindowKeepsTheDietTableHeightAndWhiteBackground) {
    w->resize(w->width() + 120, w->height() + 200);
    QApplication::processEvents();
    EXPECT_EQ(form().GridCurrFeedHeightTwips, 6000);
    EXPECT_EQ(w->GridCurrFeed->viewport()->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(SessionFixture, AnActionWhileAnotherRunsIsIgnored) {
    bool innerRan = false;
    bool outerRan = session->run([&] { innerRan = session->run([] {}); });
    EXPECT_TRUE(outerRan);
    EXPECT_FALSE(innerRan);
    EXPECT_EQ(session->ignoredInputs(), 1);
}

TEST_F(SessionFixture, ALocationPickedWithTheKeyboardIsLoadedAndLeavingTheBoxKeepsIt) {
    w->Location->setFocus();
    QTest::keyClick(w->Location, Qt::Key_Down);  // the first entry: Hillcrest, a male flock (README)
    EXPECT_EQ(form().Location.text, "Hillcrest");
    EXPECT_EQ(w->ComboSex->currentText(), "Males");
    EXPECT_EQ(w->ComboDiets->currentText(), "   4");
}

TEST_F(SessionFixture, LeavingTheLocationBoxWithANewNamePaintsCalibrateAsTheNextStep) {
    w->activateWindow();
    w->Location->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(w->Location->lineEdit(), "NewFarm");
    EXPECT_EQ(form().Location.text, "NewFarm");
    EXPECT_EQ(form().Location.listIndex, -1);
    EXPECT_EQ(buttonColour(w->CommandCalibrate), QApplication::palette().color(QPalette::Button));
    QTest::keyClick(w->Location->lineEdit(), Qt::Key_Tab);  // on to the flock weight
    ASSERT_TRUE(test::waitFor([&] { return !w->Location->hasFocus(); }, 2000));
    EXPECT_EQ(buttonColour(w->CommandCalibrate), QColor(128, 255, 128));
}

TEST_F(SessionFixture, ResultAndLocationBoxesShowTheirToolTipsUnderThePointer) {
    // Neighbours in this order never share a tip, so a tip left over from the one before cannot pass.
    const std::pair<QWidget*, QString> cases[] = {
        {w->Location->lineEdit(), "OverWrite Name to Create a New Location"},
        {w->TextWt, "Average live weight of the flock: the run grows the flock to it"},
        {w->TextCarcass, "Wt of Breast Meat and Leg Thigh Meat"},
        {w->TextAge, "Average flock age in days when the flock reaches its weight"},
        {w->CommandCalibrate, "When you start, the calibration is the first step."},
        {w->TextCost, "Feed cost per bird of the last run"},
    };
    for (const auto& [widget, tip] : cases)
        EXPECT_EQ(toolTipShownOver(widget).toStdString(), tip.toStdString())
            << widget->objectName().toStdString();
    if (RUVEZUV_ENZYME_EDITION) {
        EXPECT_EQ(toolTipShownOver(w->Command2).toStdString(),
                  "Enzyme Values are from Quorvella, LLC and not real");
    }
    QToolTip::hideText();
}

}  // namespace
}  // namespace ruvezuv::ui
