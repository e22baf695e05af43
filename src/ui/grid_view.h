#pragma once
#include <QTableView>
#include <functional>

#include "gridclip/gridclip.h"
#include "platform/table_model.h"

class QAbstractButton;
class QMenu;

namespace ruvezuv::ui {

class GridItemModel;

// Maps a key press to the table key handling's keys; GridKey::Other for everything else.
GridKey toGridKey(int qtKey);

// A table view bound to a TableModel: current cell and selection kept equal in both directions,
// per-cell colours and alignment, column widths from twips, the user's edits reported once per cell,
// a pop-up menu on the right button and key presses offered to the owner first.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(TableModel& table, QWidget* parent = nullptr);

    TableModel& table() { return table_; }
    GridItemModel* gridModel() const { return model_; }

    // Called after the user finished editing cell (row, col), in table coordinates.
    std::function<void(int row, int col)> onCellEdited;
    // Called on every mouse press (before the pop-up menu opens on a right press).
    std::function<void()> onPressed;
    // Offered every key press first; true when it was handled and must not reach the table.
    std::function<bool(QKeyEvent*)> onKey;
    // Double-click anywhere in the table (the current cell has moved to the clicked cell).
    std::function<void()> onDoubleClicked;

    void setPopupMenu(QMenu* menu) { popup_ = menu; }
    QMenu* popupMenu() const { return popup_; }

    // Pulls the table: contents, size, widths and the selection. Cheap when nothing changed.
    void refresh();
    // The view's current cell and selection written into the table now.
    void pushSelection();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void applyWidths();
    void fitUnsizedColumns();
    void applySelection();

    TableModel& table_;
    GridItemModel* model_;
    QMenu* popup_ = nullptr;
    QAbstractButton* corner_ = nullptr;
    bool applying_ = false;
    // The selection last exchanged with the table, to tell the logic's moves from the user's.
    int lastRow_ = -1, lastCol_ = -1, lastRowSel_ = -1, lastColSel_ = -1;
    std::vector<int> lastWidths_;
};

}  // namespace ruvezuv::ui
