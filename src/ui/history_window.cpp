#include "ui/history_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "mainwin/history.h"
#include "ui/grid_view.h"
#include "ui/twips.h"

namespace ruvezuv::ui {

namespace {
constexpr int kHistoryRows = 12;
constexpr int kHistoryCols = 6;
}  // namespace

void LoadHistoryCopy(const TableModel& gridSave, TableModel& gridSaved) {
    if (gridSaved.rows() < kHistoryRows || gridSaved.cols() < kHistoryCols)
        gridSaved.resize(kHistoryRows, kHistoryCols);
    WriteHistoryHeadings(gridSaved);
    for (int r = 1; r < kHistoryRows; ++r)
        for (int c = 1; c < kHistoryCols; ++c)
            gridSaved.setText(r, c, gridSave.text(r, c));
}

HistoryWindow::HistoryWindow(const TableModel& gridSave, QWidget* parent)
    : QWidget(parent, Qt::Window), gridSave_(gridSave), gridSaved_(kHistoryRows, kHistoryCols) {
    setObjectName("FrmHistory");
    setWindowTitle("History");
    gridSaved_.editable = false;
    gridSaved_.setColWidth(0, 1500);
    for (int c = 1; c < kHistoryCols; ++c)
        gridSaved_.setColWidth(c, 1150);
    GridSaved = new GridView(gridSaved_, this);
    GridSaved->setObjectName("GridSaved");
    GridSaved->setFocusPolicy(Qt::NoFocus);
    GridSaved->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridSaved->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    // The table stands 1000 twips in from the window's left edge.
    QMargins margins = layout->contentsMargins();
    margins.setLeft(twipsToPixels(1000, this));
    layout->setContentsMargins(margins);
    auto* note =
        new QLabel(tr("The last runs of \"Calculate with Diets in Grid\", newest first; \"Initial\" is the "
                      "first run since the program started."),
                   this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(GridSaved);
    load();
    // The table is 5800 twips wide; the window as tall as its 4485 twips or the rows need.
    const int rowsHeight = GridSaved->horizontalHeader()->sizeHint().height() +
                           (kHistoryRows - 1) * GridSaved->verticalHeader()->defaultSectionSize() + 4;
    GridSaved->setMinimumSize(
        std::max(twipsToPixels(5800, this), GridSaved->verticalHeader()->width() + 5 * 80),
        std::max(twipsToPixels(2910, this), rowsHeight));
    resize(sizeHint().width(), std::max(twipsToPixels(4485, this), sizeHint().height()));
}

void HistoryWindow::load() {
    LoadHistoryCopy(gridSave_, gridSaved_);
    pullForm();
}

void HistoryWindow::pullForm() {
    GridSaved->refresh();
}

}  // namespace ruvezuv::ui
