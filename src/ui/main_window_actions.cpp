// The user actions of the main window: each one writes the widget's state into the form and runs
// the one handler of the logic for it.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "calc/calculate_run.h"
#include "mainwin/diet_edit.h"
#include "mainwin/save_location.h"
#include "mainwin/selection.h"
#include "mainwin/startup.h"
#include "ui/control_binding.h"
#include "ui/desktop_session.h"
#include "ui/grid_view.h"
#include "ui/main_window.h"

namespace ruvezuv::ui {

namespace {

void bindText(QLineEdit* edit, TextBox& box) {
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [&box](const QString& text) { box.text = text.toStdString(); });
}

}  // namespace

void MainWindowView::connectChoices() {
    connect(Location, &QComboBox::activated, this, [this](int index) {
        // Picking SEARCH may move to another folder: that is said in the status bar.
        const std::string before = session_.main().state.DataFolder;
        session_.run([this, index] {
            form_.Location.select(index);
            SelectLocation(session_.context());
        });
        session_.noticeFolderAndLocation(before, "SEARCH");
    });
    connect(Location, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Only typing reaches here: a pull blocks the box's signals.
        if (text.toStdString() == form_.Location.text)
            return;
        session_.run([this, text] {
            pushText(form_.Location, text.toStdString());
            LocationTextEdited(session_.context());
        });
    });

    const auto bindChoice = [this](QComboBox* combo, ComboBox& box, ChoiceBox which) {
        connect(combo, &QComboBox::activated, this, [this, &box, which](int index) {
            session_.run([this, &box, which, index] {
                box.select(index);
                ChoiceChanged(session_.context(), which);
            });
        });
        if (combo->isEditable()) {
            connect(combo, &QComboBox::editTextChanged, this, [this, &box, which](const QString& text) {
                if (text.toStdString() == box.text)
                    return;
                session_.run([this, &box, which, text] {
                    pushText(box, text.toStdString());
                    ChoiceChanged(session_.context(), which);
                });
            });
        }
    };
    bindChoice(ComboSex, form_.ComboSex, ChoiceBox::Sex);
    bindChoice(ComboDiets, form_.ComboDiets, ChoiceBox::Diets);
    bindChoice(ComboWts, form_.ComboWts, ChoiceBox::Wts);
    bindChoice(ComboEnergy, form_.ComboEnergy, ChoiceBox::Energy);
    bindChoice(ComboAAs, form_.ComboAAs, ChoiceBox::AAs);
    bindChoice(ComboFeedCost, form_.ComboFeedCost, ChoiceBox::FeedCost);
    bindChoice(ComboMales, form_.ComboMales, ChoiceBox::Males);
    bindChoice(ComboFemales, form_.ComboFemales, ChoiceBox::Females);

    bindText(TextWt, form_.TextWt);
    bindText(TextQVL, form_.TextQVL);
    bindText(TextAge, form_.TextAge);
    bindText(TextCost, form_.TextCost);
    bindText(TextCarcass, form_.TextCarcass);

    const auto bindRule = [this](QCheckBox* check, CheckBox& box, RatioRule rule) {
        connect(check, &QCheckBox::clicked, this, [this, check, &box, rule] {
            session_.run([this, check, &box, rule] {
                box.checked = check->isChecked();
                RatioCheckClicked(session_.context(), rule);
            });
        });
    };
    bindRule(Check1, form_.Check1, RatioRule::Protein);
    bindRule(Check2, form_.Check2, RatioRule::Lysine);
    bindRule(Check3, form_.Check3, RatioRule::Energy);
}

void MainWindowView::connectCommands() {
    const auto bindButton = [this](QPushButton* button, std::function<void(AppContext&)> handler) {
        connect(button, &QPushButton::clicked, this, [this, handler = std::move(handler)] {
            session_.run([this, &handler] { handler(session_.context()); });
        });
    };
    connect(Command1, &QPushButton::clicked, this, [this] {
        nextStep_.pressed(NextStep::Calculate);
        session_.calculate();
    });
    connect(CommandCalibrate, &QPushButton::clicked, this, [this] {
        nextStep_.pressed(NextStep::Calibrate);
        session_.calibrate();
    });
    connect(CommandNewRead, &QPushButton::clicked, this, [this] { session_.rereadDietInput(); });
    connect(CommandSave, &QPushButton::clicked, this, [this] { nextStep_.pressed(NextStep::Save); });
    bindButton(CommandSave, [](AppContext& ctx) { SaveLocation(ctx); });
    bindButton(CommandImport, [](AppContext& ctx) { ruvezuv::CommandImport(ctx); });
    bindButton(Command3, [](AppContext& ctx) { EvaluateTrialClicked(ctx); });
    bindButton(Command2, [](AppContext& ctx) { AddEnzymeClicked(ctx); });
    connect(CommandChart, &QPushButton::clicked, this, [this] { session_.openGrowthChart(); });

    connect(Option1, &QRadioButton::clicked, this, [this] {
        session_.run([this] {
            form_.Option1.value = true;
            MoreInformationClicked(session_.context());
        });
    });
    connect(Option2, &QRadioButton::clicked, this, [this] {
        session_.run([this] {
            form_.Option2.value = true;
            KeepTrackClicked(session_.context());
        });
    });
}

void MainWindowView::connectDietTable() {
    GridCurrFeed->onPressed = [this] { DietGridMousePressed(session_.context()); };
    GridCurrFeed->onCellEdited = [this](int row, int col) {
        session_.run([this, row, col] { DietCellEdited(session_.context(), row, col); });
    };
    GridCurrFeed->onKey = [this](QKeyEvent* event) {
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        bool handled = false;
        session_.run(
            [&] { handled = DietGridKeyPressed(session_.context(), toGridKey(event->key()), ctrl, shift); });
        return handled;
    };
}

}  // namespace ruvezuv::ui
