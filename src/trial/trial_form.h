#pragma once
#include <array>
#include <functional>
#include <string>

#include "platform/controls.h"
#include "platform/table_model.h"

namespace ruvezuv {

// Where a table sits on its tab, in twips, and whether it is shown.
struct GridPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = true;
};

// A tab container: captions and the tab shown.
struct TabControl {
    std::array<std::string, 3> captions{};
    int current = 0;
    int widthTwips = 0;
};

// An entry of a pop-up menu.
struct MenuItem {
    std::string caption;
    bool visible = true;
};

// The trial window FrmTrial as a plain form model. The logic of src/trial reads and writes it; the
// Qt window binds to it.
struct TrialForm {
    std::string caption = "Enzyme/Ingredient/Process Evaluation";
    int widthTwips = 0;

    TabControl SSTab1{{"Test Input", "Growth Result", "Ingredient Results"}, 0, 11000};

    // Tab 0, "Test Input".
    Label Label4{
        "This will evaluate the Source of a Single Change in Performance using the Ingredients selected "
        "below.  Place the Results from the Test Below."};
    TextBox TestFlockWt;
    Label Label1{"Final Flock Weight"};
    TextBox TestQVL;
    Label Label2{"Flock Feed Conversion"};
    TextBox TestAge;
    Label Label3{"Final Age"};
    ComboBox ComboIngred;
    TableModel GridIngreds;
    GridPlacement GridIngredsPlace;
    Label Label6{
        "Select Each Ingredient and then double click on the line where you want it to go. If an error is "
        "made, double click again, move to another row and come back."};
    Button CommandAnal{"Run Analysis",
                       "The Analysis Uses the Nutritional Inputs and Growth  on the Main Grid as the Control "
                       "Treatment"};
    Button Command2{"Grid Search", ""};

    // Tab 1, "Growth Result".
    Label Label5{"Results "};
    TableModel GridOutcome;
    GridPlacement GridOutcomePlace;

    // Tab 2, "Ingredient Results".
    TableModel GridResult;
    GridPlacement GridResultPlace;
    int gridResultHeaderHeightTwips = 0;  // row 0
    bool gridResultHeaderWraps = false;
    TextBox Text1;
    TextBox Text2;
    TextBox Text3;
    Button Command1{"Enter the Dose then Click Here", ""};

    // The pop-up menu of the three tables.
    MenuItem Copyhot{"Copy Highlighted Cells"};
    MenuItem Copyall{"Copy All Data"};
    MenuItem clear{"Clear Highlighted Cells"};
    MenuItem apaste{"Paste"};

    // A line for the window's status bar and the evaluations of the analysis now running.
    std::string statusText;
    long evaluations = 0;

    // Called by the long commands at every colour change so the view can repaint at once; the headless
    // front ends leave it empty, and `repaintRequests` counts the calls so tests can see them.
    std::function<void()> repaintHook;
    long repaintRequests = 0;
    void requestRepaint() {
        ++repaintRequests;
        if (repaintHook)
            repaintHook();
    }
};

}  // namespace ruvezuv
