/*
 * Drives the enzyme window without a screen: a harness writes a small DataEnzyme.mdb, fills the
 * diet grid of a main window and opens the enzyme window on them. Choosing an enzyme fills the
 * list of its ingredients, a double-click puts one in a row of the selection table, and the rates
 * typed beside it are used by RecalculateDiets to change the diet grid. The chosen ingredient
 * numbers are shared with the trial window through TrialState. Loading happens on the first
 * opening or after CancelEnzyme; hiding the window keeps its state.
 */
#include <gtest/gtest.h>

#include <optional>

#include "enzyme/enzyme_setup.h"
#include "mainwin/mdb_window_fixture.h"
#include "numfmt/numfmt.h"
#include "platform/mdb/jet4_writer.h"

namespace ruvezuv {
namespace {

// One record of Table1: enzyme, ingredient and improvements of nutrients 1..16 (nullopt = null).
struct EnzymeRecord {
    std::string enzyme;
    std::string ingredient;
    // Slot 0 stays unused so that the index equals the nutrient number in column names N1 to N16.
    std::array<std::optional<double>, 17> improvement{};  // slots 1..16
};

// Nutrients not listed keep their empty slot and are written as nulls, so {{1, 150}} fills N1
// only.
EnzymeRecord record(const std::string& enzyme, const std::string& ingredient,
                    std::initializer_list<std::pair<int, double>> values) {
    EnzymeRecord r{enzyme, ingredient, {}};
    for (const auto& [n, v] : values)
        r.improvement[static_cast<std::size_t>(n)] = v;
    return r;
}

// Builds the table in the column order ID, Enzyme, Ingredient, N1 to N16, with a Note column at
// the end that holds no improvement. The values in each row must be pushed in that same order,
// since they are matched to columns by position.
mdb::WriterTable table1(const std::vector<EnzymeRecord>& records) {
    using mdb::ColumnType;
    mdb::WriterTable t{
        "Table1",
        {{"ID", ColumnType::Long}, {"Enzyme", ColumnType::Text}, {"Ingredient", ColumnType::Text}},
        {}};
    for (int n = 1; n <= 16; ++n)
        t.columns.push_back({"N" + std::to_string(n), ColumnType::Double});
    t.columns.push_back({"Note", ColumnType::Text});
    int id = 0;
    for (const EnzymeRecord& r : records) {
        std::vector<DbValue> row{DbValue::num(++id), DbValue::str(r.enzyme), DbValue::str(r.ingredient)};
        for (int n = 1; n <= 16; ++n) {
            const auto& v = r.improvement[static_cast<std::size_t>(n)];
            // Null and 0 are kept apart in the file, so that the reading of nulls is tested too.
            row.push_back(v ? DbValue::num(*v) : DbValue::null());
        }
        row.push_back(DbValue::str("test values"));
        t.rows.push_back(std::move(row));
    }
    return t;
}

// The order of the records matters. It sets the order of the enzymes in the list and numbers the
// ingredients within each enzyme: Corn is ingredient 2 of Xylanase but 1 of Phytase. Bran has no
// improvement at all.
std::vector<EnzymeRecord> demoRecords() {
    return {
        record("Xylanase", "Wheat", {{1, 150}, {2, 0.5}}),
        record("Xylanase", "Corn", {{1, 60}}),
        record("Phytase", "Corn", {{1, 20}, {15, 0.2}, {16, 0.25}}),
        record("Phytase", "Soybean Meal", {{1, 10}, {15, 0.1}, {16, 0.12}}),
        record("Phytase", "Bran", {}),
    };
}

// A main window with two diets and the enzyme window on a written DataEnzyme.mdb.
struct EnzymeHarness {
    test::MdbMainWindowHarness h;
    TrialState trial;
    FrmEnzyme1 enzyme;
    // Members are built in the order they are declared, so the context has to come after the three
    // objects it is made from.
    EnzymeContext ctx{h.ctx, trial, enzyme};

    // Without an argument the demo table is written; nullopt writes no database, which gives the
    // missing-file case.
    explicit EnzymeHarness(const std::optional<std::vector<mdb::WriterTable>>& tables =
                               std::vector<mdb::WriterTable>{table1(demoRecords())}) {
        if (tables) {
            Result<std::string> bytes = mdb::buildJet4Database(*tables);
            EXPECT_TRUE(bytes.ok()) << bytes.error();
            // The file has to be in place before the window is opened at the end of the
            // constructor, because opening reads it.
            h.dir.write("DataEnzyme.mdb", *bytes);
        }
        h.model.DietCount = 2;
        // Diets are columns and nutrients are rows: nutrient n sits in row n + 3, so energy is row
        // 4, protein row 5, calcium row 18 and phosphorus row 19.
        for (int d = 1; d <= 2; ++d) {
            h.grid().setText(4, d, d == 1 ? "3000" : "3100");
            h.grid().setText(5, d, "22");
            for (int n = 3; n <= 16; ++n)
                h.grid().setText(n + 3, d, "1");
        }
        h.grid().setText(4, 3, "2900");  // a column beyond the diet count
        OpenEnzymeWindow(ctx);
    }

    TableModel& select() { return enzyme.form.selectionTable; }
    double cell(int row, int col) { return ParseNumberOf(h.grid().text(row, col)); }

    void chooseEnzyme(const std::string& name) {
        // ChooseEnzyme is given only the context, so the entry must be selected in the form before
        // it is called.
        enzyme.form.enzymeChoice.select(enzyme.form.enzymeChoice.findExact(name));
        ChooseEnzyme(ctx);
    }
    // The ingredient picked in ingredientChoice, then a double-click on selection row `row`.
    void chooseIngredient(int row, const std::string& name) {
        enzyme.form.ingredientChoice.select(enzyme.form.ingredientChoice.findExact(name));
        // The double-click acts on the current row, which must be set before the call.
        select().setCurrent(row, 0);
        ChooseEnzymeIngredient(ctx);
    }
};

TEST(EnzymeLoad, ListsTheEnzymesInRecordOrderWithNullsReadAsZero) {
    EnzymeHarness t;
    ASSERT_TRUE(t.h.dialogs.messages.empty()) << t.h.dialogs.messages[0];
    EXPECT_EQ(t.enzyme.form.enzymeChoice.items, (std::vector<std::string>{"Xylanase", "Phytase"}));
    // The ingredient list stays hidden until an enzyme is chosen, as it depends on it.
    EXPECT_FALSE(t.enzyme.form.ingredientChoice.visible);
    // Row 5 is the fifth record, below a heading row; its null N1 is shown as "0" in column 3.
    EXPECT_EQ(t.enzyme.form.enzymeRecordTable.text(5, 2), "Bran");
    EXPECT_EQ(t.enzyme.form.enzymeRecordTable.text(5, 3), "0");
    EXPECT_EQ(t.select().text(0, 0), "Ingredient Name");
    EXPECT_EQ(t.select().text(0, 5), "Diet 5");
    EXPECT_EQ(t.select().cols(), 6);
    EXPECT_EQ(t.enzyme.form.caption, "Enzyme Set Up");
    EXPECT_TRUE(t.enzyme.form.visible);

    t.chooseEnzyme("Phytase");
    EXPECT_TRUE(t.enzyme.form.ingredientChoice.visible);
    EXPECT_EQ(t.enzyme.form.ingredientChoice.items,
              (std::vector<std::string>{"Corn", "Soybean Meal", "Bran"}));
    // The first index is the enzyme, the third the ingredient within that enzyme and the last the
    // nutrient, all from 1: Phytase is 2 and its Soybean Meal is 2.
    EXPECT_EQ(t.enzyme.data->EnzymeMatrix[2][1][2][16], 0.12);
    EXPECT_EQ(t.enzyme.data->EnzymeMatrix[1][1][1][1], 150);
}

TEST(RecalculateDiets, TwentyPercentWithAnImprovementOf150RaisesEnergyBy30) {
    EnzymeHarness t;
    t.chooseEnzyme("Xylanase");
    t.chooseIngredient(1, "Wheat");
    // What is stored is the ingredient's number within the chosen enzyme, from 1, not its name.
    EXPECT_EQ(t.trial.SelectedIngredient[1], 1);
    EXPECT_EQ(t.select().text(1, 0), "Wheat");
    t.select().setText(1, 1, "20");
    t.select().setText(1, 2, "10");
    RecalculateDiets(t.ctx);
    EXPECT_TRUE(t.h.dialogs.messages.empty());
    // 3000 + 20 * 150 / 100 and 3100 + 10 * 150 / 100; protein 22 + 20 * 0.5 / 100.
    EXPECT_DOUBLE_EQ(t.cell(4, 1), 3030);
    EXPECT_DOUBLE_EQ(t.cell(4, 2), 3115);
    EXPECT_DOUBLE_EQ(t.cell(5, 1), 22.1);
    EXPECT_DOUBLE_EQ(t.cell(5, 2), 22.05);
    EXPECT_EQ(t.h.grid().text(4, 3), "2900");  // beyond the diet count
    // A successful recalculation hides the window; a refused one leaves it open.
    EXPECT_FALSE(t.enzyme.form.visible);

    // A second press adds the improvements once more, to what the table shows now.
    RecalculateDiets(t.ctx);
    EXPECT_DOUBLE_EQ(t.cell(4, 1), 3060);
    EXPECT_DOUBLE_EQ(t.cell(5, 1), 22.2);
}

TEST(RecalculateDiets, CalciumAndPhosphorusAreImprovedAndEmptyColumnsImproveNothing) {
    EnzymeHarness t;
    t.chooseEnzyme("Phytase");
    t.chooseIngredient(1, "Corn");
    t.chooseIngredient(2, "Soybean Meal");
    t.chooseIngredient(3, "Bran");
    t.select().setText(1, 1, "60");
    t.select().setText(2, 1, "30");
    t.select().setText(3, 1, "8");
    RecalculateDiets(t.ctx);
    // Energy 3000 + 60 * 20 / 100 + 30 * 10 / 100; calcium 1 + 60 * 0.2 / 100 + 30 * 0.1 / 100;
    // phosphorus 1 + 60 * 0.25 / 100 + 30 * 0.12 / 100. Bran's empty columns add nothing.
    EXPECT_DOUBLE_EQ(t.cell(4, 1), 3015);
    // Sums of decimal fractions such as 0.12 + 0.03 are not exact in a double, so a small
    // tolerance is used here.
    EXPECT_NEAR(t.cell(18, 1), 1.15, 1e-12);
    EXPECT_NEAR(t.cell(19, 1), 1.186, 1e-12);
    // The nutrients between energy and calcium have no improvement in these records and keep their
    // starting values, 22 for protein and 1 for the rest.
    for (int n = 2; n <= 14; ++n)
        EXPECT_DOUBLE_EQ(t.cell(n + 3, 1), n == 2 ? 22 : 1) << n;
    // Diet 2 has no inclusion rates: unchanged.
    EXPECT_DOUBLE_EQ(t.cell(4, 2), 3100);
    EXPECT_DOUBLE_EQ(t.cell(18, 2), 1);
}

TEST(RecalculateDiets, ARecordWithOnlyEmptyColumnsChangesNoValue) {
    EnzymeHarness t;
    t.chooseEnzyme("Phytase");
    t.chooseIngredient(1, "Bran");
    t.select().setText(1, 1, "50");
    t.select().setText(1, 2, "50");
    RecalculateDiets(t.ctx);
    // The expected energy 2900 + 100 * d is the harness's own 3000 for diet 1 and 3100 for diet 2.
    for (int d = 1; d <= 2; ++d)
        for (int n = 1; n <= 16; ++n)
            EXPECT_DOUBLE_EQ(t.cell(n + 3, d), n == 1 ? 2900 + 100 * d : n == 2 ? 22 : 1) << d << " " << n;
}

TEST(RecalculateDiets, WithoutAnIngredientOrAnEnzymeItAsksForAnEnzyme) {
    EnzymeHarness t;
    // No enzyme or ingredient has been chosen since the window opened.
    RecalculateDiets(t.ctx);
    ASSERT_EQ(t.h.dialogs.messages, std::vector<std::string>{"Choose an Enzyme"});
    EXPECT_EQ(t.h.grid().text(4, 1), "3000");
    EXPECT_TRUE(t.enzyme.form.visible);

    // An ingredient chosen in the trial window but no enzyme here.
    t.trial.SelectedIngredient[1] = 2;
    RecalculateDiets(t.ctx);
    // The messages pile up in the list, so a size of 2 means that the second press asked once
    // more.
    EXPECT_EQ(t.h.dialogs.messages.size(), 2u);
    EXPECT_EQ(t.h.grid().text(4, 1), "3000");
}

// An inclusion rate outside 0 to 100 % (or not a number) is refused with the ingredient and diet
// named: no diet changes and the window stays open. A row beyond the diet count is not looked at.
TEST(RecalculateDiets, RatesThatAreNoShareOfTheDietAreRefusedAndChangeNothing) {
    // "12abc" is refused although it begins with a number: the whole text must be one.
    for (const char* rate : {"-100", "abc", "1e308", "100.5", "12abc"}) {
        EnzymeHarness t;
        t.chooseEnzyme("Xylanase");
        t.chooseIngredient(1, "Wheat");
        t.select().setText(1, 1, "20");
        t.select().setText(1, 2, rate);
        RecalculateDiets(t.ctx);
        ASSERT_EQ(t.h.dialogs.messages.size(), 1u) << rate;
        // rfind with position 0 matches only at the start, so the message must begin with these
        // words.
        EXPECT_EQ(t.h.dialogs.messages[0].rfind(
                      "The inclusion rate of Wheat in diet 2 (\"" + std::string(rate) + "\")", 0),
                  0u)
            << t.h.dialogs.messages[0];
        // Diet 1 had a good rate of 20 and is still unchanged, so the rates are all checked before
        // the first value is written.
        EXPECT_EQ(t.h.grid().text(4, 1), "3000") << rate;
        EXPECT_EQ(t.h.grid().text(4, 2), "3100") << rate;
        EXPECT_TRUE(t.enzyme.form.visible);
    }
    EnzymeHarness t;
    t.chooseEnzyme("Xylanase");
    t.chooseIngredient(1, "Wheat");
    // 0 and 100 are both allowed; the full 100 % of wheat adds the whole 150 to the 3100 of diet
    // 2.
    t.select().setText(1, 1, "0");
    t.select().setText(1, 2, "100");
    t.select().setText(1, 3, "-5");  // the programme has two diets
    RecalculateDiets(t.ctx);
    EXPECT_TRUE(t.h.dialogs.messages.empty());
    EXPECT_DOUBLE_EQ(t.cell(4, 2), 3250);
}

TEST(ChooseIngredient, ASecondDoubleClickEmptiesTheRowAndTheChoiceIsSharedWithTheTrial) {
    EnzymeHarness t;
    t.chooseEnzyme("Phytase");
    t.chooseIngredient(2, "Soybean Meal");
    EXPECT_EQ(t.trial.SelectedIngredient[2], 2);
    // Row 2 already shows an ingredient, so this double-click empties it instead of filling it,
    // whatever the list has selected.
    t.select().setCurrent(2, 0);
    ChooseEnzymeIngredient(t.ctx);
    EXPECT_EQ(t.select().text(2, 0), "");
    // Emptying the row clears its text only; the shared number stays until another ingredient is
    // put in the row.
    EXPECT_EQ(t.trial.SelectedIngredient[2], 2);
    t.chooseIngredient(2, "Bran");
    EXPECT_EQ(t.trial.SelectedIngredient[2], 3);
    t.select().setCurrent(0, 0);  // the heading row takes no ingredient
    ChooseEnzymeIngredient(t.ctx);
    EXPECT_EQ(t.select().text(0, 0), "Ingredient Name");
}

TEST(EnzymeLoad, MoreThanTenEnzymesOrFiftyIngredientsAreCutWithANote) {
    std::vector<EnzymeRecord> records;
    // Twelve enzymes against room for ten: 11 and 12 are dropped. Enzyme 12 also has 56
    // ingredients, but it is not loaded, so there is one note and not two.
    for (int e = 1; e <= 12; ++e)
        records.push_back(record("Enzyme " + std::to_string(e), "Wheat", {{1, 10.0 * e}}));
    for (int i = 1; i <= 55; ++i)
        records.push_back(
            record("Enzyme 12", "Ingredient " + std::to_string(i), {{1, static_cast<double>(i)}}));
    std::vector<EnzymeRecord> big;
    // Each improvement equals its ingredient's number, so a value read from the wrong slot would
    // give itself away.
    for (int i = 1; i <= 55; ++i)
        big.push_back(record("Big", "Ingredient " + std::to_string(i), {{16, static_cast<double>(i)}}));

    EnzymeHarness many({{table1(records)}});
    EXPECT_EQ(many.enzyme.form.enzymeChoice.items.size(), 10u);
    EXPECT_EQ(many.enzyme.form.enzymeChoice.items.back(), "Enzyme 10");
    EXPECT_EQ(many.enzyme.form.notes.size(), 1u);

    EnzymeHarness wide({{table1(big)}});
    wide.chooseEnzyme("Big");
    ASSERT_EQ(wide.enzyme.form.ingredientChoice.items.size(), 50u);
    EXPECT_EQ(wide.enzyme.form.ingredientChoice.items.back(), "Ingredient 50");
    // The last ingredient that fits must be stored whole, up to its last nutrient.
    EXPECT_EQ(wide.enzyme.data->EnzymeMatrix[1][1][50][16], 50);
    EXPECT_EQ(wide.enzyme.form.notes.size(), 1u);
    wide.chooseIngredient(1, "Ingredient 50");
    wide.select().setText(1, 1, "10");
    RecalculateDiets(wide.ctx);
    // The last ingredient also works in the calculation: phosphorus goes from 1 to 1 + 10 * 50 /
    // 100 = 6.
    EXPECT_DOUBLE_EQ(wide.cell(19, 1), 1 + 10 * 50.0 / 100);
}

TEST(EnzymeLoad, AMissingFileOrTableGivesAClearMessageAndNoEnzymes) {
    EnzymeHarness noFile(std::nullopt);
    ASSERT_EQ(noFile.h.dialogs.messages.size(), 1u);
    EXPECT_NE(noFile.h.dialogs.messages[0].find("DataEnzyme.mdb"), std::string::npos);
    EXPECT_TRUE(noFile.enzyme.form.enzymeChoice.items.empty());
    // The window opens even when there is nothing to choose from.
    EXPECT_TRUE(noFile.enzyme.form.visible);

    mdb::WriterTable other = table1(demoRecords());
    // The file can be read but lacks the expected table, so the message has to name the table and
    // not the file alone.
    other.name = "Enzymes";
    EnzymeHarness noTable({{other}});
    ASSERT_EQ(noTable.h.dialogs.messages.size(), 1u);
    EXPECT_NE(noTable.h.dialogs.messages[0].find("Table1"), std::string::npos);
    EXPECT_TRUE(noTable.enzyme.form.enzymeChoice.items.empty());

    // A table without records is no error: the list is empty and no message appears.
    EnzymeHarness empty({{table1({})}});
    EXPECT_TRUE(empty.h.dialogs.messages.empty());
    EXPECT_TRUE(empty.enzyme.form.enzymeChoice.items.empty());
}

TEST(EnzymeLoad, TheProgramFolderCopyServesWhenTheDataFolderHasNoneAndTheMessageNamesBothFolders) {
    EnzymeHarness t;  // DataEnzyme.mdb lies in the harness folder, which is the program folder
    const std::string programFolder = t.h.state().ProgramFolder;
    // The data folder now points to a place where no enzyme table was written, which leaves the
    // copy in the program folder.
    t.h.state().DataFolder = programFolder + "locations/";
    // The constructor has already loaded the window. Without unloading it first, the next opening
    // would show the old contents and search no folder.
    CancelEnzyme(t.ctx);
    OpenEnzymeWindow(t.ctx);
    EXPECT_TRUE(t.h.dialogs.messages.empty()) << t.h.dialogs.messages[0];
    EXPECT_EQ(t.enzyme.form.enzymeChoice.items, (std::vector<std::string>{"Xylanase", "Phytase"}));

    EnzymeHarness none(std::nullopt);
    // Drops the message from the constructor's own opening, so that the count below is that of the
    // second opening alone.
    none.h.dialogs.messages.clear();
    none.h.state().DataFolder = none.h.state().ProgramFolder + "locations/";
    CancelEnzyme(none.ctx);
    OpenEnzymeWindow(none.ctx);
    ASSERT_EQ(none.h.dialogs.messages.size(), 1u);
    EXPECT_NE(none.h.dialogs.messages[0].find(none.h.state().DataFolder), std::string::npos);
    EXPECT_NE(none.h.dialogs.messages[0].find(" nor in " + none.h.state().ProgramFolder), std::string::npos)
        << none.h.dialogs.messages[0];
}

TEST(EnzymeWindow, CancelUnloadsSoTheNextOpeningReadsAgainWhileHidingKeepsTheChoices) {
    EnzymeHarness t;
    t.chooseEnzyme("Xylanase");
    t.chooseIngredient(1, "Corn");
    // Hides the window directly, without CancelEnzyme, so the loaded table and the choices stay.
    t.enzyme.form.visible = false;
    OpenEnzymeWindow(t.ctx);
    EXPECT_EQ(t.select().text(1, 0), "Corn");

    CancelEnzyme(t.ctx);
    EXPECT_FALSE(t.enzyme.form.visible);
    // An index of -1 means that no enzyme is selected.
    EXPECT_EQ(t.enzyme.form.enzymeChoice.listIndex, -1);
    OpenEnzymeWindow(t.ctx);
    EXPECT_EQ(t.select().text(1, 0), "");
    // The two enzymes are back because the file was read again, while the ingredient put in row 1
    // is gone.
    EXPECT_EQ(t.enzyme.form.enzymeChoice.items.size(), 2u);
}

TEST(EnzymeWindow, KeysActWithoutModifiersAndThePopupActsOnTheTablePressedLast) {
    EnzymeHarness t;
    t.select().setText(1, 1, "20");
    t.select().setText(1, 2, "30");
    // The range is given as first row, first column, last row, last column. Cells of one row are
    // joined by tabs on the clipboard.
    t.select().select(1, 1, 1, 2);
    EXPECT_TRUE(SelectionTableKey(t.ctx, 'c'));
    EXPECT_EQ(t.h.clipboard.contents, "20\t30");
    t.select().select(1, 1, 1, 2);  // a copy moves the current cell to the corner
    EXPECT_TRUE(SelectionTableKey(t.ctx, 'X'));
    EXPECT_EQ(t.select().text(1, 1), "");
    EXPECT_EQ(t.select().text(1, 2), "");
    t.select().setCurrent(1, 1);
    // The paste starts at the current cell and uses what the cut left on the clipboard, so the 20
    // returns to its place.
    EXPECT_TRUE(SelectionTableKey(t.ctx, 'p'));
    EXPECT_EQ(t.select().text(1, 1), "20");
    // False tells the caller that the key was not used; letters with a meaning work in either
    // case.
    EXPECT_FALSE(SelectionTableKey(t.ctx, 'Q'));

    ASSERT_EQ(t.enzyme.form.selectionTableMenu.size(), 4u);
    EXPECT_EQ(t.enzyme.form.selectionTableMenu[1].caption, "Copy All");
    // The popup commands work on the grid held in ActiveGrid, here the diet grid, so command 0
    // copies its energy cell.
    t.h.state().ActiveGrid = &t.h.grid();
    t.h.grid().select(4, 1, 4, 1);
    EnzymePopupCommand(t.ctx, 0);
    EXPECT_EQ(t.h.clipboard.contents, "3000");
    // Pressing the selection table makes it the active one, and the next popup command acts on it
    // instead of the diet grid.
    SelectionTablePressed(t.ctx);
    t.select().select(1, 2, 1, 2);
    EnzymePopupCommand(t.ctx, 2);
    EXPECT_EQ(t.select().text(1, 2), "");
}

}  // namespace
}  // namespace ruvezuv
