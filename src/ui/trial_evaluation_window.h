#pragma once
#include <QWidget>

#include "trial/trial_context.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ruvezuv::ui {

class DesktopSession;
class GridView;

// Form FrmTrial.
// The trial evaluation window: a view of the TrialForm. Its three tables share one pop-up
// menu that acts on the table pressed last.
class TrialEvaluationWindow : public QWidget {
    Q_OBJECT
public:
    TrialEvaluationWindow(DesktopSession& session, TrialContext& ctx, QWidget* parent = nullptr);

    void pullForm();

    QTabWidget* SSTab1 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* TestFlockWt = nullptr;
    QLineEdit* TestQVL = nullptr;
    QLineEdit* TestAge = nullptr;
    QComboBox* ComboIngred = nullptr;
    GridView* GridIngreds = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* CommandAnal = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label5 = nullptr;
    GridView* GridOutcome = nullptr;
    GridView* GridResult = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command1 = nullptr;
    QMenu* Popup = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildInputTab();
    QWidget* buildOutcomeTab();
    QWidget* buildResultTab();
    void buildPopup();
    void connectGrid(GridView* view, TableModel& table);
    void popupCommand(int index);
    bool ingredientKey(QKeyEvent* event);

    DesktopSession& session_;
    TrialContext& ctx_;
    QLabel* labels_[3] = {};
    QLabel* status_ = nullptr;
};

}  // namespace ruvezuv::ui
