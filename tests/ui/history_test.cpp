#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "mainwin/history.h"
#include "session_fixture.h"
#include "ui/grid_item_model.h"
#include "ui/history_window.h"

namespace ruvezuv::ui {
namespace {

using test::SessionFixture;

TEST_F(SessionFixture, TheHistoryFollowsEveryRunNamesTheLocationAndWhatChangedAndCopies) {
    selectLocation("Riverbend");
    w->keepTrackOption->click();  // opened before any run
    HistoryWindow* h = session->historyWindow();
    ASSERT_NE(h, nullptr);
    const TableModel& saved = h->gridSavedModel();
    EXPECT_EQ(saved.text(2, 1), "");

    w->calculateButton->click();
    type(w->flockWeightBox, "2.8");
    w->calculateButton->click();
    editCell(w->dietTable, 8, 2, "1.05");  // lysine of the grower
    w->calculateButton->click();
    ASSERT_TRUE(h->isVisible());
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(saved.text(2, c), form().runHistoryTable.text(2, c)) << c;
    EXPECT_TRUE(h->LocationLine->text().contains("Current: Riverbend"))
        << h->LocationLine->text().toStdString();
    const QString changes = h->ChangesLine->text();
    EXPECT_TRUE(changes.contains("Diet 2, Lysine")) << changes.toStdString();
    EXPECT_FALSE(changes.contains("Flock Weight")) << changes.toStdString();

    // "Live Weight" differs between the second run (2.8) and the first: bold, the earlier value in its tip.
    GridItemModel* model = h->historyTable->gridModel();
    const QModelIndex previousWeight = model->index(2 - 1, 2 - 1);
    EXPECT_TRUE(model->data(previousWeight, Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(model->data(previousWeight, Qt::ToolTipRole)
                    .toString()
                    .contains(QString::fromStdString(saved.text(2, 3))));
    EXPECT_FALSE(model->data(model->index(1 - 1, 1 - 1), Qt::FontRole).value<QFont>().bold());  // same sex

    // Ctrl+C copies the highlighted cells as tab-separated text; the pop-up menu's "Copy All" the table.
    h->activateWindow();
    h->historyTable->setFocus();
    h->historyTable->setCurrentIndex(model->index(0, 0));
    h->historyTable->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(1, 1)),
                                              QItemSelectionModel::ClearAndSelect);
    QApplication::clipboard()->setText("untouched");
    QTest::keyClick(h->historyTable, Qt::Key_C, Qt::ControlModifier);
    const std::string expected =
        saved.text(1, 1) + "\t" + saved.text(1, 2) + "\n" + saved.text(2, 1) + "\t" + saved.text(2, 2);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
    ASSERT_EQ(h->tableMenu->actions().size(), 2);
    h->tableMenu->actions()[0]->trigger();
    const QString all = QApplication::clipboard()->text();
    EXPECT_TRUE(all.startsWith("\tCurrent\tPrevious\tEarlier\tEarlier\tInitial\n")) << all.toStdString();
    EXPECT_EQ(all.count('\n'), kHistoryLastRow);  // the heading row and every history row but the last
}

}  // namespace
}  // namespace ruvezuv::ui
