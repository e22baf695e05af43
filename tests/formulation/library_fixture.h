#pragma once
#include <string>
#include <vector>

#include "ingredients/ingredient_library.h"

namespace ruvezuv::test {

// A library whose optimum can be worked out by hand: each ingredient's price and the nutrients given.
inline IngredientLibrary HandLibrary(std::vector<std::string> nutrients,
                                     std::vector<Ingredient> ingredients) {
    IngredientLibrary lib;
    lib.nutrientNames = std::move(nutrients);
    lib.ingredients = std::move(ingredients);
    return lib;
}

inline Ingredient HandIngredient(std::string name, double price, std::vector<double> nutrients,
                                 double minPercent = 0, double maxPercent = 100) {
    return {std::move(name), price, minPercent, maxPercent, std::move(nutrients)};
}

}  // namespace ruvezuv::test
