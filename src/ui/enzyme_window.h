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

    QLabel* LabelHelp = nullptr;
    QComboBox* ComboEnzyme = nullptr;
    QComboBox* ComboIngred = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Notes = nullptr;
    GridView* GridSelect = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QMenu* Popup1 = nullptr;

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
