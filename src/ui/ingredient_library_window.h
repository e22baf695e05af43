#pragma once
#include <QWidget>
#include <string>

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

    TableModel& table() { return table_; }
    const std::string& loadedFrom() const { return loadedFrom_; }
    std::string savePath() const;

    GridView* Grid = nullptr;
    QLabel* PathLine = nullptr;
    QLabel* StatusLine = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* ReloadButton = nullptr;
    QMenu* Popup = nullptr;

private:
    void clipboardCommand(GridKey key);
    void refresh();

    DesktopSession& session_;
    TableModel table_;
    IngredientFile file_;
    std::string loadedFrom_;
};

void registerIngredientLibraryWindow(DesktopSession& session);

}  // namespace ruvezuv::ui
