#pragma once
#include <QWidget>
#include <string>
#include <vector>

#include "gridclip/gridclip.h"
#include "ingredients/ingredient_library.h"
#include "platform/table_model.h"

class QLabel;
class QMenu;
class QPushButton;

namespace ruvezuv::ui {

class DesktopSession;
class GridView;

// File > "Ingredient Library...": the prices and inclusion limits of the ingredients the least-cost
// formulation mixes feeds from, in a table with the clipboard keys and pop-up menu of the other tables.
// It opens the data folder's ingredients.csv, or the one shipped with the program, and saves into the
// data folder (written whole to a temporary name and renamed into place). Analyses are shown, not
// edited: a paste over them is undone.
class IngredientLibraryWindow : public QWidget {
    Q_OBJECT
public:
    explicit IngredientLibraryWindow(DesktopSession& session, QWidget* parent = nullptr);
    // The table view goes before the table it shows.
    ~IngredientLibraryWindow() override;

    // Reads the library again (what was typed and not saved is dropped).
    void load();
    // Checks every price and limit and saves; a cell that cannot be taken is said and nothing is written.
    bool save();
    // A price or limit was typed since the library was read or saved.
    bool hasUnsavedEdits() const;
    // Before the edits are left (the window closed, the optimiser started on the file): with unsaved
    // edits, asks "Save the changes to the ingredient library?". Save saves, Discard reads the file again;
    // true when the caller may go on, false when the user cancelled or the save failed.
    bool askToSaveEdits();

    TableModel& table() { return table_; }
    const std::string& loadedFrom() const { return loadedFrom_; }
    std::string savePath() const;

    GridView* Grid = nullptr;
    QLabel* PathLine = nullptr;
    QLabel* StatusLine = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* ReloadButton = nullptr;
    QMenu* Popup = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void clipboardCommand(GridKey key);
    void noteShown();
    void refresh();

    DesktopSession& session_;
    TableModel table_;
    IngredientFile file_;
    std::string loadedFrom_;
    std::vector<std::string> shownAtLoad_;  // every cell's text as read or saved
};

void registerIngredientLibraryWindow(DesktopSession& session);

}  // namespace ruvezuv::ui
