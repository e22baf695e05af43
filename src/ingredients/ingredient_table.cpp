#include "ingredients/ingredient_table.h"

#include "ingredients/csv_line.h"

namespace ruvezuv {
namespace {

const char* const kEditedHeadings[] = {"Price/t", "Min %", "Max %"};

std::optional<double> cellNumber(const std::string& text) {
    std::string t = TrimmedCopy(text);
    if (const std::size_t comma = t.find(','); comma != std::string::npos)
        t[comma] = '.';
    return CsvCellNumber(t);
}

}  // namespace

void ShowIngredientTable(const IngredientLibrary& library, TableModel& table) {
    const int rows = 1 + static_cast<int>(library.ingredients.size());
    const int cols = kIngredientFirstNutrientCol + static_cast<int>(library.nutrientNames.size());
    table.resize(rows, cols);
    table.setText(0, 0, "Ingredient");
    for (int c = kIngredientPriceCol; c <= kIngredientMaxCol; ++c)
        table.setText(0, c, kEditedHeadings[c - kIngredientPriceCol]);
    for (std::size_t i = 0; i < library.ingredients.size(); ++i) {
        const Ingredient& ing = library.ingredients[i];
        const int r = 1 + static_cast<int>(i);
        table.setText(r, kIngredientPriceCol, CsvNumber(ing.pricePerTonne));
        table.setText(r, kIngredientMinCol, CsvNumber(ing.minPercent));
        table.setText(r, kIngredientMaxCol, CsvNumber(ing.maxPercent));
    }
    RestoreFixedIngredientCells(library, table);
}

void RestoreFixedIngredientCells(const IngredientLibrary& library, TableModel& table) {
    for (std::size_t n = 0; n < library.nutrientNames.size(); ++n)
        table.setText(0, kIngredientFirstNutrientCol + static_cast<int>(n), library.nutrientNames[n]);
    for (std::size_t i = 0; i < library.ingredients.size(); ++i) {
        const Ingredient& ing = library.ingredients[i];
        const int r = 1 + static_cast<int>(i);
        table.setText(r, 0, ing.name);
        for (std::size_t n = 0; n < ing.nutrients.size(); ++n)
            table.setText(r, kIngredientFirstNutrientCol + static_cast<int>(n), CsvNumber(ing.nutrients[n]));
    }
}

Result<IngredientLibrary> CollectIngredientTable(const TableModel& table, const IngredientLibrary& library) {
    using R = Result<IngredientLibrary>;
    IngredientLibrary changed = library;
    for (std::size_t i = 0; i < library.ingredients.size(); ++i) {
        const int r = 1 + static_cast<int>(i);
        const std::string& name = library.ingredients[i].name;
        IngredientEdit edit{name, {}, {}, {}};
        std::optional<double>* fields[] = {&edit.pricePerTonne, &edit.minPercent, &edit.maxPercent};
        for (int c = kIngredientPriceCol; c <= kIngredientMaxCol; ++c) {
            const std::optional<double> v = cellNumber(table.text(r, c));
            if (!v)
                return R::failure(name + ", " + kEditedHeadings[c - kIngredientPriceCol] + ": \"" +
                                  table.text(r, c) + "\" is not a number.");
            *fields[c - kIngredientPriceCol] = v;
        }
        if (std::string fault = EditIngredient(changed, edit); !fault.empty())
            return R::failure(fault + ".");
    }
    return changed;
}

}  // namespace ruvezuv
