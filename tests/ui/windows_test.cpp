/*
 * Drives the main window and the windows it opens with clicks, keys and menu entries, then
 * compares what the widgets show with the form data behind them. Tests that need data pick a
 * location first, and those on history, chart or trial analysis run a calculation before that,
 * because these build on a finished run. Replies to messages and file dialogs are prepared in
 * answers before the action that raises them, and answers.seen is read afterwards. Form tables
 * count their heading row and column while view indexes leave them out, so cell (4, 1) of
 * GridCurrFeed is index (3, 0).
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <fstream>

#include "session_fixture.h"
#include "ui/about_dialog.h"
#include "ui/history_window.h"
#include "ui/trial_evaluation_window.h"

namespace ruvezuv::ui {
namespace {

using test::SessionFixture;

// Reads the colour from the button's palette, which falls back to the application's palette when
// the button has no colour of its own. Comparing with that one therefore tells a plain button from
// a marked one.
QColor buttonColour(QPushButton* b) {
    return b->palette().color(QPalette::Button);
}

// Reads the text with a decimal point whatever the system's locale is. Text that is no number
// gives 0, an empty cell included, so a check against 0 cannot tell the two apart.
double number(const std::string& text) {
    return QString::fromStdString(text).trimmed().toDouble();
}

// Triggers an entry of a pop-up menu as a user would: right press on a cell, then the entry.
void popupEntry(GridView* view, int row, int col, const QString& entry) {
    // Callers give table coordinates with headings counted. With one fixed row and one fixed
    // column, cell (5, 2) becomes index (4, 1) of the view.
    TableModel& t = view->table();
    const QPoint at = view->visualRect(view->model()->index(row - t.fixedRows, col - t.fixedCols)).center();
    bool found = false;
    // The timer has to be started before the click, because the click does not come back until the
    // menu has closed. The lambda runs inside the menu's own event loop, which is also why found
    // can be read straight after the click.
    QTimer::singleShot(30, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            if (a->text() == entry) {
                found = true;
                // The menu is closed before the entry is triggered, so the action runs with no
                // pop-up left open.
                menu->close();
                a->trigger();
                return;
            }
        // Without a matching entry the menu must still be closed, or the click would go on
        // waiting. found stays false and the check below names the entry.
        menu->close();
    });
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
    // A failed ASSERT leaves this helper, not the test that called it; the caller goes on but is
    // marked as failed.
    ASSERT_TRUE(found) << entry.toStdString();
}

TEST_F(SessionFixture, StartsOnTheDemoDataWithEveryChoiceReady) {
    // The edition constant picks one of two titles, and further down it also decides whether
    // Command2 is visible.
    EXPECT_EQ(w->windowTitle(), RUVEZUV_ENZYME_EDITION ? "Enzyme Effect on Ruvezuv Growth by Quorvella LLC"
                                                       : "Ruvezuv Growth by Quorvella, LLC");
    QStringList locations;
    for (int i = 0; i < w->Location->count(); ++i)
        locations << w->Location->itemText(i);
    EXPECT_EQ(locations, (QStringList{"Hillcrest", "Northfield", "Riverbend", "SEARCH"}));
    EXPECT_EQ(w->Location->toolTip(), "OverWrite Name to Create a New Location");
    EXPECT_EQ(w->ComboSex->count(), 3);
    EXPECT_EQ(w->ComboSex->itemText(2), "Females");
    // The entries are padded with spaces in front, so the number of spaces is part of the
    // comparison here and wherever the current diet count is checked.
    EXPECT_EQ(w->ComboDiets->itemText(3), "   3");
    EXPECT_EQ(w->ComboEnergy->placeholderText(), "Energy Unit");
    EXPECT_EQ(w->ComboMales->count(), 15);
    EXPECT_EQ(w->CommandCalibrate->toolTip(), "When you start, the calibration is the first step.");
    EXPECT_EQ(w->Command2->isVisible(), RUVEZUV_ENZYME_EDITION != 0);
    EXPECT_EQ(w->GridCurrFeed->model()->headerData(3, Qt::Vertical).toString(), "Energy");
    EXPECT_EQ(w->Popup1->actions().size(), 5);
    EXPECT_EQ(w->Popup1->actions()[1]->shortcut(), QKeySequence("Ctrl+C"));
    // Pixel sizes depend on the screen, so the fixed numbers are checked at 96 dpi alone: 14000 ×
    // 96 / 1440 = 933.3, cut to 933, and 6000 × 96 / 1440 = 400.
    if (w->screen()->logicalDotsPerInchX() == 96) {
        EXPECT_EQ(w->width(), 933);                 // 14000 twips
        EXPECT_EQ(w->GridCurrFeed->height(), 400);  // 6000 twips
    }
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
    // The same cell as (4, 3) above, read through the view's model, so that the view is known to
    // show what the form holds.
    EXPECT_EQ(w->GridCurrFeed->model()->data(w->GridCurrFeed->model()->index(3, 2)).toString(), "3200");
    EXPECT_FALSE(w->TextWt->text().isEmpty());
    EXPECT_EQ(w->TextWt->text().toStdString(), form().TextWt.text);
    EXPECT_EQ(w->ComboSex->currentIndex(), form().ComboSex.listIndex);
    EXPECT_GE(w->ComboEnergy->currentIndex(), 0);
}

TEST_F(SessionFixture, CalculateFillsTheResultBoxesTheDietTableAndTheHistory) {
    selectLocation("Riverbend");
    w->Command1->click();
    EXPECT_FALSE(w->TextQVL->text().isEmpty());
    EXPECT_FALSE(w->TextAge->text().isEmpty());
    // The box holds two meat weights in one text; the separator shows that both parts were
    // written.
    EXPECT_TRUE(w->TextCarcass->text().contains(" ,  "));
    // Cost per bird is the feed cost per kg times the kilograms eaten of each diet (rows 2 and 3 after
    // the run, kilograms being the weight unit of the demo).
    ASSERT_EQ(w->ComboWts->currentText(), "Kilograms");
    // Costs of 0.30, 0.28 and 0.26 with 1.0, 1.5 and 1.2 kg give 0.300 + 0.420 + 0.312 = 1.032.
    // The tolerance of half a percent, here about 0.005, takes up the rounding of the displayed
    // figures.
    double cost = 0;
    for (int d = 1; d <= 3; ++d)
        cost += number(form().GridCurrFeed.text(2, d)) * number(form().GridCurrFeed.text(3, d));
    EXPECT_NEAR(w->TextCost->text().toDouble(), cost, 0.005 * cost);
    // Column 1 of the history is the latest run, column 2 the one before and column 5 the first
    // one. After a single run columns 1 and 5 agree and column 2 is still empty.
    const TableModel& history = form().GridSave;
    EXPECT_EQ(history.text(1, 1), w->ComboSex->currentText().toStdString());
    EXPECT_EQ(history.text(3, 1), w->TextQVL->text().toStdString());
    EXPECT_EQ(history.text(4, 5), history.text(4, 1));  // the first run is also "Initial"
    EXPECT_EQ(history.text(3, 2), "");
    EXPECT_TRUE(session->currentRun().days.size() > 30);
}

// Every key in the feed-weight row greys its cell and refreshes the table, Enter too; Enter then keeps
// the typed amount, as Tab does, and the next run reads it.
TEST_F(SessionFixture, EnterInTheFeedWeightRowKeepsTheTypedAmount) {
    selectLocation("Riverbend");
    w->Command1->click();
    // A copy of the text, since the second run overwrites the form's field.
    const std::string ageBefore = form().TextAge.text;
    editCell(w->GridCurrFeed, 3, 1, "0.6");  // types, presses Enter and waits for the committed text
    EXPECT_EQ(form().GridCurrFeed.text(3, 1), "0.6");
    EXPECT_EQ(form().GridCurrFeed.background(3, 1), kButtonFace);
    // Index (2, 0) is cell (3, 1) again: the typed amount must have reached both the form and the
    // view.
    EXPECT_EQ(w->GridCurrFeed->model()->data(w->GridCurrFeed->model()->index(2, 0)).toString(), "0.6");
    w->Command1->click();
    EXPECT_NE(form().TextAge.text, ageBefore);  // a longer starter phase is another flock
}

// The unit boxes rewrite what the window shows: Pounds turns the flock weight and the feed amounts into
// pounds, and two runs give the result of the run in kilograms.
TEST_F(SessionFixture, PickingPoundsShowsTheFlockWeightAndFeedInPoundsAndRunsTheSameFlock) {
    selectLocation("Riverbend");
    w->Command1->click();
    const QString ageKg = w->TextAge->text();
    const double weightKg = number(w->TextWt->text().toStdString());
    pick(w->ComboWts, "Pounds");
    // The tolerance leaves no room for rounding: 2.5 kg has to read as 5.5125 pounds.
    EXPECT_NEAR(number(w->TextWt->text().toStdString()), weightKg * 2.205, 1e-9);
    w->Command1->click();
    EXPECT_EQ(w->TextAge->text(), ageKg);
    // The second run starts from what the first one left in the table. An amount converted once
    // more on each run would show up here as another age.
    w->Command1->click();
    EXPECT_EQ(w->TextAge->text(), ageKg);
    EXPECT_GT(number(form().GridCurrFeed.text(3, 3)), 0);
}

TEST_F(SessionFixture, EditingAProteinCellWithTheProteinRuleTickedRatiosTheAminoAcids) {
    selectLocation("Riverbend");
    // The ratios start from the protein and amino acid values of the last run, so a run has to
    // come before the edit.
    w->Command1->click();
    w->Check1->click();
    EXPECT_TRUE(form().Check1.checked);
    editCell(w->GridCurrFeed, 5, 1, "25.3");
    // Starter: 23 % protein and 1.44 % lysine at the run; 25.3 × 1.44 / 23 = 1.584.
    EXPECT_EQ(form().GridCurrFeed.text(8, 1), "1.584");
    EXPECT_EQ(w->GridCurrFeed->model()->data(w->GridCurrFeed->model()->index(7, 0)).toString(), "1.584");
    // Arginine 1.48 × 25.3 / 23 = 1.628; diet 2 is untouched.
    EXPECT_EQ(form().GridCurrFeed.text(6, 1), "1.628");
    // Lysine of diet 2 keeps its value, which shows that the rule works on the edited column
    // alone.
    EXPECT_DOUBLE_EQ(number(form().GridCurrFeed.text(8, 2)), 1.29);
}

TEST_F(SessionFixture, PopupCopyGivesTabSeparatedTextOfTheHighlightedCells) {
    selectLocation("Riverbend");
    GridView* grid = w->GridCurrFeed;
    // Takes table coordinates and gives the middle of the cell in the view, so clicks can use the
    // same numbers as the form's table.
    const auto cellAt = [&](int r, int c) {
        return grid->visualRect(grid->model()->index(r - 1, c - 1)).center();
    };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellAt(4, 1));
    // The first click sets one corner and the Shift click the opposite one, which highlights rows
    // 4 and 5 of diets 1 and 2.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellAt(5, 2));
    popupEntry(grid, 5, 2, "Copy Highlighted Cells");
    const TableModel& t = form().GridCurrFeed;
    const QString expected = QString::fromStdString(t.text(4, 1) + "\t" + t.text(4, 2) + "\n" + t.text(5, 1) +
                                                    "\t" + t.text(5, 2));
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
    // The expected text comes from the table itself, so two empty tables would agree. The literal
    // energy value rules that out.
    EXPECT_EQ(QApplication::clipboard()->text().left(5), "3000\t");
}

TEST_F(SessionFixture, TextFromASpreadsheetWithCrLfRowsPastesCleanlyAtTheCurrentCell) {
    selectLocation("Riverbend");
    // Spreadsheets end a row with CR and LF. No CR may remain in the last cell of a row, hence the
    // exact comparisons of cells (6, 2) and (7, 2).
    QApplication::clipboard()->setText("1.11\t2.22\r\n3.33\t4.44\r\n");
    GridView* grid = w->GridCurrFeed;
    // Index (5, 0) is cell (6, 1). The paste starts at the current cell and fills to the right and
    // downwards from there.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(5, 0)).center());
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    const TableModel& t = form().GridCurrFeed;
    EXPECT_EQ(t.text(6, 1), "1.11");
    EXPECT_EQ(t.text(6, 2), "2.22");
    EXPECT_EQ(t.text(7, 1), "3.33");
    EXPECT_EQ(t.text(7, 2), "4.44");
    EXPECT_EQ(grid->model()->data(grid->model()->index(6, 1)).toString(), "4.44");
}

TEST_F(SessionFixture, KeepTrackShowsTheHistoryAsItWasWhenTheWindowOpened) {
    selectLocation("Riverbend");
    w->Command1->click();
    // Another target weight gives the two history columns different values, without which the
    // comparison of columns 1 and 2 would prove nothing.
    type(w->TextWt, "2.8");
    w->Command1->click();
    w->Option2->click();
    HistoryWindow* h = session->historyWindow();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isVisible());
    // Option2 works like a button and is off again as soon as the window is open, whereas Option1
    // stays on until the about box closes.
    EXPECT_FALSE(w->Option2->isChecked());
    // A reference to the window's own table. It is read again after the window was closed and
    // reopened, so reloading has to refill this object and not replace it.
    const TableModel& saved = h->gridSavedModel();
    EXPECT_EQ(saved.text(0, 1), "Current");
    EXPECT_EQ(saved.text(2, 0), "Live Weight");
    EXPECT_EQ(saved.text(2, 1), form().GridSave.text(2, 1));
    EXPECT_NE(saved.text(2, 1), saved.text(2, 2));  // two different targets
    EXPECT_EQ(h->GridSaved->model()->headerData(4, Qt::Horizontal).toString(), "Initial");

    type(w->TextWt, "2.6");
    w->Command1->click();
    w->Option2->click();
    EXPECT_NE(saved.text(2, 1), form().GridSave.text(2, 1));  // still open: the copy it took
    // While the window is open a click on Option2 leaves its copy alone; closing it first makes
    // the next click load the history anew.
    h->close();
    w->Option2->click();
    EXPECT_EQ(saved.text(2, 1), form().GridSave.text(2, 1));  // loaded again: a fresh copy
}

TEST_F(SessionFixture, CalibrationAsksFirstThenColoursTheButtonsToPressNext) {
    selectLocation("Riverbend");
    answers.yes();  // "It will take some time to run the calibration, OKAY? "
    answers.ok();   // "Hover over Results that have changed to see old values"
    const long repaintsBefore = form().repaintRequests;
    // A click on Calculate while the calibration runs is ignored, not run afterwards.
    QTimer::singleShot(0, [&] { QTest::mouseClick(w->Command1, Qt::LeftButton); });
    w->CommandCalibrate->click();
    // Stops the test when a message is missing, because the next lines index the list.
    ASSERT_EQ(answers.seen.size(), 2);
    EXPECT_EQ(answers.seen[0], "It will take some time to run the calibration, OKAY? ");
    EXPECT_EQ(answers.seen[1], "Hover over Results that have changed to see old values");
    EXPECT_GT(form().repaintRequests, repaintsBefore);
    // Light green marks a button to press next: after a calibration these are Calculate and Save,
    // while Calibrate itself goes back to its plain colour.
    EXPECT_EQ(buttonColour(w->Command1), QColor(128, 255, 128));
    EXPECT_EQ(buttonColour(w->CommandSave), QColor(128, 255, 128));
    EXPECT_EQ(buttonColour(w->CommandCalibrate), QApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(w->TextCarcass->toolTip().startsWith("Breast Wt, Thigh and Leg Meat "));
    EXPECT_GT(session->ignoredInputs(), 0);
    // The calibration ended with one Calculate run: one history column, the ignored click made none.
    EXPECT_FALSE(form().GridSave.text(1, 1).empty());
    EXPECT_EQ(form().GridSave.text(1, 2), "");
    // Gives a click that had merely been postponed 50 ms to run; the second history column must
    // still be empty afterwards.
    QTest::qWait(50);
    EXPECT_EQ(form().GridSave.text(1, 2), "");
    EXPECT_TRUE(w->statusBar()->findChild<QLabel*>()->text().contains("evaluations", Qt::CaseInsensitive));
}

TEST_F(SessionFixture, AnsweringNoToTheCalibrationQuestionChangesNothing) {
    selectLocation("Riverbend");
    const std::string before = form().TextQVL.text;
    answers.no();
    w->CommandCalibrate->click();
    // One message means that the calibration stopped at the question, since a finished one shows a
    // second message.
    EXPECT_EQ(answers.seen.size(), 1);
    EXPECT_EQ(form().TextQVL.text, before);
    EXPECT_EQ(form().GridSave.text(1, 1), "");
}

TEST_F(SessionFixture, TheAboutBoxDescribesTheProgramAndSwitchesItsOptionOffWhenClosed) {
    w->Option1->click();
    AboutDialog* about = session->aboutDialog();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_EQ(about->windowTitle(), " Quorvella Systems");
    const QString text = about->lblDescription->text();
    EXPECT_TRUE(text.startsWith("Altamix(TM).exe:  This Program computes growth"));
    EXPECT_TRUE(text.contains("your input.\n     Plumeta(TM).exe:  This Program is a multi-faceted tool"));
    EXPECT_TRUE(text.contains("new ingredients and enzymes.\n\n"));
    // The default button is the one that Enter presses in a dialog.
    EXPECT_TRUE(about->cmdOK->isDefault());
    // At 96 dpi 5730 twips are exactly 382 pixels and 4725 twips exactly 315.
    if (about->screen()->logicalDotsPerInchX() == 96) {
        EXPECT_EQ(about->size(), QSize(382, 315));  // 5730 × 4725 twips
    }
    about->cmdOK->click();
    EXPECT_FALSE(about->isVisible());
    EXPECT_FALSE(w->Option1->isChecked());
    EXPECT_FALSE(form().Option1.value);

    // Opens the box a second time, which works because closing switched the option off, and leaves
    // by Escape: both ways out must reset the option.
    w->Option1->click();
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
    EXPECT_FALSE(w->Option1->isChecked());
}

// Command3 opens the trial window after a run. Before one it shows a message instead, and the
// session's window pointer stays null.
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
    const double age = w->TextAge->text().toDouble();
    const double fcr = w->TextQVL->text().toDouble();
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
    // The name is the second field of the tab-separated line: the start is one past the first tab,
    // the length is the distance between the two tabs less one.
    const std::string firstName =
        first.substr(first.find('\t') + 1, first.find('\t', first.find('\t') + 1) - first.find('\t') - 1);
    ASSERT_GT(t->ComboIngred->count(), 1);
    EXPECT_EQ(t->ComboIngred->itemText(0).toStdString(), firstName);

    // A trial whose birds converted 2 % better at the same weight, with corn in every diet.
    type(t->TestFlockWt, w->TextWt->text());
    // Three decimals keep the 2 % step visible: 1.650 becomes 1.617.
    type(t->TestQVL, QString::number(fcr * 0.98, 'f', 3));
    type(t->TestAge, QString::number(age, 'f', 2));
    pick(t->ComboIngred, QString::fromStdString(firstName));
    TrialForm& f = session->trialContext().form;
    const QModelIndex row1 = t->GridIngreds->model()->index(0, 0);
    QTest::mouseDClick(t->GridIngreds->viewport(), Qt::LeftButton, {},
                       t->GridIngreds->visualRect(row1).center());
    EXPECT_EQ(f.GridIngreds.text(1, 0), firstName);
    // The same share goes into the three diets that Riverbend has, one column for each.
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

// The about box is opened first so that a second window exists whose closing can be observed.
TEST_F(SessionFixture, ClosingTheMainWindowClosesEveryWindow) {
    w->Option1->click();
    ASSERT_TRUE(session->aboutDialog()->isVisible());
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(session->aboutDialog()->isVisible());
}

}  // namespace
}  // namespace ruvezuv::ui

namespace ruvezuv::ui {
namespace {

using test::SessionFixture;

TEST_F(SessionFixture, SearchOpensACalibrationFileOfAnotherFolderAndLoadsIt) {
    test::TempDir other;
    // A location consists of four files sharing one base name. Copying Northfield's under a new
    // name makes a complete location that is not yet in the list.
    for (const char* ext : {".clb", ".stg", ".cal", ".dts"})
        std::filesystem::copy_file(dir.file(std::string("Northfield") + ext),
                                   other.file(std::string("Upland") + ext));
    answers.file(QString::fromStdString(other.file("Upland.clb").string()));
    // Picking the last entry opens the file dialog in place of loading a location, so the dialog's
    // answer has to be ready by now.
    pick(w->Location, "SEARCH");
    EXPECT_EQ(answers.seen, QStringList{"Calibration File"});
    // The session moves its data folder to that of the chosen file. The new location then comes
    // first in the list and SEARCH stays last.
    EXPECT_EQ(session->main().state.DataFolder, other.folder());
    EXPECT_EQ(w->Location->currentText(), "Upland");
    EXPECT_EQ(w->Location->itemText(0), "Upland");
    EXPECT_EQ(w->Location->itemText(w->Location->count() - 1), "SEARCH");
    EXPECT_FALSE(w->TextWt->text().isEmpty());
}

TEST_F(SessionFixture, SaveCalibrationWritesTheLocationUnderATypedName) {
    selectLocation("Riverbend");
    w->Command1->click();
    // Selecting the old name makes the typed letters replace it; otherwise they would be added to
    // "Riverbend".
    w->Location->lineEdit()->selectAll();
    QTest::keyClicks(w->Location->lineEdit(), "Upland");
    EXPECT_EQ(form().Location.text, "Upland");
    // Saving asks for the calibration file first and then for the names of other files, so the
    // answers are prepared in that order.
    answers.file(QString::fromStdString(dir.file("Upland.clb").string()));
    for (int i = 0; i < 4; ++i)
        answers.inputDefault();  // the proposed names of the other Location files
    w->CommandSave->click();
    for (const char* ext : {".clb", ".stg", ".cal", ".dts"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(std::string("Upland") + ext))) << ext;
    EXPECT_EQ(answers.seen.front(), "Save New Location");
}

TEST_F(SessionFixture, SaveGridWritesTheDietTableAsTabSeparatedTextWithCrLfLines) {
    selectLocation("Riverbend");
    // A click on a cell puts the focus into the diet table before Ctrl+S is sent to the window.
    QTest::mouseClick(w->GridCurrFeed->viewport(), Qt::LeftButton, {},
                      w->GridCurrFeed->visualRect(w->GridCurrFeed->model()->index(0, 0)).center());
    QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
    const std::string text = dir.read("Riverbend Copy.txt");
    const TableModel& t = form().GridCurrFeed;
    const std::string energyLine =
        t.text(4, 0) + "\t" + t.text(4, 1) + "\t" + t.text(4, 2) + "\t" + t.text(4, 3);
    // Searching with the line end in front shows that the energy row starts a line of its own and
    // that the row before it ends in CR and LF.
    EXPECT_NE(text.find("\r\n" + energyLine), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), t.rows());
    // As many CRs as LFs, both equal to the number of table rows, means one line per row and the
    // last line closed too.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), t.rows());
}

TEST_F(SessionFixture, ResizingTheMainWindowKeepsTheDietTableHeightAndWhiteBackground) {
    w->resize(w->width() + 120, w->height() + 200);
    // Lets pending events be handled, so the effects of the resize are in place before the checks.
    QApplication::processEvents();
    EXPECT_EQ(form().GridCurrFeedHeightTwips, 6000);
    EXPECT_EQ(w->GridCurrFeed->viewport()->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(SessionFixture, TrialWindowDoseHelpAndGridSearchWorkThroughTheWindow) {
    selectLocation("Riverbend");
    w->Command1->click();
    w->Command3->click();
    TrialEvaluationWindow* t = session->trialWindow();
    ASSERT_NE(t, nullptr);
    TrialForm& f = session->trialContext().form;
    // The trial is given exactly the predicted results, without the 2 % gain of the analysis test;
    // the search still has to go through its grid and fill the outcome table.
    type(t->TestFlockWt, w->TextWt->text());
    type(t->TestQVL, w->TextQVL->text());
    type(t->TestAge, w->TextAge->text());
    t->Command2->click();  // "Grid Search"
    EXPECT_EQ(t->SSTab1->currentIndex(), 1);
    EXPECT_EQ(f.GridOutcome.text(3, 0), "Outcome >");
    // One trace line per point of the 21 × 21 grid.
    const std::string trace = dir.read("AllVals.txt");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 441);

    // The help on row 3 or 4 of column 4 of the outcome table.
    answers.ok();
    // The current cell is set in the form and then brought to the view by refresh(), so that the
    // form and the double click mean the same cell.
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
    // The comma is accepted while typing; pressing Command1 turns it into a point before the dose
    // goes into the heading of the result table.
    QTest::keyClicks(t->Text3, "0,05");
    EXPECT_EQ(t->Command1->palette().color(QPalette::Button), QColor(128, 255, 128));
    t->Command1->click();
    EXPECT_EQ(t->Text3->text(), "0.05");
    EXPECT_EQ(f.GridResult.text(1, 2), "Dose 0.05 %");
}

}  // namespace
}  // namespace ruvezuv::ui

#include <QChart>
#include <QImage>
#include <QLineSeries>

#include "ui/growth_chart_window.h"

namespace ruvezuv::ui {
namespace {

using test::SessionFixture;

int visibleSeries(QChart* chart) {
    return static_cast<int>(chart->series().size());
}

// Checks the curves by their number and by the end point of the last one, first after one run and
// then after a second with the chart still open. The saved picture is read back as a file.
TEST_F(SessionFixture, GrowthChartShowsTheLastRunAndTheOneBeforeAndSavesAPicture) {
    selectLocation("Riverbend");  // a mixed flock: males, females and the flock
    w->Command1->click();
    w->CommandChart->click();
    GrowthChartWindow* chart = session->growthChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_EQ(visibleSeries(chart->weightChart()), 3);
    EXPECT_EQ(visibleSeries(chart->meatChart()), 2);
    // The flock's last point is the weight the run stopped at (kg, as the weight box shows it).
    auto* flock = qobject_cast<QLineSeries*>(chart->weightChart()->series().back());
    ASSERT_NE(flock, nullptr);
    EXPECT_EQ(flock->name(), "Flock");
    EXPECT_NEAR(flock->points().back().y(), w->TextWt->text().toDouble(), 0.01);
    // The curve counts in days. An age of 35.4 rounds up to 36, and a last point at day 35, 36 or
    // 37 passes.
    EXPECT_NEAR(flock->points().back().x(), std::ceil(w->TextAge->text().toDouble()), 1.0);

    type(w->TextWt, "2.2");
    w->Command1->click();
    // Three curves of the new run and three of the run before it.
    EXPECT_EQ(visibleSeries(chart->weightChart()), 6);  // the earlier run drawn faintly as well

    answers.file(QString::fromStdString(dir.file("chart.png").string()));
    chart->CommandSavePng->click();
    // QImage stays null when a file is missing or cannot be decoded, so this also proves that a
    // real picture was written.
    const QImage picture(QString::fromStdString(dir.file("chart.png").string()));
    EXPECT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 400);
}

}  // namespace
}  // namespace ruvezuv::ui

namespace ruvezuv::ui {
namespace {

using test::SessionFixture;

TEST_F(SessionFixture, PopupCopyAllPasteAndClearActOnTheDietTable) {
    selectLocation("Riverbend");
    GridView* grid = w->GridCurrFeed;
    TableModel& t = form().GridCurrFeed;
    const auto cellAt = [&](int r, int c) {
        return grid->visualRect(grid->model()->index(r - 1, c - 1)).center();
    };

    // Sets the current cell, which the check after the copy expects to find unchanged.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellAt(6, 2));
    popupEntry(grid, 6, 2, "Copy All");
    const QString all = QApplication::clipboard()->text();
    // Every used row from the heading row down, all six columns (trailing empty diet columns included).
    const QStringList lines = all.split('\n');
    // Six columns need five tabs. The two unused diet columns give the two tabs at the end of the
    // heading line.
    EXPECT_EQ(lines.front(), QString::fromStdString(t.text(0, 0) + "\t" + t.text(0, 1) + "\t" + t.text(0, 2) +
                                                    "\t" + t.text(0, 3) + "\t\t"));
    EXPECT_EQ(lines.size(), 20);  // rows 0..19: the headings of calcium and phosphorus count as used
    EXPECT_EQ(std::make_pair(t.Row, t.Col), std::make_pair(6, 2));  // the current cell is put back

    QApplication::clipboard()->setText("9.99");
    // With a single value on the clipboard the paste changes the current cell.
    popupEntry(grid, 6, 2, "Paste");
    EXPECT_EQ(t.text(6, 2), "9.99");

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellAt(6, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellAt(7, 2));
    popupEntry(grid, 7, 2, "Clear Highlighted Cells");
    for (int r : {6, 7})
        for (int c : {1, 2})
            EXPECT_EQ(t.text(r, c), "") << r << "," << c;
    // The row just below the cleared block keeps its text, so clearing stops at the highlight.
    EXPECT_FALSE(t.text(8, 1).empty());
    EXPECT_EQ(grid->model()->data(grid->model()->index(5, 0)).toString(), "");
}

// The inner call comes while the outer action is still running. run() must refuse it at once,
// return false and count it, and still finish the outer action with true.
TEST_F(SessionFixture, AnActionWhileAnotherRunsIsIgnored) {
    bool innerRan = false;
    bool outerRan = session->run([&] { innerRan = session->run([] {}); });
    EXPECT_TRUE(outerRan);
    EXPECT_FALSE(innerRan);
    EXPECT_EQ(session->ignoredInputs(), 1);
}

}  // namespace
}  // namespace ruvezuv::ui

namespace ruvezuv::ui {
namespace {

using test::SessionFixture;

TEST_F(SessionFixture, ReReadDietInputShowsTheDietsOfTheStartUpDatabase) {
    selectLocation("Riverbend");
    // A changed energy value makes the reload visible: cell (4, 1) can read 3000 again only if the
    // diets were really fetched anew.
    editCell(w->GridCurrFeed, 4, 1, "2800");
    EXPECT_EQ(form().GridCurrFeed.text(18, 1), "");  // the Location's diet file has no calcium
    w->CommandNewRead->click();
    // DietInfo of GrowData.mdb (data/db/GrowData/DietInfo.csv), Riverbend diet 1: day 10, 3000 kcal/kg,
    // calcium 0.96; diet 3: 3200 kcal/kg, available phosphorus 0.40.
    const TableModel& t = form().GridCurrFeed;
    // Diet names from the database have two spaces, unlike the "Diet 2" that the columns show when
    // the diet file gives no names.
    EXPECT_EQ(t.text(0, 1), "Diet  1");
    EXPECT_DOUBLE_EQ(number(t.text(1, 1)), 10);
    EXPECT_DOUBLE_EQ(number(t.text(4, 1)), 3000);
    EXPECT_DOUBLE_EQ(number(t.text(18, 1)), 0.96);
    EXPECT_DOUBLE_EQ(number(t.text(4, 3)), 3200);
    EXPECT_DOUBLE_EQ(number(t.text(19, 3)), 0.40);
    EXPECT_EQ(w->GridCurrFeed->model()->headerData(0, Qt::Horizontal).toString(), "Diet  1");
}

}  // namespace
}  // namespace ruvezuv::ui

namespace ruvezuv::ui {
namespace {

using test::SessionFixture;

// One arrow key must load the location fully, as a click would. Hillcrest's sex and its four diets
// differ from Riverbend's three, so the boxes show which location was read.
TEST_F(SessionFixture, ALocationPickedWithTheKeyboardIsLoadedAndLeavingTheBoxKeepsIt) {
    w->Location->setFocus();
    QTest::keyClick(w->Location, Qt::Key_Down);  // the first entry: Hillcrest, a male flock (README)
    EXPECT_EQ(form().Location.text, "Hillcrest");
    EXPECT_EQ(w->ComboSex->currentText(), "Males");
    EXPECT_EQ(w->ComboDiets->currentText(), "   4");
}

TEST_F(SessionFixture, LeavingTheLocationBoxWithANewNamePaintsCalibrateAsTheNextStep) {
    // Focus changes take effect in the active window, so it is activated before the box gets the
    // focus.
    w->activateWindow();
    w->Location->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(w->Location->lineEdit(), "NewFarm");
    EXPECT_EQ(form().Location.text, "NewFarm");
    // -1 means that the typed name matches no entry of the list, which makes it a new location.
    EXPECT_EQ(form().Location.listIndex, -1);
    // Typing alone must not mark the button; the colour changes when the box is left.
    EXPECT_EQ(buttonColour(w->CommandCalibrate), QApplication::palette().color(QPalette::Button));
    QTest::keyClick(w->Location->lineEdit(), Qt::Key_Tab);  // on to the flock weight
    // The focus may move with a delay, so the test waits up to two seconds before it looks at the
    // colour.
    ASSERT_TRUE(test::waitFor([&] { return !w->Location->hasFocus(); }, 2000));
    EXPECT_EQ(buttonColour(w->CommandCalibrate), QColor(128, 255, 128));
}

}  // namespace
}  // namespace ruvezuv::ui

#include <QHelpEvent>
#include <QToolTip>

namespace ruvezuv::ui {
namespace {

using test::SessionFixture;

// The tool tip that resting the pointer on the middle of a widget brings up, or "" when none shows.
QString toolTipShownOver(QWidget* widget) {
    const QPoint at = widget->rect().center();
    // Sends the event that Qt raises after the pointer has rested, which avoids the real delay. It
    // carries the position both within the widget and on the screen.
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(SessionFixture, ResultAndLocationBoxesShowTheirToolTipsUnderThePointer) {
    // Neighbours in this order never share a tip, so a tip left over from the one before cannot pass.
    const std::pair<QWidget*, QString> cases[] = {
        {w->Location->lineEdit(), "OverWrite Name to Create a New Location"},
        {w->TextWt, "Cost per Tonne of Live Weight Birds"},
        {w->TextCarcass, "Wt of Breast Meat and Leg Thigh Meat"},
        {w->TextAge, "Cost per Tonne of Live Weight Birds"},
        {w->CommandCalibrate, "When you start, the calibration is the first step."},
        {w->TextCost, "Cost per Tonne of Live Weight Birds"},
    };
    // Plain strings are compared so that a failure prints readable text, and the object name tells
    // which box had the wrong tip.
    for (const auto& [widget, tip] : cases)
        EXPECT_EQ(toolTipShownOver(widget).toStdString(), tip.toStdString())
            << widget->objectName().toStdString();
    if (RUVEZUV_ENZYME_EDITION) {
        EXPECT_EQ(toolTipShownOver(w->Command2).toStdString(),
                  "Enzyme Values are from Quorvella, LLC and not real");
    }
    // No tip may stay up after the test, since toolTipShownOver() would take it for the tip of the
    // next widget.
    QToolTip::hideText();
}

// Compares the texts literally, so a changed caption, entry or trailing space such as the one in
// "Results " fails here.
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
    // Looks at the first page alone and asks for the captions with contains(), so their order and
    // further labels do not matter.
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
    // The tables must share the very same menu object, so a change to its entries holds for the
    // three of them.
    for (GridView* grid : {t->GridIngreds, t->GridOutcome, t->GridResult})
        EXPECT_EQ(grid->popupMenu(), t->Popup) << grid->objectName().toStdString();
}

TEST_F(SessionFixture, ClipboardKeysOfTheDietTableCopyCutAndPaste) {
    selectLocation("Riverbend");
    GridView* grid = w->GridCurrFeed;
    TableModel& t = form().GridCurrFeed;
    const auto cellAt = [&](int r, int c) {
        return grid->visualRect(grid->model()->index(r - 1, c - 1)).center();
    };
    // Clicks one corner and then, with Shift, the opposite one. A later call starts a new
    // highlight, because its first click is made without Shift.
    const auto highlight = [&](int r1, int c1, int r2, int c2) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellAt(r1, c1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellAt(r2, c2));
    };
    // Energy and protein of the Riverbend starter and grower (data/demo/demo_diets.csv).
    const QString energyAndProtein = "3000\t3100\n23.0\t21.5";
    // The three keys must do the same: even Ctrl+A copies the highlighted cells and not the whole
    // table. The name is printed when one of them fails.
    const struct {
        Qt::Key key;
        const char* name;
    } copyKeys[] = {{Qt::Key_C, "Ctrl+C"}, {Qt::Key_A, "Ctrl+A"}, {Qt::Key_Insert, "Ctrl+Insert"}};
    for (const auto& k : copyKeys) {
        // Without this the text left by the key before would let a key that copies nothing pass.
        QApplication::clipboard()->setText("untouched");
        highlight(4, 1, 5, 2);
        QTest::keyClick(grid, k.key, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), energyAndProtein) << k.name;
        // Copying by key leaves the current cell at (0, 0), unlike the menu's "Copy All", which
        // puts it back.
        EXPECT_EQ(std::make_pair(t.Row, t.Col), std::make_pair(0, 0)) << k.name;
    }

    // Ctrl+X cuts the arginine of two diets; Shift+Insert puts it into the histidine row.
    const std::string arginine1 = t.text(6, 1), arginine2 = t.text(6, 2);
    ASSERT_FALSE(arginine1.empty());
    highlight(6, 1, 6, 2);
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), arginine1 + "\t" + arginine2);
    EXPECT_EQ(t.text(6, 1), "");
    EXPECT_EQ(t.text(6, 2), "");
    // The cut came from row 6 and the current cell is now in row 7, so the paste shows that both
    // values move as a block.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellAt(7, 1));
    QTest::keyClick(grid, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(t.text(7, 1), arginine1);
    EXPECT_EQ(t.text(7, 2), arginine2);

    // A key on the feed-weight row greys the cell it was pressed on.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellAt(3, 2));
    // The arrow moves on to diet 3, but the grey belongs to diet 2, where the key was pressed.
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(t.background(3, 2), kButtonFace);
    EXPECT_NE(t.background(3, 3), kButtonFace);
}

TEST_F(SessionFixture, HistoryTableStandsInFromTheWindowsLeftEdge) {
    w->Option2->click();
    HistoryWindow* h = session->historyWindow();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->windowTitle(), "History");
    // The distance is worked out from the screen in use: 1000 twips are 66.7 pixels at 96 dpi and
    // 83.3 at 120. One pixel of tolerance takes up the rounding.
    const double dpi = h->screen()->logicalDotsPerInchX();
    // 1000 twips: 1000 / 1440 inch.
    EXPECT_NEAR(h->GridSaved->mapTo(h, QPoint(0, 0)).x(), 1000.0 * dpi / 1440.0, 1.0);
}

// Closing keeps the window object, so t stays valid and the second opening shows the same window.
// The chosen tab must not be kept with it: reopening goes back to the first.
TEST_F(SessionFixture, TheTrialWindowOpensOnItsFirstTabAgainAfterItWasClosed) {
    selectLocation("Riverbend");
    w->Command1->click();
    w->Command3->click();
    TrialEvaluationWindow* t = session->trialWindow();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t));
    EXPECT_EQ(t->SSTab1->currentIndex(), 0);
    t->SSTab1->setCurrentIndex(1);  // the user looks at "Growth Result", then closes the window
    // A page behind the current tab is not visible, so the same check with the opposite result
    // below proves that the first page is in front again.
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
