#include <gtest/gtest.h>

#include "formulation/formulation.h"
#include "formulation/library_fixture.h"

namespace ruvezuv {
namespace {

IngredientLibrary lysThrLibrary() {
    return test::HandLibrary({"Lys", "Thr", "CP"}, {test::HandIngredient("Base", 100, {0.5, 0.4, 12})});
}

TEST(FeedSpecification, ReadsLimitsRatiosAndOpenEnds) {
    const Result<FeedSpecification> spec = ParseFeedSpecification(
        "nutrient,min,max\r\nLysine,1.1,\r\nThr/Lys,0.65,\r\nCP,,22.5\r\n\r\n# a comment\nthr,0.2,0.9\n",
        lysThrLibrary());
    ASSERT_TRUE(spec.ok()) << spec.error();
    ASSERT_EQ(spec.value().limits.size(), 4u);
    const auto& l = spec.value().limits;
    // Names come back in the library's spelling.
    EXPECT_EQ(l[0].label(), "Lys");
    EXPECT_EQ(l[0].min, 1.1);
    EXPECT_FALSE(l[0].max);
    EXPECT_EQ(l[1].label(), "Thr/Lys");
    EXPECT_EQ(l[1].min, 0.65);
    EXPECT_FALSE(l[2].min);
    EXPECT_EQ(l[2].max, 22.5);
    EXPECT_EQ(l[3].nutrient, "Thr");
}

TEST(FeedSpecification, RefusesWhatCannotBeMeantWithTheLineNamed) {
    const struct {
        const char* text;
        const char* words;
    } cases[] = {
        {"nutrient;min;max\nLys,1,\n", "header"},          {"nutrient,min,max\nLys,1,\nNa,0.1,\n", "line 3"},
        {"nutrient,min,max\nLys,,\n", "neither"},          {"nutrient,min,max\nLys,1.2,1.1\n", "above"},
        {"nutrient,min,max\nLys,1.2x,\n", "not a number"}, {"nutrient,min,max\nLys,1,2,3\n", "line 2"},
        {"nutrient,min,max\nThr/,0.6,\n", "ratio"},        {"nutrient,min,max\nThr/Na,0.6,\n", "Na"},
        {"nutrient,min,max\nLys,nan,\n", "not a number"},  {"", "header"},
    };
    for (const auto& c : cases) {
        const Result<FeedSpecification> spec = ParseFeedSpecification(c.text, lysThrLibrary());
        ASSERT_FALSE(spec.ok()) << c.text;
        EXPECT_NE(spec.error().find(c.words), std::string::npos) << c.text << " -> " << spec.error();
    }
}

TEST(FeedSpecification, LineEndsAndAByteOrderMarkReadAlike) {
    for (const char* text :
         {"nutrient,min,max\nLys,1.1,\nCP,,22.5\n", "nutrient,min,max\r\nLys,1.1,\r\nCP,,22.5\r\n",
          "nutrient,min,max\rLys,1.1,\rCP,,22.5", "\xEF\xBB\xBFnutrient,min,max\nLys,1.1,\nCP,,22.5\n",
          "\xEF\xBB\xBFnutrient,min,max\rLys,1.1,\rCP,,22.5\r"}) {
        const Result<FeedSpecification> spec = ParseFeedSpecification(text, lysThrLibrary());
        ASSERT_TRUE(spec.ok()) << spec.error();
        ASSERT_EQ(spec.value().limits.size(), 2u);
        EXPECT_EQ(spec.value().limits[0].min, 1.1);
        EXPECT_EQ(spec.value().limits[1].max, 22.5);
    }
}

// Every nutrient the library lacks is named at once with its line: a renamed energy column or a
// missing amino acid is refused, never left unlimited.
TEST(FeedSpecification, NamesEveryNutrientTheLibraryLacks) {
    const Result<FeedSpecification> spec = ParseFeedSpecification(
        "nutrient,min,max\nME,3000,\nLys,1,\nMet,0.5,\nThr/Met,0.6,\n", lysThrLibrary());
    ASSERT_FALSE(spec.ok());
    EXPECT_EQ(spec.error(),
              "the ingredient library has none of the nutrients \"ME\" (line 2), \"Met\" (line 4) and "
              "\"Met\" (line 5)");
    Formulator f(lysThrLibrary());
    const Formulation r = f.formulate({{{"ME", {}, 3000.0, {}}, {"Met", {}, 0.5, {}}, {"Lys", {}, 1.0, {}}}});
    EXPECT_FALSE(r.feasible);
    EXPECT_EQ(r.error, "the ingredient library has none of the nutrients \"ME\" and \"Met\"");
}

// Limits the solver could not take are refused before it sees them, from a file or handed directly.
TEST(FeedSpecification, LimitsOutsideTheNutrientsRangeAreRefused) {
    const IngredientLibrary lib =
        test::HandLibrary({"ME", "CP", "Lys"}, {test::HandIngredient("Base", 100, {3000, 12, 0.5})});
    const struct {
        const char* row;
        const char* words;
    } cases[] = {{"ME,1e150,", "0 to 10000 kcal/kg"},
                 {"ME,,-1", "0 to 10000"},
                 {"CP,101,", "0 to 100 %"},
                 {"Lys/CP,1e7,", "0 to 1000000"},
                 {"CP,1e308,", "0 to 100"}};
    for (const auto& c : cases) {
        const Result<FeedSpecification> spec =
            ParseFeedSpecification(std::string("nutrient,min,max\n") + c.row + "\n", lib);
        ASSERT_FALSE(spec.ok()) << c.row;
        EXPECT_NE(spec.error().find(c.words), std::string::npos) << c.row << " -> " << spec.error();
    }
    Formulator f(lib);
    EXPECT_NE(f.formulate({{{"ME", {}, 1e150, {}}}}).error, "");
    EXPECT_NE(f.formulate({{{"CP", {}, {}, 1e30}}}).error, "");
    EXPECT_TRUE(f.formulate({{{"ME", {}, 2900.0, 10000.0}}}).feasible);
}

}  // namespace
}  // namespace ruvezuv
