#pragma once
#include <QMainWindow>

#include "mainwin/astart_form.h"
#include "presentation/next_step.h"
#include "presentation/unit_words.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QMenu;
class QAction;

namespace ruvezuv::ui {

class DesktopSession;
class EconomicsPanel;
class GridView;

// Form Astart.
// The main window: a view of the AstartForm. Every user action writes the widget's state into
// the form and runs the one handler of that action through the session; afterwards (and at every
// repaint request of a long command) `pullForm` shows the form again.
class MainWindowView : public QMainWindow {
    Q_OBJECT
public:
    MainWindowView(DesktopSession& session, AstartForm& form);
    // The diet table goes first: its model's callbacks read this window's members.
    ~MainWindowView() override;

    void pullForm();

    // The widgets, named as the form's controls, for the session and the tests.
    QComboBox* Location = nullptr;
    QLineEdit* TextWt = nullptr;
    QComboBox* ComboSex = nullptr;
    QLineEdit* TextQVL = nullptr;
    QLineEdit* TextAge = nullptr;
    QComboBox* ComboDiets = nullptr;
    QLineEdit* TextCost = nullptr;
    QLineEdit* TextCarcass = nullptr;
    QLineEdit* TextPredictedQVL = nullptr;
    QLineEdit* TextPredictedAge = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QComboBox* ComboWts = nullptr;
    QComboBox* ComboEnergy = nullptr;
    QComboBox* ComboAAs = nullptr;
    QComboBox* ComboFeedCost = nullptr;
    QComboBox* ComboMales = nullptr;
    QComboBox* ComboFemales = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* CommandCalibrate = nullptr;
    QPushButton* CommandNewRead = nullptr;
    QPushButton* CommandSave = nullptr;
    QPushButton* CommandImport = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* CommandChart = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    GridView* GridCurrFeed = nullptr;
    EconomicsPanel* Economics = nullptr;
    QAction* IngredientLibraryAction = nullptr;
    QMenu* Popup1 = nullptr;

    // What the window adds to the form: the unit after each flock and result box, the line under
    // the table saying what limited the flock, the data folder in the status bar.
    QLabel* UnitWt = nullptr;
    QLabel* UnitQVL = nullptr;
    QLabel* UnitAge = nullptr;
    QLabel* UnitCost = nullptr;
    QLabel* UnitCarcass = nullptr;
    QLabel* UnitPredictedQVL = nullptr;
    QLabel* UnitPredictedAge = nullptr;
    QLabel* LimitingLine = nullptr;
    QLabel* DataFolderLabel = nullptr;
    QAction* CalculateAction = nullptr;
    QAction* CalibrateAction = nullptr;
    QAction* OptimiseAction = nullptr;
    QAction* OpenLocationAction = nullptr;
    QAction* SaveGridAction = nullptr;
    QAction* GuideAction = nullptr;
    QMenu* FileMenu = nullptr;
    QMenu* HelpMenu = nullptr;

    // Says `text` in the status bar for a while (the logic's own status line comes back after it).
    void tellStatus(const QString& text);
    // The one command painted as next, or kCommands.
    NextStep::Command nextStep() const { return nextStep_.next(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFlockBox();
    QWidget* buildChoicesBox();
    QWidget* buildCommandsBox();
    QWidget* buildRulesBox();
    void buildDietTable();
    void buildMenus();
    void connectChoices();
    void connectCommands();
    void connectDietTable();
    void pullLabels();
    void pullStatus();
    void pullUnits();
    void pullCommands();
    QWidget* withUnit(QWidget* field, QLabel*& unit, const char* name);
    QString guideAnchorHere() const;

    DesktopSession& session_;
    AstartForm& form_;
    static constexpr int kFlockRows = 10;
    QLabel* labels_[kFlockRows] = {};
    NextStep nextStep_;
    UnitChoice shownUnits_{-2, -2, -2};
    QString told_;
    qint64 toldUntilMs_ = 0;
    QLabel* status_ = nullptr;
    bool closing_ = false;
};

}  // namespace ruvezuv::ui
