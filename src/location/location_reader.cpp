#include <algorithm>
#include <cmath>
#include <vector>

#include "location/field_reader.h"
#include "location/location_files.h"
#include "location/location_texts.h"
#include "model/units.h"
#include "numfmt/numfmt.h"
#include "platform/result.h"

namespace ruvezuv {
namespace {

// Lines 1 to 14 hold everything a Location cannot do without; the lines after them are optional.
constexpr int kFixedLines = 14;
// The breed list holds slots 0 to 14; a breed index beyond it is passed over.
constexpr int kLastBreed = 14;

struct CalibrationRecord {
    Int16 aminoAcidBasis = 0;
    double curve[3][4] = {};
    double gainA[3] = {};
    Int16 dietCount = 0;
    std::vector<double> changeDays;
    std::vector<double> feedWeightKg;
    std::vector<double> energy;
    double correction[3] = {};
    Int16 energyUnit = 0;
    Int16 weightUnit = 0;
    Int16 costUnit = 0;
    bool hasBreeds = false;
    Int16 maleBreed = 0;
    Int16 femaleBreed = 0;
};

Int16 toInt16(double x) {
    return static_cast<Int16>(std::clamp(std::nearbyint(x), -32768.0, 32767.0));
}

std::string trimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Values of line 7: the text after the k-th tab up to the next tab; at most five are taken.
std::vector<double> changeDayValues(const std::string& line) {
    std::string rest = trimBlanks(line);
    std::vector<double> values;
    std::size_t tab = rest.find('\t');
    while (tab != std::string::npos && static_cast<int>(values.size()) < kMaxDiets) {
        rest.erase(0, tab + 1);
        tab = rest.find('\t');
        values.push_back(ParseNumberOf(rest.substr(0, tab)));
    }
    return values;
}

class RecordParser {
public:
    RecordParser(const std::string& text, const std::string& path) : in_(text), path_(path) {}

    Result<CalibrationRecord> parse() {
        CalibrationRecord rec;
        const bool fixedPart = fixed(rec);
        if (!fixedPart) {
            return Result<CalibrationRecord>::failure(problem_);
        }
        optionalPart(rec);
        return rec;
    }

private:
    bool shortFile() {
        problem_ = "The calibration file " + path_ + " ends at line " + std::to_string(in_.lineNumber()) +
                   "; a calibration file has at least " + std::to_string(kFixedLines) +
                   " lines. The Location was not read and nothing was changed.";
        return false;
    }
    bool outOfRange(const std::string& what, double value, int line) {
        problem_ = "The calibration file " + path_ + " gives " + what + " " + NumberText(value) +
                   " on line " + std::to_string(line) +
                   ", which this program does not know. The Location was not read and "
                   "nothing was changed.";
        return false;
    }
    bool number(double& out) {
        const std::optional<double> v = in_.numberField();
        if (v) {
            out = *v;
        }
        return v.has_value();
    }
    bool choice(Int16& out, int lastIndex, const std::string& what) {
        const int line = in_.lineNumber();
        double v = 0;
        if (!number(v)) {
            return false;
        }
        out = toInt16(v);
        if (out < 0 || out > lastIndex) {
            return outOfRange(what, v, line);
        }
        return true;
    }
    bool label() { return in_.textField().has_value() || shortFile(); }
    bool numbers(std::vector<double>& out, std::size_t count) {
        for (std::size_t d = 0; d < count; ++d) {
            double v = 0;
            if (!number(v)) {
                return false;
            }
            out.push_back(v);
        }
        return true;
    }

    bool fixed(CalibrationRecord& rec) {
        if (!in_.line()) {
            return shortFile();
        }
        if (!label() || !(choice(rec.aminoAcidBasis, 1, "the amino acid basis") || fail())) {
            return false;
        }
        for (int s = 1; s <= 2; ++s) {
            for (int k = 0; k < 4; ++k) {
                if (!number(rec.curve[s][k])) {
                    return shortFile();
                }
            }
            if (!number(rec.gainA[s])) {
                return shortFile();
            }
        }
        if (!label() || !(choice(rec.dietCount, kMaxDiets, "the diet count") || fail())) {
            return false;
        }
        double changeBasis = 0;
        if (!label() || !number(changeBasis)) {
            return fail();
        }
        const std::optional<std::string> line7 = in_.line();
        if (!line7) {
            return shortFile();
        }
        rec.changeDays = changeDayValues(*line7);
        const std::size_t count = rec.changeDays.size();
        if (!label() || !numbers(rec.feedWeightKg, count) || !label() || !numbers(rec.energy, count)) {
            return fail();
        }
        for (int s = 1; s <= 2; ++s) {
            if (!label() || !number(rec.correction[s])) {
                return fail();
            }
        }
        return (label() && (choice(rec.energyUnit, 4, "the energy unit") || fail())) &&
               (label() && (choice(rec.weightUnit, 2, "the weight unit") || fail())) &&
               (label() && (choice(rec.costUnit, 4, "the cost unit") || fail()));
    }

    // Lines 15 on: a line that is missing or out of range is passed over without a word.
    void optionalPart(CalibrationRecord& rec) {
        double ignored = 0;
        for (int w = 1; w <= 30; ++w) {
            if (!number(ignored)) {
                return;
            }
        }
        double male = 0;
        double female = 0;
        if (!number(male) || !number(female)) {
            return;
        }
        const Int16 m = toInt16(male);
        const Int16 f = toInt16(female);
        if (m >= 0 && m <= kLastBreed && f >= 0 && f <= kLastBreed) {
            rec.hasBreeds = true;
            rec.maleBreed = m;
            rec.femaleBreed = f;
        }
    }

    // The failure already described, or the file ending early.
    bool fail() { return problem_.empty() ? shortFile() : false; }

    FieldReader in_;
    std::string path_;
    std::string problem_;
};

void showChoice(ComboBox& box, int index) {
    if (index >= 0 && index < static_cast<int>(box.items.size())) {
        box.select(index);
    } else {
        box.listIndex = index;
    }
}

void applyCalibration(AppContext& ctx, const CalibrationRecord& rec) {
    ModelState& m = ctx.model;
    AstartForm& form = ctx.form();
    MainWindowState& st = ctx.state();
    TableModel& grid = form.GridCurrFeed;

    m.AminoAcidBasis = rec.aminoAcidBasis;
    showChoice(form.ComboAAs, rec.aminoAcidBasis);
    for (std::size_t s = 1; s <= 2; ++s) {
        for (std::size_t k = 0; k < 4; ++k) {
            m.GrowthCurve[s][k] = rec.curve[s][k];
        }
        m.GainEnergyCurve[s][1] = rec.gainA[s];
    }
    st.LocationDietCount = rec.dietCount;
    m.DietCount = rec.dietCount;
    showChoice(form.ComboDiets, rec.dietCount);

    st.LocationDietCount = static_cast<Int16>(rec.changeDays.size());
    for (std::size_t k = 0; k < rec.changeDays.size(); ++k) {
        grid.setText(1, static_cast<int>(k + 1), NumberText(rec.changeDays[k]));
    }
    // The units first: the feed weights of line 8 are kilograms and are shown in the Location's unit.
    m.EnergyUnit = rec.energyUnit;
    m.WeightUnit = rec.weightUnit;
    m.CostUnit = rec.costUnit;
    showChoice(form.ComboEnergy, rec.energyUnit);
    showChoice(form.ComboWts, rec.weightUnit);
    showChoice(form.ComboFeedCost, rec.costUnit);
    for (std::size_t d = 0; d < rec.feedWeightKg.size(); ++d) {
        grid.setText(3, static_cast<int>(d + 1), TwoDecimalText(ConvertWeight(m, 2, rec.feedWeightKg[d])));
    }
    for (std::size_t d = 0; d < rec.energy.size(); ++d) {
        for (std::size_t s = 0; s <= 2; ++s) {
            m.CalibrationDietEnergy[s][d + 1] = rec.energy[d];
        }
    }
    m.FeedEfficiencyCorrection[1] = rec.correction[1];
    m.FeedEfficiencyCorrection[2] = rec.correction[2];
    if (rec.hasBreeds) {
        m.MaleBreed = rec.maleBreed;
        m.FemaleBreed = rec.femaleBreed;
        showChoice(form.ComboMales, rec.maleBreed);
        showChoice(form.ComboFemales, rec.femaleBreed);
    }
}

void readSettings(AppContext& ctx, const std::string& text) {
    ModelState& m = ctx.model;
    AstartForm& form = ctx.form();
    FieldReader in(text);
    std::optional<std::string> sex;
    if (!in.textField() || !in.textField() || !(sex = in.textField())) {
        return;
    }
    // The writer stores the whole word, which matches none of these; the flock file decides then.
    if (*sex == "X") {
        showChoice(form.ComboSex, 0);
    } else if (*sex == "M") {
        showChoice(form.ComboSex, 1);
    } else if (*sex == "F") {
        showChoice(form.ComboSex, 2);
    }
    std::optional<double> weight;
    if (!in.textField() || !(weight = in.numberField())) {
        return;
    }
    m.FinalWeightKg = *weight;
    form.TextWt.text = NumberText(*weight);
    std::optional<double> diets;
    if (!in.textField() || !(diets = in.wholeField())) {
        return;
    }
    if (*diets != m.DietCount && *diets >= 0 && *diets <= kMaxDiets) {
        m.DietCount = static_cast<Int16>(*diets);
        showChoice(form.ComboDiets, m.DietCount);
    }
    for (int i = 0; i < 3; ++i) {
        if (!in.textField()) {
            return;
        }
    }
    for (int d = 1; d <= std::clamp<int>(m.DietCount, 0, kMaxDiets); ++d) {
        const std::optional<double> day = in.numberField();
        if (!day) {
            return;
        }
        form.GridCurrFeed.setText(1, d, UpToThreeDecimalsText(*day));
    }
}

void readFlock(AppContext& ctx, const std::string& text) {
    AstartForm& form = ctx.form();
    FieldReader in(text);
    const std::optional<double> sex = in.wholeField();
    if (!sex) {
        return;
    }
    if (*sex >= 0 && *sex <= 2) {
        showChoice(form.ComboSex, static_cast<int>(*sex));
    }
    for (TextBox* box : {&form.TextWt, &form.TextQVL, &form.TextAge}) {
        const std::optional<std::string> field = in.textField();
        if (!field) {
            return;
        }
        box->text = *field;
    }
}

}  // namespace

void ReadChangeDays(AppContext& ctx, const std::string& line) {
    const std::vector<double> values = changeDayValues(line);
    ctx.state().LocationDietCount = static_cast<Int16>(values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
        ctx.form().GridCurrFeed.setText(1, static_cast<int>(k + 1), NumberText(values[k]));
    }
}

bool ReadLocation(AppContext& ctx) {
    MainWindowState& st = ctx.state();
    const std::string& fileName = st.CalibrationFileName;
    const std::string base =
        st.DataFolder + fileName.substr(0, fileName.size() >= 4 ? fileName.size() - 4 : 0);
    const std::string path = st.DataFolder + fileName;

    const std::optional<std::string> text = ctx.files.readFile(path);
    if (!text) {
        ctx.dialogs.showMessage("Could not open the calibration file " + path +
                                ". The Location was not read and nothing was changed.");
        return false;
    }
    Result<CalibrationRecord> rec = RecordParser(*text, path).parse();
    if (!rec) {
        ctx.dialogs.showMessage(rec.error());
        return false;
    }
    applyCalibration(ctx, *rec);

    if (const std::optional<std::string> settings = ctx.files.readFile(base + ".stg")) {
        readSettings(ctx, *settings);
    }
    if (const std::optional<std::string> flock = ctx.files.readFile(base + ".cal")) {
        readFlock(ctx, *flock);
    }
    ReadDietFile(ctx, base + ".dts");
    st.LocationReady = true;
    return true;
}

}  // namespace ruvezuv
