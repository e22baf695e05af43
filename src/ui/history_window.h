#pragma once
#include <QWidget>

#include "platform/table_model.h"

namespace ruvezuv::ui {

class GridView;

// Fills the History window's table: the headings, then rows 1..11 and columns 1..5 of the run history.
void LoadHistoryCopy(const TableModel& gridSave, TableModel& gridSaved);

// FrmHistory: the run history side by side. It shows the copy of GridSave taken when it was loaded;
// closing unloads it, so the next "Keep Track" takes a fresh copy.
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit HistoryWindow(const TableModel& gridSave, QWidget* parent = nullptr);

    void load();
    void pullForm();
    TableModel& gridSavedModel() { return gridSaved_; }
    GridView* GridSaved = nullptr;

private:
    const TableModel& gridSave_;
    TableModel gridSaved_;
};

}  // namespace ruvezuv::ui
