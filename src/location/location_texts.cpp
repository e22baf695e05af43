#include "location/location_texts.h"

#include <algorithm>

#include "location/print_items.h"
#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

constexpr int kDietFileRows = 18;  // diet name down to valine; calcium and phosphorus are not kept

int clampedDiets(int count) {
    return std::clamp(count, 0, kMaxDiets);
}

int runSexIndex(const ModelState& m) {
    return std::clamp<int>(m.RunSex, 0, 2);
}

std::string dietValues(const std::string& label, int count, auto valueOf) {
    std::vector<std::string> items{QuotedItem(label)};
    for (int d = 1; d <= count; ++d) {
        items.push_back(valueOf(static_cast<std::size_t>(d)));
    }
    return TabJoined(items) + " ";
}

std::string curveLine(const ModelState& m, std::size_t s) {
    return TabJoined({PlainNumber(m.GrowthCurve[s][0]), PlainNumber(m.GrowthCurve[s][1]),
                      PlainNumber(m.GrowthCurve[s][2]), PlainNumber(m.GrowthCurve[s][3]),
                      PlainNumber(m.GainEnergyCurve[s][1])});
}

std::string temperatureLine(const ModelState& m, int w) {
    return TabJoined({PrintItem(w), PlainNumber(m.WeekTemperature[static_cast<std::size_t>(w)])});
}

double breastFactor(const ModelState& m, Int16 breed) {
    return breed >= 0 && static_cast<std::size_t>(breed) < m.BreedBreastFactor.size()
               ? m.BreedBreastFactor[static_cast<std::size_t>(breed)]
               : 0.0;
}

// A comma in a diet-file line would split it into two fields for the reader and shift every later
// value of the file into the wrong row, so the texts that may hold one (a heading from the feed
// database, a diet name) are written with a blank instead.
std::string withoutCommas(std::string text) {
    std::replace(text.begin(), text.end(), ',', ' ');
    return text;
}

}  // namespace

std::string CalibrationFileText(AppContext& ctx, const std::string& name) {
    const ModelState& m = ctx.model;
    const int count = clampedDiets(ctx.state().LocationDietCount);
    const auto sex = static_cast<std::size_t>(runSexIndex(m));
    std::vector<std::string> lines;
    lines.push_back(name);
    lines.push_back(
        TabJoined({QuotedItem("Amino Acid Values are Total (0) or Avail (1)"), PrintItem(m.AminoAcidBasis)}));
    lines.push_back(curveLine(m, 1));
    lines.push_back(curveLine(m, 2));
    lines.push_back(TabJoined({QuotedItem("No of Diets"), PrintItem(count)}));
    lines.push_back(TabJoined({QuotedItem("Change on Age(0) or Wt (1)"), PrintItem(m.ChangeOnFeed)}));
    lines.push_back(
        dietValues("Change Age,d", count, [&](std::size_t d) { return Sig3Item(m.DietChangeDay[sex][d]); }));
    lines.push_back(
        dietValues("Change wt, kg", count, [&](std::size_t d) { return PlainNumber(m.DietFeedWeight[d]); }));
    lines.push_back(dietValues("ENERGY", count,
                               [&](std::size_t d) { return PlainNumber(m.CalibrationDietEnergy[1][d]); }));
    lines.push_back(TabJoined({QuotedItem("F E correction, Male"), Sig5Item(m.FeedEfficiencyCorrection[1])}));
    lines.push_back(
        TabJoined({QuotedItem("F E correction, Female"), Sig5Item(m.FeedEfficiencyCorrection[2])}));
    lines.push_back(EmptyLabelItem() + PrintItem(m.EnergyUnit));
    lines.push_back(EmptyLabelItem() + PrintItem(m.WeightUnit));
    lines.push_back(EmptyLabelItem() + PrintItem(m.CostUnit));
    for (int w = 1; w <= 15; ++w) {
        lines.push_back(temperatureLine(m, w));
    }
    lines.push_back(TabJoined({PrintItem(m.MaleBreed), PrintItem(m.FemaleBreed)}));
    lines.push_back(
        TabJoined({PrintItem(breastFactor(m, m.MaleBreed)), PrintItem(breastFactor(m, m.FemaleBreed))}));
    lines.push_back(PrintItem(0));
    return CrLfLines(lines);
}

std::string SettingsFileText(AppContext& ctx) {
    const ModelState& m = ctx.model;
    AstartForm& form = ctx.form();
    const int count = clampedDiets(m.DietCount);
    const auto sex = static_cast<std::size_t>(runSexIndex(m));
    std::vector<std::string> lines{ctx.state().LocationName,
                                   "Flock Sex      ",
                                   form.ComboSex.text,
                                   "Target Weight",
                                   CommaToPointOf(form.TextWt.text),
                                   "No of Diets",
                                   PrintItem(count),
                                   "Change on Age(0) or Wt (1)",
                                   PrintItem(1),
                                   "Change of Age days"};
    for (std::size_t d = 1; d <= static_cast<std::size_t>(count); ++d) {
        lines.push_back(PlainNumber(m.DietChangeDay[sex][d]));
    }
    lines.push_back("Feed Weight");
    for (int d = 1; d <= count; ++d) {
        lines.push_back(CommaToPointOf(form.GridCurrFeed.text(3, d)));
    }
    lines.insert(lines.end(),
                 {"Energy Choice", PrintItem(m.EnergyUnit), "Weight Choice", PrintItem(m.WeightUnit),
                  "Cost Choice", PrintItem(m.CostUnit), "Temperature by week"});
    for (int w = 1; w <= 15; ++w) {
        lines.push_back(temperatureLine(m, w));
    }
    lines.push_back(TabJoined({"Mill Cost Choice", PrintItem(0)}));
    lines.push_back(TabJoined({"Mill Haul Cost", PrintItem(0)}));
    lines.push_back(PrintItem(0));
    lines.push_back(PrintItem(0));
    return CrLfLines(lines);
}

std::string FlockFileText(AppContext& ctx) {
    AstartForm& form = ctx.form();
    return CrLfLines({PrintItem(form.ComboSex.listIndex), CommaToPointOf(form.TextWt.text),
                      CommaToPointOf(form.TextQVL.text), CommaToPointOf(form.TextAge.text),
                      PrintItem(form.ComboDiets.listIndex), CommaToPointOf(form.TextAge.text)});
}

std::string DietFileText(AppContext& ctx) {
    TableModel& grid = ctx.form().GridCurrFeed;
    const MainWindowState& st = ctx.state();
    std::vector<std::string> lines;
    for (int d = 1; d <= clampedDiets(ctx.model.DietCount); ++d) {
        for (int r = 0; r < kDietFileRows; ++r) {
            if (grid.text(r, 0).empty()) {
                grid.setText(r, 0, st.RowHeadings[static_cast<std::size_t>(r + 1)]);
            }
            lines.push_back(withoutCommas(grid.text(r, 0)) + "\t" +
                            withoutCommas(CommaToPointOf(grid.text(r, d))));
        }
    }
    return CrLfLines(lines);
}

std::string TwoDecimalText(double x) {
    return FormatFixed(x, 2);
}

std::string UpToThreeDecimalsText(double x) {
    std::string text = FormatFixed(x, 3);
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    return text;
}

}  // namespace ruvezuv
