#pragma once
#include <QWidget>
#include <functional>

#include "enzyme/enzyme_setup.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace ruvezuv::ui {

class DesktopSession;
class GridView;

// The selection table once laid out: as wide as its six columns, and at least this tall.
inline constexpr int kSelectionTableWidthTwips = 10000;
inline constexpr int kSelectionTableHeightTwips = 2000;

// Form FrmEnzyme1.
// The enzyme set-up window: a view of FrmEnzyme1. Every opening loads it when it is not
// loaded (the first one, and the first after "Cancel").
class EnzymeWindow : public QWidget {
    Q_OBJECT
public:
    explicit EnzymeWindow(DesktopSession& session, QWidget* parent = nullptr);
    ~EnzymeWindow() override;

    void pullForm();
    FrmEnzyme1& model() { return enzyme_; }
    EnzymeContext& context() { return ctx_; }

    QLabel* headingLabel = nullptr;         // LabelHelp
    QComboBox* enzymeChoice = nullptr;      // ComboEnzyme
    QComboBox* ingredientChoice = nullptr;  // ComboIngred
    QLabel* inclusionRateLabel = nullptr;   // Label1
    QLabel* instructionsLabel = nullptr;    // Label2
    QLabel* Notes = nullptr;
    GridView* selectionTable = nullptr;        // GridSelect
    QPushButton* recalculateButton = nullptr;  // OKButton
    QPushButton* cancelButton = nullptr;       // CancelButton
    QMenu* selectionTableMenu = nullptr;       // Popup1

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void act(const std::function<void()>& handler);

    DesktopSession& session_;
    FrmEnzyme1 enzyme_;
    EnzymeContext ctx_;
};

// Registers the window with the session so that "Add an Enzyme" opens it.
void registerFrmEnzyme1(DesktopSession& session);

}  // namespace ruvezuv::ui
