#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/table_model.h"

namespace ruvezuv {

// One entry of a pop-up menu: its caption and the shortcut it shows.
struct MenuEntry {
    std::string caption;
    std::string shortcut;
};

// The controls of the main window Astart as a plain form model. The logic of src/mainwin, src/calc,
// src/location and src/calibration reads and writes these; the Qt window binds to them.
struct AstartForm {
    std::string caption = "Ruvezuv Growth by Quorvella, LLC";
    int widthTwips = 14000;

    ComboBox Location;
    Label LabelLocation{"Location Name"};
    TextBox TextWt;
    Label LabelWt{"Flock Weight"};
    ComboBox ComboSex;
    Label LabelSex{"Flock Sex"};
    TextBox TextQVL;
    Label LabelQVL{"Flock Feed Conversion"};
    TextBox TextAge;
    Label LabelAge{"Average Flock Age, Days"};
    ComboBox ComboDiets;
    Label LabelDiets{"No. of Diets"};
    TextBox TextCost;
    Label LabelCost{"Cost per Bird"};
    TextBox TextCarcass;
    Label LabelCarcass{"Carcass Wts."};
    // What the last run predicts; the flock's own figures stay in TextQVL and TextAge as typed.
    TextBox TextPredictedQVL;
    Label LabelPredictedQVL{"Predicted feed conversion"};
    TextBox TextPredictedAge;
    Label LabelPredictedAge{"Predicted age"};

    CheckBox Check1;
    CheckBox Check2;
    CheckBox Check3;

    ComboBox ComboWts;
    ComboBox ComboEnergy;
    ComboBox ComboAAs;
    ComboBox ComboFeedCost;
    ComboBox ComboMales;
    ComboBox ComboFemales;

    Button Command1;
    Button CommandCalibrate;
    Button CommandNewRead;
    Button CommandSave;
    Button CommandImport;
    Button Command3;
    Button Command2;
    OptionButton Option1;
    OptionButton Option2;

    TableModel GridCurrFeed;
    TableModel GridSave;
    // Set again at every resize of the window.
    int GridCurrFeedHeightTwips = 6000;

    // The diet table's pop-up menu (the clipboard commands).
    std::vector<MenuEntry> Popup1;

    // A line for the window's status bar (for example the evaluations of a running calibration).
    std::string statusText;
    // Number of model evaluations of the long command now running (calibration, trial analysis).
    long evaluations = 0;

    // Called by long commands at every colour change so the view can repaint at once. The headless
    // front ends leave it empty; `repaintRequests` counts the calls so tests can see them.
    std::function<void()> repaintHook;
    long repaintRequests = 0;
    void requestRepaint() {
        ++repaintRequests;
        if (repaintHook)
            repaintHook();
    }
};

}  // namespace ruvezuv
