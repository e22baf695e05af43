#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "model_checker.h"
#include "qt_app.h"
#include "ui/grid_item_model.h"
#include "ui/grid_view.h"
#include "ui/twips.h"

namespace ruvezuv::ui {
namespace {

// A small diet table: heading row and column, three diets, three nutrients.
TableModel dietTable() {
    TableModel t(4, 4);
    const char* rows[] = {"Diet Type", "Energy", "Protein", "Lysine "};
    for (int r = 0; r < 4; ++r)
        t.setText(r, 0, rows[r]);
    for (int d = 1; d <= 3; ++d) {
        t.setText(0, d, "Diet  " + std::to_string(d));
        t.setText(1, d, std::to_string(2900 + 100 * d));
        t.setText(2, d, std::to_string(24 - d));
        t.setText(3, d, "1." + std::to_string(d));
    }
    return t;
}

class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureQtApp();
        table = dietTable();
        view = std::make_unique<GridView>(table);
        view->resize(500, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    QPoint centreOf(int tableRow, int tableCol) {
        return view->visualRect(view->model()->index(tableRow - 1, tableCol - 1)).center();
    }
    TableModel table;
    std::unique_ptr<GridView> view;
};

TEST_F(GridViewTest, HeadingRowAndColumnAreTheHeadersAndTheBodyIsTheRest) {
    GridItemModel& m = *view->gridModel();
    test::CheckedModel checked(&m);
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Diet  1");
    EXPECT_EQ(m.headerData(2, Qt::Vertical, Qt::DisplayRole).toString(), "Lysine ");
    EXPECT_EQ(m.data(m.index(0, 0), Qt::DisplayRole).toString(), "3000");
    EXPECT_EQ(m.data(m.index(2, 2), Qt::DisplayRole).toString(), "1.3");
}

TEST_F(GridViewTest, TheUsersEditReachesTheTableAndIsReportedOnceInTableCoordinates) {
    std::vector<std::pair<int, int>> edits;
    view->onCellEdited = [&](int r, int c) { edits.emplace_back(r, c); };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(2, 3));
    // The first key opens the cell's editor, which has the focus for the rest, as for a user.
    QTest::keyClick(view.get(), Qt::Key_2);
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "2.5");
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits from the event loop.
    test::waitFor([&] { return !edits.empty(); });
    EXPECT_EQ(table.text(2, 3), "22.5");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], std::make_pair(2, 3));
}

// The main window greys a feed-weight cell on every key pressed in it and refreshes the table; Enter
// reaches the table from the open editor before the editor commits. The typed text must survive that
// refresh (Tab commits at once and always kept it).
TEST_F(GridViewTest, EnterKeepsTheTypedTextWhenTheKeyHandlerRefreshesTheTable) {
    for (const Qt::Key commitKey : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab}) {
        table = dietTable();
        view->refresh();
        std::vector<std::pair<int, int>> edits;
        view->onCellEdited = [&](int r, int c) { edits.emplace_back(r, c); };
        view->onKey = [&](QKeyEvent*) {
            table.setBackground(table.Row, table.Col, rgb(212, 208, 200));
            view->refresh();
            return false;
        };
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(2, 2));
        QTest::keyClick(view.get(), Qt::Key_1);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, ".75");
        QTest::keyClick(editor, commitKey);
        test::waitFor([&] { return !edits.empty(); });
        EXPECT_EQ(table.text(2, 2), "1.75") << "key " << commitKey;
        ASSERT_EQ(edits.size(), 1u) << "key " << commitKey;
        EXPECT_EQ(edits[0], std::make_pair(2, 2));
        EXPECT_EQ(table.background(2, 2), rgb(212, 208, 200));
        view->onKey = nullptr;
        view->onCellEdited = nullptr;
        if (commitKey == Qt::Key_Tab)
            break;  // Tab opens the next cell's editor
        // The editor closes from the event loop; the next round opens a new one.
        test::waitFor([&] {
            for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible())
                    return false;
            return true;
        });
    }
}

TEST_F(GridViewTest, ChangesMadeByTheLogicShowAfterARefresh) {
    table.setText(1, 2, "3333");
    table.setBackground(2, 1, rgb(255, 179, 255));
    table.setAlignment(3, 3, CellAlign::Left);
    view->refresh();
    GridItemModel& m = *view->gridModel();
    EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString(), "3333");
    EXPECT_EQ(m.data(m.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 179, 255));
    EXPECT_FALSE(m.data(m.index(1, 1), Qt::BackgroundRole).isValid());
    const auto align = [&](int r, int c) {
        return m.data(m.index(r, c), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(align(2, 2), Qt::AlignLeft);
    EXPECT_EQ(align(2, 1), Qt::AlignRight);  // a number, aligned as a spreadsheet would

    table.resize(6, 5);
    table.setText(5, 4, "added");
    view->refresh();
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.data(m.index(4, 3), Qt::DisplayRole).toString(), "added");
}

TEST_F(GridViewTest, ASelectionMadeWithTheMouseIsTheTablesCurrentCellAndOppositeCorner) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(3, 3));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOf(1, 2));
    // The cell pressed first stays the current cell; the selection extends to the opposite corner.
    EXPECT_EQ(table.Row, 3);
    EXPECT_EQ(table.Col, 3);
    EXPECT_EQ(table.RowSel, 1);
    EXPECT_EQ(table.ColSel, 2);
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(std::make_tuple(table.Row, table.Col, table.RowSel, table.ColSel), std::make_tuple(3, 3, 2, 2));
}

TEST_F(GridViewTest, ASelectionSetByTheLogicIsShownByTheView) {
    table.select(1, 1, 2, 3);
    view->refresh();
    EXPECT_EQ(view->currentIndex(), view->model()->index(1, 2));  // the moving end, table cell (2, 3)
    EXPECT_EQ(view->selectionModel()->selectedIndexes().size(), 6);
    // A current cell on a heading (where a copy leaves it) selects nothing of the body.
    table.setCurrent(0, 0);
    view->refresh();
    EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(GridViewTest, KeysGoToTheOwnerFirstAndTheRestToTheTable) {
    std::vector<int> offered;
    view->onKey = [&](QKeyEvent* e) {
        if (e->key() != Qt::Key_Control)
            offered.push_back(e->key());
        return e->key() == Qt::Key_C && (e->modifiers() & Qt::ControlModifier);
    };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(1, 1));
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    const auto editing = [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; };
    EXPECT_FALSE(editing());
    QTest::keyClick(view.get(), Qt::Key_7);
    EXPECT_TRUE(editing());
    EXPECT_EQ(offered, (std::vector<int>{Qt::Key_C, Qt::Key_7}));
}

TEST_F(GridViewTest, RightButtonOpensThePopupMenuAndKeepsTheHighlightedCells) {
    QMenu menu;
    menu.addAction("Copy Highlighted Cells");
    view->setPopupMenu(&menu);
    int presses = 0;
    view->onPressed = [&] { ++presses; };
    table.select(1, 1, 3, 2);
    view->refresh();
    bool menuShown = false;
    QTimer::singleShot(50, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = popup == &menu;
            popup->close();
        }
    });
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, centreOf(2, 3));
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(std::make_tuple(table.Row, table.Col, table.RowSel, table.ColSel), std::make_tuple(1, 1, 3, 2));
}

TEST_F(GridViewTest, APressOnAHeadingCountsAsAPressOnTheTableAndTheRightButtonOpensThePopupThere) {
    QMenu menu;
    menu.addAction("Paste");
    view->setPopupMenu(&menu);
    int presses = 0;
    view->onPressed = [&] { ++presses; };
    QHeaderView* rowHeadings = view->verticalHeader();
    QHeaderView* dietNames = view->horizontalHeader();
    const QPoint lysine(rowHeadings->width() / 2, rowHeadings->sectionViewportPosition(2) + 3);
    const QPoint diet2(dietNames->sectionViewportPosition(1) + 3, dietNames->height() / 2);
    for (const auto& [header, at] : {std::make_pair(rowHeadings, lysine), std::make_pair(dietNames, diet2)}) {
        const int before = presses;
        bool menuShown = false;
        QTimer::singleShot(50, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                menuShown = popup == &menu;
                popup->close();
            }
        });
        QTest::mouseClick(header->viewport(), Qt::RightButton, {}, at);
        EXPECT_TRUE(menuShown) << (header == rowHeadings ? "row heading" : "diet name");
        EXPECT_EQ(presses, before + 1);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(presses, before + 2);
    }
}

TEST_F(GridViewTest, ColumnWidthsComeFromTwipsAtTheScreensDotsPerInch) {
    if (view->screen()->logicalDotsPerInchX() != 96)
        GTEST_SKIP() << "the worked values are for 96 dots per inch";
    // 1440 twips per inch: 1500 twips are 100 pixels, 2400 are 160, 14000 are 933.
    table.setColWidth(1, 1500);
    table.setColWidth(0, 2400);
    view->refresh();
    EXPECT_EQ(view->columnWidth(0), 100);
    EXPECT_EQ(view->verticalHeader()->width(), 160);
    EXPECT_EQ(twipsToPixels(14000, view.get()), 933);
}

}  // namespace
}  // namespace ruvezuv::ui
