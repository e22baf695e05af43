#include "optimiser/programme.h"

#include "calc/calculate_run.h"
#include "mainwin/startup.h"
#include "model/diet_table_rows.h"
#include "model/run_days.h"
#include "model/simulation.h"
#include "model/units.h"
#include "numfmt/numfmt.h"
#include "runs/run_economics.h"
#include "runs/run_figures.h"

namespace ruvezuv {
namespace {

int rowOf(int nutrient) {
    return nutrient + 3;
}

double parsed(const std::string& text) {
    return ParseNumberOf(text);
}

// Messages of a candidate's run are kept, not shown: the first one says why a run stopped.
class KeepFirstMessage : public MessageSink {
public:
    void showMessage(const std::string& text) override {
        if (first.empty()) {
            first = text;
        }
    }
    std::string first;
};

// The fields a run reads or carries from one run to the next, taken again from the prepared model
// before each candidate; the daily arrays and part tables are reset by the run itself.
void resetRunFields(ModelState& w, const ModelState& base) {
    w.DietCount = base.DietCount;
    w.DietNutrients = base.DietNutrients;
    w.DietCost = base.DietCost;
    w.DietFeedWeight = base.DietFeedWeight;
    w.DietChangeDay = base.DietChangeDay;
    w.DietFeedEaten = base.DietFeedEaten;
    w.CalibrationDietEnergy = base.CalibrationDietEnergy;
    w.ChangeOnFeed = base.ChangeOnFeed;
    w.CurrentDiet = base.CurrentDiet;
    w.RunSex = base.RunSex;
    w.ResultSex = base.ResultSex;
    w.SimSex = base.SimSex;
    w.TargetValue = base.TargetValue;
    w.TargetKind = base.TargetKind;
    w.WeekTemperature = base.WeekTemperature;
    w.AminoAcidCoefficients = base.AminoAcidCoefficients;
    w.ProteinFraction = base.ProteinFraction;
    w.BodyWeight = base.BodyWeight;
    w.FeedIntake = base.FeedIntake;
    w.LimitingAminoRatio = base.LimitingAminoRatio;
    w.LimitingAmino = base.LimitingAmino;
    w.FinalAge = base.FinalAge;
    w.FinalDay = base.FinalDay;
    w.FinalWeightKg = base.FinalWeightKg;
    w.FeedToGain = base.FeedToGain;
    w.SexFeedToGain = base.SexFeedToGain;
    w.RunFailed = base.RunFailed;
    w.RunErrorCode = base.RunErrorCode;
}

std::string sexText(Int16 sex) {
    return sex == kMales ? "males" : sex == kFemales ? "females" : "the flock";
}

}  // namespace

RunSummary FlockFiguresOf(ModelState& m, bool withLimiting) {
    SetSexFeedToGain(m);
    return SummariseRun(m, withLimiting ? m.FinalDay : 0);
}

std::string TargetWeightText(double weight) {
    return FormatFixed(weight, 2);
}

ProgrammeDesign CurrentDesign(const ProgrammeSetup& setup) {
    ProgrammeDesign design;
    for (int d = 1; d <= setup.dietCount; ++d) {
        const auto di = static_cast<std::size_t>(d);
        const DietColumnTexts& column = setup.currentColumns[di - 1];
        design.feeds.push_back({setup.base.DietNutrients[di][kEnergy], setup.base.DietNutrients[di][kProtein],
                                parsed(column[kFeedWeightRow])});
    }
    design.targetWeight = parsed(setup.targetWeightText);
    return design;
}

ProgrammeDesign DesignOfPoint(const ProgrammeSetup& setup, const VariableLayout& layout,
                              const std::vector<double>& point) {
    ProgrammeDesign design = CurrentDesign(setup);
    for (std::size_t j = 0; j < layout.size() && j < point.size(); ++j) {
        const VariableRole& role = layout[j];
        if (role.kind == VariableKind::TargetWeight) {
            design.targetWeight = point[j];
            continue;
        }
        FeedDesign& feed = design.feeds[static_cast<std::size_t>(role.diet - 1)];
        switch (role.kind) {
            case VariableKind::Energy:
                feed.energyKcal = point[j];
                break;
            case VariableKind::Protein:
                feed.protein = point[j];
                break;
            case VariableKind::Allotment:
                feed.allotment = point[j];
                break;
            case VariableKind::TargetWeight:
                break;
        }
    }
    return design;
}

std::vector<double> PointOfDesign(const VariableLayout& layout, const ProgrammeDesign& design) {
    std::vector<double> point;
    for (const VariableRole& role : layout) {
        if (role.kind == VariableKind::TargetWeight) {
            point.push_back(design.targetWeight);
            continue;
        }
        if (role.diet < 1 || static_cast<std::size_t>(role.diet) > design.feeds.size()) {
            point.push_back(0);
            continue;
        }
        const FeedDesign& feed = design.feeds[static_cast<std::size_t>(role.diet - 1)];
        point.push_back(role.kind == VariableKind::Energy    ? feed.energyKcal
                        : role.kind == VariableKind::Protein ? feed.protein
                                                             : feed.allotment);
    }
    return point;
}

FeedRequest BalancedRequest(const ProgrammeSetup& setup, int diet, const FeedDesign& feed) {
    const auto& reference = setup.base.DietNutrients[static_cast<std::size_t>(diet)];
    FeedRequest request;
    request.minimum[kEnergy] = feed.energyKcal;
    request.minimum[kProtein] = feed.protein;
    for (int n = kArginine; n <= kValine; ++n) {
        const auto ni = static_cast<std::size_t>(n);
        request.minimum[ni] =
            reference[kProtein] > 0 ? feed.protein * reference[ni] / reference[kProtein] : 0;
    }
    return request;
}

DietColumnTexts DietColumnOf(const ModelState& units, const DietColumnTexts& current, const MadeFeed& feed,
                             const std::string& allotmentText) {
    DietColumnTexts column = current;
    // Five digits for the cost: four would step the feed cost per bird in whole currency units per tonne.
    column[kFeedCostRow] = FormatSig5(ConvertCost(units, 2, feed.costPerTonne / 1000));
    column[kFeedWeightRow] = allotmentText;
    column[static_cast<std::size_t>(rowOf(kEnergy))] =
        FormatSig4(ConvertEnergy(units, 2, feed.levels[kEnergy]));
    for (int n = kProtein; n <= kAvailPhos; ++n) {
        const auto ni = static_cast<std::size_t>(n);
        if (n <= kValine || feed.formulated[ni]) {
            column[static_cast<std::size_t>(rowOf(n))] = FormatSig4(feed.levels[ni]);
        }
    }
    return column;
}

ProgrammeEvaluator::ProgrammeEvaluator(const ProgrammeSetup& setup, VariableLayout layout,
                                       std::unique_ptr<FeedMaker> feeds)
    : setup_(setup),
      layout_(std::move(layout)),
      feeds_(std::move(feeds)),
      work_(std::make_unique<ModelState>(setup.base)) {}

ProgrammeEvaluator::~ProgrammeEvaluator() = default;

CandidateScore ProgrammeEvaluator::evaluate(const std::vector<double>& point) {
    const ProgrammeOutcome out = outcome(DesignOfPoint(setup_, layout_, point));
    if (!out.feasible) {
        return {};
    }
    return {true, ObjectiveScore(setup_.objective, out.objective)};
}

bool ProgrammeEvaluator::makeFeeds(ProgrammeOutcome& out) {
    for (int d = 1; d <= setup_.dietCount; ++d) {
        const auto di = static_cast<std::size_t>(d);
        FeedOutcome feed;
        feed.design = out.design.feeds[di - 1];
        feed.request = BalancedRequest(setup_, d, feed.design);
        feed.feed = feeds_->make(d, feed.request);
        if (!feed.feed.feasible) {
            out.problem = "Feed " + std::to_string(d) + ": " + feed.feed.problem;
            out.feeds.push_back(std::move(feed));
            return false;
        }
        feed.column = DietColumnOf(setup_.base, setup_.currentColumns[di - 1], feed.feed,
                                   FormatFixed(feed.design.allotment, 2));
        out.feeds.push_back(std::move(feed));
    }
    return true;
}

// The programme goes into the model through its texts, read as the Calculate run reads the table.
void ProgrammeEvaluator::applyToModel(const ProgrammeOutcome& out) {
    ModelState& m = *work_;
    resetRunFields(m, setup_.base);
    for (int d = 1; d <= setup_.dietCount; ++d) {
        const auto di = static_cast<std::size_t>(d);
        const DietColumnTexts& column = out.feeds[di - 1].column;
        m.DietFeedWeight[di] = ConvertWeight(m, 1, parsed(column[kFeedWeightRow]));
        m.DietCost[di] = parsed(column[kFeedCostRow]);
        m.DietNutrients[di][kFeedCost] = m.DietCost[di];
        m.DietNutrients[di][kEnergy] =
            ConvertEnergy(m, 1, parsed(column[static_cast<std::size_t>(rowOf(kEnergy))]));
        for (int n = kProtein; n <= kCalcium; ++n) {
            m.DietNutrients[di][static_cast<std::size_t>(n)] =
                parsed(column[static_cast<std::size_t>(rowOf(n))]);
        }
    }
    m.TargetValue = ConvertWeight(m, 1, parsed(out.targetWeightText)) * 1000;
}

bool ProgrammeEvaluator::run(ProgrammeOutcome& out, bool withLimiting) {
    ModelState& m = *work_;
    KeepFirstMessage messages;
    m.RunFailed = 0;
    switch (RunSimulation(m, messages)) {
        case RunEnd::Reached:
            break;
        case RunEnd::Failed:
            out.problem = "The run failed (error code " + std::to_string(m.RunErrorCode) + ")";
            return false;
        case RunEnd::Stopped:
            out.problem = "The run stopped: " + messages.first;
            return false;
        case RunEnd::OutOfDays:
            out.problem = "The target weight was not reached by day " + std::to_string(kLastRunDay) +
                          " for " + sexText(m.RunSex);
            return false;
    }
    // As the Calculate run leaves it: the allotments become the amounts eaten.
    for (int d = 1; d <= m.DietCount; ++d) {
        m.DietFeedWeight[static_cast<std::size_t>(d)] = m.DietFeedEaten[static_cast<std::size_t>(d)];
    }
    out.flock = FlockFiguresOf(m, withLimiting);
    return true;
}

ProgrammeOutcome ProgrammeEvaluator::outcome(const ProgrammeDesign& design, bool withLimiting) {
    ProgrammeOutcome out;
    out.design = design;
    // The flock weight box keeps its own text when the weight is not changed.
    out.targetWeightText = design.targetWeight == parsed(setup_.targetWeightText)
                               ? setup_.targetWeightText
                               : TargetWeightText(design.targetWeight);
    if (!makeFeeds(out)) {
        return out;
    }
    applyToModel(out);
    if (!run(out, withLimiting)) {
        return out;
    }
    out.economics = ComputeEconomics(setup_.economics, *work_);
    if (!out.economics.valid) {
        out.problem = out.economics.problem;
        return out;
    }
    out.objective = ObjectiveValue(setup_.objective, out.economics);
    out.feasible = true;
    return out;
}

}  // namespace ruvezuv
