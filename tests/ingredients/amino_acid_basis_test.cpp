// A library on another amino-acid basis than the diet table is converted with its digestibility
// coefficients or refused, naming both bases; never used as it is.
#include <gtest/gtest.h>

#include "ingredients/amino_acid_basis.h"
#include "ingredients/ingredient_library.h"

namespace ruvezuv {
namespace {

IngredientLibrary parsed(const std::string& text) {
    Result<IngredientFile> file = ParseIngredientFile(text);
    EXPECT_TRUE(file.ok()) << file.error();
    return file ? file->library : IngredientLibrary{};
}

const char* const kWithCoefficients =
    "basis,Total\n"
    "name,price_per_tonne,min_percent,max_percent,ME,CP,Lys,Met,Na,Lys digestibility,Met digestibility\n"
    "Maize,220,0,70,3350,8.5,0.26,0.18,0.02,80,90\n"
    "Soybean meal,480,0,45,2440,48.5,3.02,0.67,0.02,90,92\n"
    "DL-methionine,3600,0,0.5,5020,58.1,0,99,0,0,100\n";

TEST(AminoAcidBasis, TheSameBasisLeavesTheLibraryAsItIs) {
    const IngredientLibrary lib = parsed(kWithCoefficients);
    Result<IngredientLibrary> same = OnAminoAcidBasis(lib, "Total");
    ASSERT_TRUE(same.ok());
    EXPECT_EQ(same->nutrientNames, lib.nutrientNames);
    EXPECT_EQ(same->ingredients[1].nutrients, lib.ingredients[1].nutrients);
}

TEST(AminoAcidBasis, TotalAminoAcidsBecomeAvailableWithEachIngredientsCoefficientAndBack) {
    const IngredientLibrary lib = parsed(kWithCoefficients);
    Result<IngredientLibrary> avail = OnAminoAcidBasis(lib, "Avail");
    ASSERT_TRUE(avail.ok()) << avail.error();
    EXPECT_EQ(avail->aminoAcidBasis, "Avail");
    // The coefficients are gone; energy, protein and sodium are not amino acids and stay.
    EXPECT_EQ(avail->nutrientNames, (std::vector<std::string>{"ME", "CP", "Lys", "Met", "Na"}));
    const std::size_t lys = *avail->nutrientColumn("Lys");
    const std::size_t met = *avail->nutrientColumn("Met");
    EXPECT_DOUBLE_EQ(avail->ingredients[0].nutrients[lys], 0.26 * 0.80);
    EXPECT_DOUBLE_EQ(avail->ingredients[1].nutrients[lys], 3.02 * 0.90);
    EXPECT_DOUBLE_EQ(avail->ingredients[1].nutrients[met], 0.67 * 0.92);
    EXPECT_EQ(avail->ingredients[1].nutrients[*avail->nutrientColumn("CP")], 48.5);
    EXPECT_EQ(avail->ingredients[0].nutrients[*avail->nutrientColumn("Na")], 0.02);
    // Available is never more than total.
    for (std::size_t i = 0; i < lib.ingredients.size(); ++i) {
        EXPECT_LE(avail->ingredients[i].nutrients[lys],
                  lib.ingredients[i].nutrients[*lib.nutrientColumn("Lys")]);
    }

    IngredientLibrary availWithCoefficients = lib;
    availWithCoefficients.aminoAcidBasis = "Avail";
    Result<IngredientLibrary> total = OnAminoAcidBasis(availWithCoefficients, "Total");
    ASSERT_TRUE(total.ok()) << total.error();
    EXPECT_DOUBLE_EQ(total->ingredients[1].nutrients[*total->nutrientColumn("Lys")], 3.02 / 0.90);
    // Free methionine is wholly digestible; a lysine it does not hold needs no coefficient.
    EXPECT_DOUBLE_EQ(total->ingredients[2].nutrients[*total->nutrientColumn("Met")], 99);
}

TEST(AminoAcidBasis, AMismatchWithoutCoefficientsIsRefusedNamingBothBasesAndTheMissingColumns) {
    const struct {
        const char* text;
        const char* basis;
        std::vector<std::string> named;
    } cases[] = {
        {"basis,Total\nname,price_per_tonne,min_percent,max_percent,ME,CP,Lys,Met\nMaize,220,0,70,3350,8.5,0."
         "26,0.18\n",
         "Avail",
         {"Total", "Avail", "Lys digestibility", "Met digestibility"}},
        {"basis,Total\nname,price_per_tonne,min_percent,max_percent,ME,Lys,Met,Lys digestibility\n"
         "Maize,220,0,70,3350,0.26,0.18,80\n",
         "Avail",
         {"Total", "Avail", "Met digestibility"}},
        {"basis,Avail\nname,price_per_tonne,min_percent,max_percent,ME,Lys,Lys digestibility\n"
         "Odd meal,220,0,70,3350,0.26,0\n",
         "Total",
         {"Avail", "Total", "Odd meal", "Lys"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Result<IngredientLibrary> r = OnAminoAcidBasis(parsed(c.text), c.basis);
        ASSERT_FALSE(r.ok());
        for (const std::string& word : c.named) {
            EXPECT_NE(r.error().find(word), std::string::npos) << r.error();
        }
    }
}

}  // namespace
}  // namespace ruvezuv
