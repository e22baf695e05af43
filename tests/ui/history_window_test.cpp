// The history window opened from the main window.
#include <gtest/gtest.h>

#include <QRadioButton>

#include "session_fixture.h"
#include "ui/history_window.h"
#include "window_helpers.h"

namespace ruvezuv::ui {
namespace {

using test::SessionFixture;

TEST_F(SessionFixture, KeepTrackShowsTheHistoryAndFollowsLaterRuns) {
    selectLocation("Riverbend");
    w->calculateButton->click();
    type(w->flockWeightBox, "2.8");
    w->calculateButton->click();
    w->keepTrackOption->click();
    HistoryWindow* h = session->historyWindow();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isVisible());
    // The option works as a button: the click opens the window and leaves the option unchecked, so
    // it can be clicked again.
    EXPECT_FALSE(w->keepTrackOption->isChecked());
    const TableModel& saved = h->gridSavedModel();
    EXPECT_EQ(saved.text(0, 1), "Current");
    EXPECT_EQ(saved.text(2, 0), "Live Weight");
    EXPECT_EQ(saved.text(2, 1), form().runHistoryTable.text(2, 1));
    EXPECT_NE(saved.text(2, 1), saved.text(2, 2));  // two different targets
    // Section 4 of the header is table column 5, the oldest of the five runs.
    EXPECT_EQ(h->historyTable->model()->headerData(4, Qt::Horizontal).toString(), "Initial");

    type(w->flockWeightBox, "2.6");
    w->calculateButton->click();
    w->keepTrackOption->click();
    EXPECT_EQ(saved.text(2, 1), form().runHistoryTable.text(2, 1));  // still open: it follows the run
    // The reference saved is read again after this, so closing must keep the window object and its
    // table alive.
    h->close();
    w->keepTrackOption->click();
    EXPECT_EQ(saved.text(2, 1), form().runHistoryTable.text(2, 1));  // loaded again: the same history
}

// "Keep Track" is a toggle: pressed again it closes the history it opened, and its frame lies on the
// screen, title bar and all.
TEST_F(SessionFixture, KeepTrackPressedAgainClosesTheHistory) {
    w->keepTrackOption->click();
    HistoryWindow* h = session->historyWindow();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isVisible());
    EXPECT_GE(h->frameGeometry().top(), h->screen()->availableGeometry().top());
    w->keepTrackOption->click();
    EXPECT_FALSE(h->isVisible());
    w->keepTrackOption->click();
    EXPECT_TRUE(h->isVisible());
}

TEST_F(SessionFixture, HistoryTableStandsInFromTheWindowsLeftEdge) {
    w->keepTrackOption->click();
    HistoryWindow* h = session->historyWindow();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->windowTitle(), "History");
    // The dots per inch come from the window's own screen. At 96 the distance is 1000 * 96 / 1440
    // = 66.7 pixels, and the tolerance of one pixel absorbs the rounding.
    const double dpi = h->screen()->logicalDotsPerInchX();
    // 1000 twips: 1000 / 1440 inch.
    EXPECT_NEAR(h->historyTable->mapTo(h, QPoint(0, 0)).x(), 1000.0 * dpi / 1440.0, 1.0);
}

}  // namespace
}  // namespace ruvezuv::ui
