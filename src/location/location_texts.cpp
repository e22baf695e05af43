#include "location/location_texts.h"

#include <algorithm>
#include <vector>

#include "location/print_items.h"
#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

constexpr int kWeeks = 15;

std::string dietValues(const std::string& label, const std::vector<double>& values, auto format) {
    std::vector<std::string> items{QuotedItem(label)};
    for (double v : values) {
        items.push_back(format(v));
    }
    return TabJoined(items) + " ";
}

std::string curveLine(const Location& loc, std::size_t s) {
    const std::array<double, 4>& g = loc.growthCurve[s];
    return TabJoined({PlainNumber(g[0]), PlainNumber(g[1]), PlainNumber(g[2]), PlainNumber(g[3]),
                      PlainNumber(loc.gainEnergyA[s])});
}

void addTemperatureLines(std::vector<std::string>& lines, const std::vector<double>& temperatures) {
    for (int w = 1; w <= kWeeks; ++w) {
        const auto i = static_cast<std::size_t>(w - 1);
        lines.push_back(
            TabJoined({PrintItem(w), PlainNumber(i < temperatures.size() ? temperatures[i] : 0.0)}));
    }
}

// A comma in a diet-file line would split it into two fields for the reader and shift every later
// value of the file into the wrong row, and a line end or other control character would split or
// garble the line, so the texts that may hold one (a heading from the feed database, a diet name) are
// written with a blank instead.
std::string withoutCommas(std::string text) {
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return c == ',' || static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; }, ' ');
    return text;
}

const std::array<std::string, kDietTableRows> kRowNames = {
    "Diet Type",        "Day of Change",   "Feed Cost", "Feed Weight", "Energy",
    "Protein",          "Arginine",        "Histidine", "Lysine ",     "Tryptophan %",
    "Phe + Tyrosine %", "Phenylalanine %", "Met_Cys %", "Methionin %", "Threonine %",
    "Leucine %",        "Isoleucine %",    "Valine %",  "Calcium %",   "Avail. Phos %"};

}  // namespace

const std::string& DietRowName(int row) {
    return kRowNames[static_cast<std::size_t>(std::clamp(row, 0, kDietTableRows - 1))];
}

std::string CalibrationFileText(const Location& loc) {
    std::vector<std::string> lines;
    lines.push_back(loc.name);
    lines.push_back(TabJoined(
        {QuotedItem("Amino Acid Values are Total (0) or Avail (1)"), PrintItem(loc.aminoAcidBasis)}));
    lines.push_back(curveLine(loc, 1));
    lines.push_back(curveLine(loc, 2));
    lines.push_back(TabJoined({QuotedItem("No of Diets"), PrintItem(loc.calibratedDietCount())}));
    lines.push_back(TabJoined({QuotedItem("Change on Age(0) or Wt (1)"), PrintItem(loc.changeBasis)}));
    lines.push_back(dietValues("Change Age,d", loc.changeDays, Sig3Item));
    lines.push_back(dietValues("Change wt, kg", loc.feedWeightKg, PlainNumber));
    lines.push_back(dietValues("ENERGY", loc.dietEnergy, PlainNumber));
    lines.push_back(
        TabJoined({QuotedItem("F E correction, Male"), Sig5Item(loc.feedEfficiencyCorrection[1])}));
    lines.push_back(
        TabJoined({QuotedItem("F E correction, Female"), Sig5Item(loc.feedEfficiencyCorrection[2])}));
    lines.push_back(EmptyLabelItem() + PrintItem(loc.energyUnit));
    lines.push_back(EmptyLabelItem() + PrintItem(loc.weightUnit));
    lines.push_back(EmptyLabelItem() + PrintItem(loc.costUnit));
    addTemperatureLines(lines, loc.weekTemperature);
    const std::array<Int16, 2> breeds = loc.breeds.value_or(std::array<Int16, 2>{0, 0});
    lines.push_back(TabJoined({PrintItem(breeds[0]), PrintItem(breeds[1])}));
    lines.push_back(TabJoined({PrintItem(loc.breedBreastFactor[0]), PrintItem(loc.breedBreastFactor[1])}));
    lines.push_back(PrintItem(0));
    return CrLfLines(lines);
}

std::string SettingsFileText(const Location& loc) {
    const LocationSettings& s = loc.settings;
    std::vector<std::string> lines{s.locationName,
                                   "Flock Sex      ",
                                   s.flockSex.value_or(""),
                                   "Target Weight",
                                   CommaToPointOf(s.targetWeight.value_or("")),
                                   "No of Diets",
                                   PrintItem(s.dietCount.value_or(0)),
                                   "Change on Age(0) or Wt (1)",
                                   PrintItem(1),
                                   "Change of Age days"};
    for (double day : s.changeDays) {
        lines.push_back(PlainNumber(day));
    }
    lines.push_back("Feed Weight");
    for (const std::string& weight : s.feedWeights) {
        lines.push_back(CommaToPointOf(weight));
    }
    lines.insert(lines.end(), {"Energy Choice", PrintItem(s.energyUnit.value_or(0)), "Weight Choice",
                               PrintItem(s.weightUnit.value_or(0)), "Cost Choice",
                               PrintItem(s.costUnit.value_or(0)), "Temperature by week"});
    addTemperatureLines(lines, s.weekTemperature);
    lines.push_back(TabJoined({"Mill Cost Choice", PrintItem(0)}));
    lines.push_back(TabJoined({"Mill Haul Cost", PrintItem(0)}));
    lines.push_back(PrintItem(0));
    lines.push_back(PrintItem(0));
    return CrLfLines(lines);
}

std::string FlockFileText(const Location& loc) {
    const FlockFigures& f = loc.flock;
    const std::string age = CommaToPointOf(f.age.value_or(""));
    return CrLfLines({PrintItem(f.sexIndex.value_or(-1)), CommaToPointOf(f.weight.value_or("")),
                      CommaToPointOf(f.feedConversion.value_or("")), age,
                      PrintItem(f.dietChoice.value_or(-1)), age});
}

std::string DietFileText(const Location& loc) {
    const DietTable& t = loc.diets;
    std::vector<std::string> lines;
    for (int d = 1; d <= std::clamp(t.dietCount, 0, kMaxDiets); ++d) {
        for (int r = 0; r < kDietFileRows; ++r) {
            const auto row = static_cast<std::size_t>(r);
            const std::string& heading = t.headings[row].empty() ? DietRowName(r) : t.headings[row];
            lines.push_back(withoutCommas(heading) + "\t" +
                            withoutCommas(CommaToPointOf(t.cells[row][static_cast<std::size_t>(d)])));
        }
    }
    return CrLfLines(lines);
}

std::string DietExtrasFileText(const Location& loc) {
    const auto line = [](int row, const std::vector<std::string>& texts) {
        std::string out = DietRowName(row);
        for (std::string text : texts) {
            // A tab would end the diet's text early for the reader, a line end would split its line.
            std::replace_if(
                text.begin(), text.end(),
                [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; }, ' ');
            out += "\t" + text;
        }
        return out;
    };
    return CrLfLines({line(kDietNameRow, loc.extras.names), line(kCalciumRow, loc.extras.calcium),
                      line(kAvailPhosRow, loc.extras.availPhos)});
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
