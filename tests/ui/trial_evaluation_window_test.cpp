// The trial evaluation window opened from the main window after a run.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>
#include <algorithm>
#include <fstream>

#include "session_fixture.h"
#include "ui/trial_evaluation_window.h"
#include "window_helpers.h"

namespace ruvezuv::ui {
namespace {

using test::SessionFixture;

TEST_F(SessionFixture, EvaluateTrialNeedsACalculationFirst) {
    selectLocation("Riverbend");
    answers.ok();
    w->Command3->click();
    EXPECT_EQ(answers.seen.back(), "Run the Current Calc first to make a comparison");
    EXPECT_EQ(session->trialWindow(), nullptr);
}

TEST_F(SessionFixture, TrialAnalysisOnTheDemoLocationFitsTheTrialOutcome) {
    selectLocation("Riverbend");
    w->Command1->click();
    const double age = w->TextPredictedAge->text().toDouble();
    const double fcr = w->TextPredictedQVL->text().toDouble();
    w->Command3->click();
    TrialEvaluationWindow* t = session->trialWindow();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t));
    EXPECT_EQ(t->windowTitle(), "Enzyme/Ingredient/Process Evaluation");
    // The ingredients are those of the matrix file, in file order (its second line is ingredient 1).
    std::ifstream matrix(std::string(RUVEZUV_DATA_DIR) + "/AlxMatrix.tbx");
    std::string header, first;
    std::getline(matrix, header);
    std::getline(matrix, first);
    const std::string firstName =
        first.substr(first.find('\t') + 1, first.find('\t', first.find('\t') + 1) - first.find('\t') - 1);
    ASSERT_GT(t->ComboIngred->count(), 1);
    EXPECT_EQ(t->ComboIngred->itemText(0).toStdString(), firstName);

    // A trial whose birds converted 2 % better at the same weight, with corn in every diet.
    type(t->TestFlockWt, w->TextWt->text());
    type(t->TestQVL, QString::number(fcr * 0.98, 'f', 3));
    type(t->TestAge, QString::number(age, 'f', 2));
    pick(t->ComboIngred, QString::fromStdString(firstName));
    TrialForm& f = session->trialContext().form;
    const QModelIndex row1 = t->GridIngreds->model()->index(0, 0);
    QTest::mouseDClick(t->GridIngreds->viewport(), Qt::LeftButton, {},
                       t->GridIngreds->visualRect(row1).center());
    EXPECT_EQ(f.GridIngreds.text(1, 0), firstName);
    for (int d = 1; d <= 3; ++d)
        editCell(t->GridIngreds, 1, d, "55");
    t->CommandAnal->click();
    EXPECT_EQ(t->SSTab1->currentIndex(), 1);
    EXPECT_EQ(buttonColour(t->CommandAnal), QApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(
        QString::fromStdString(f.GridOutcome.text(1, 0)).startsWith(QString::fromStdString(firstName)));
    EXPECT_FALSE(f.GridOutcome.text(1, 1).empty());
    EXPECT_GT(f.repaintRequests, 0);
    // The best fit reaches the trial's feed conversion closely.
    const QString outcomeFcr = QString::fromStdString(f.GridOutcome.text(5, 2)).section(' ', 0, 0);
    EXPECT_NEAR(outcomeFcr.toDouble(), fcr * 0.98, 0.02);
    EXPECT_TRUE(t->GridOutcome->isVisible());
}

TEST_F(SessionFixture, TrialWindowDoseHelpAndGridSearchWorkThroughTheWindow) {
    selectLocation("Riverbend");
    w->Command1->click();
    w->Command3->click();
    TrialEvaluationWindow* t = session->trialWindow();
    ASSERT_NE(t, nullptr);
    TrialForm& f = session->trialContext().form;
    type(t->TestFlockWt, w->TextWt->text());
    type(t->TestQVL, w->TextPredictedQVL->text());
    type(t->TestAge, w->TextPredictedAge->text());
    t->Command2->click();  // "Grid Search"
    EXPECT_EQ(t->SSTab1->currentIndex(), 1);
    EXPECT_EQ(f.GridOutcome.text(3, 0), "Outcome >");
    // One trace line per point of the 21 × 21 grid.
    const std::string trace = dir.read("AllVals.txt");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 441);

    // The help on row 3 or 4 of column 4 of the outcome table.
    answers.ok();
    f.GridOutcome.setCurrent(4, 4);
    t->GridOutcome->refresh();
    const QModelIndex help = t->GridOutcome->model()->index(3, 3);
    QTest::mouseDClick(t->GridOutcome->viewport(), Qt::LeftButton, {},
                       t->GridOutcome->visualRect(help).center());
    ASSERT_FALSE(answers.seen.isEmpty());
    EXPECT_TRUE(answers.seen.back().startsWith("If the cell background below is pink"));

    // The dose box: its placeholder goes on a click, a key marks the dose button to press next.
    t->SSTab1->setCurrentIndex(2);
    QTest::mouseClick(t->Text3, Qt::LeftButton);
    EXPECT_EQ(t->Text3->text(), "");
    QTest::keyClicks(t->Text3, "0,05");
    EXPECT_EQ(t->Command1->palette().color(QPalette::Button), QColor(128, 255, 128));
    t->Command1->click();
    EXPECT_EQ(t->Text3->text(), "0.05");
    EXPECT_EQ(f.GridResult.text(1, 2), "Dose 0.05 %");
}

TEST_F(SessionFixture, TheTrialWindowShowsItsTabsLabelsButtonsToolTipsAndMenu) {
    selectLocation("Riverbend");
    w->Command1->click();
    w->Command3->click();
    TrialEvaluationWindow* t = session->trialWindow();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t));
    QStringList tabs;
    for (int i = 0; i < t->SSTab1->count(); ++i)
        tabs << t->SSTab1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Test Input", "Growth Result", "Ingredient Results"}));
    QStringList labels;
    for (const QLabel* label : t->SSTab1->widget(0)->findChildren<QLabel*>())
        labels << label->text();
    for (const char* caption :
         {"This will evaluate the Source of a Single Change in Performance using the Ingredients selected "
          "below.  Place the Results from the Test Below.",
          "Final Flock Weight", "Flock Feed Conversion", "Final Age",
          "Select Each Ingredient and then double click on the line where you want it to go. If an error is "
          "made, double click again, move to another row and come back."})
        EXPECT_TRUE(labels.contains(caption)) << caption;
    EXPECT_EQ(t->Label5->text().toStdString(), "Results ");
    EXPECT_EQ(t->CommandAnal->text().toStdString(), "Run Analysis");
    EXPECT_EQ(t->Command2->text().toStdString(), "Grid Search");
    EXPECT_EQ(t->ComboIngred->currentIndex(), -1);
    EXPECT_EQ(t->ComboIngred->placeholderText().toStdString(), "Select up to 4 Ingredients");
    EXPECT_EQ(toolTipShownOver(t->ComboIngred).toStdString(),
              "Select Each Ingredient then Double Click on the desired line in the Grid to the Right, then "
              "enter Percent added into the feed in the Grid");
    EXPECT_EQ(
        toolTipShownOver(t->CommandAnal).toStdString(),
        "The Analysis Uses the Nutritional Inputs and Growth  on the Main Grid as the Control Treatment");
    QToolTip::hideText();
    QStringList entries;
    for (const QAction* a : t->Popup->actions())
        entries << a->text();
    EXPECT_EQ(entries,
              (QStringList{"Copy Highlighted Cells", "Copy All Data", "Clear Highlighted Cells", "Paste"}));
    for (GridView* grid : {t->GridIngreds, t->GridOutcome, t->GridResult})
        EXPECT_EQ(grid->popupMenu(), t->Popup) << grid->objectName().toStdString();
}

TEST_F(SessionFixture, TheTrialWindowOpensOnItsFirstTabAgainAfterItWasClosed) {
    selectLocation("Riverbend");
    w->Command1->click();
    w->Command3->click();
    TrialEvaluationWindow* t = session->trialWindow();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t));
    EXPECT_EQ(t->SSTab1->currentIndex(), 0);
    t->SSTab1->setCurrentIndex(1);  // the user looks at "Growth Result", then closes the window
    EXPECT_FALSE(t->GridIngreds->isVisible());
    t->close();

    w->Command3->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t));
    EXPECT_EQ(t->SSTab1->currentIndex(), 0);
    EXPECT_EQ(t->SSTab1->tabText(t->SSTab1->currentIndex()).toStdString(), "Test Input");
    EXPECT_TRUE(t->GridIngreds->isVisible());
}

}  // namespace
}  // namespace ruvezuv::ui
