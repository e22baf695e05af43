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

}  // namespace
}  // namespace ruvezuv
