#include "model/limiting.h"

#include <algorithm>
#include <array>

namespace ruvezuv {
namespace {

constexpr int kAminoAcids = 12;

struct DietTally {
    int days = 0;
    int proteinDays = 0;
    int energyDays = 0;
    std::array<int, 4> intakeDays{};                // by DayIntakeLimit 1..3, response runs only
    std::array<int, kAminoAcids + 1> shortDays{};   // days the amino acid was below its requirement
    std::array<int, kAminoAcids + 1> lowestDays{};  // days it was the lowest, short or not
    std::array<double, kAminoAcids + 1> ratioSum{};
};

void countDay(const ModelState& m, int sex, int day, DietTally& t) {
    const auto s = static_cast<std::size_t>(sex);
    const auto d = static_cast<std::size_t>(day);
    const auto a = static_cast<std::size_t>(std::clamp<int>(m.DayLowestAmino[s][d], 1, kAminoAcids));
    const double ratio = m.DayLowestRatio[s][d];
    t.days += 1;
    t.lowestDays[a] += 1;
    t.ratioSum[a] = t.ratioSum[a] + ratio;
    const Int16 intake = m.DayIntakeLimit[s][d];
    if (ratio < 1)
        t.shortDays[a] += 1;
    else if (intake >= 1 && intake <= 3)
        t.intakeDays[static_cast<std::size_t>(intake)] += 1;
    else if (m.DayProteinExcess[s][d] < 0)
        t.proteinDays += 1;
    else
        t.energyDays += 1;
}

// The first of equals wins, so the order of the comparisons is part of the answer.
DietLimit judge(int diet, const DietTally& t) {
    DietLimit limit;
    limit.diet = diet;
    limit.days = t.days;
    if (t.days == 0)
        return limit;
    int lowest = 1;
    int mostShort = 1;
    int aminoDays = t.shortDays[1];
    for (int a = 2; a <= kAminoAcids; ++a) {
        const auto ai = static_cast<std::size_t>(a);
        if (t.lowestDays[ai] > t.lowestDays[static_cast<std::size_t>(lowest)])
            lowest = a;
        if (t.shortDays[ai] > t.shortDays[static_cast<std::size_t>(mostShort)])
            mostShort = a;
        aminoDays += t.shortDays[ai];
    }
    const int responseDays = t.intakeDays[1] + t.intakeDays[2] + t.intakeDays[3];
    if (responseDays > 0) {
        // A response run: amino acids as one kind against the potential, intake capacity and heat,
        // amino acids first among equals.
        int most = aminoDays;
        limit.limitedBy = Limit::AminoAcid;
        constexpr Limit kinds[4] = {Limit::None, Limit::Potential, Limit::IntakeCapacity, Limit::Heat};
        for (std::size_t k = 1; k <= 3; ++k) {
            if (t.intakeDays[k] > most) {
                most = t.intakeDays[k];
                limit.limitedBy = kinds[k];
            }
        }
        if (limit.limitedBy == Limit::AminoAcid)
            lowest = mostShort;
    } else if (aminoDays > 0 && aminoDays >= t.proteinDays && aminoDays >= t.energyDays) {
        // Amino acids as one kind against protein and energy; then the one short on most days.
        limit.limitedBy = Limit::AminoAcid;
        lowest = mostShort;
    } else {
        limit.limitedBy = t.proteinDays > t.energyDays ? Limit::Protein : Limit::Energy;
    }
    const auto li = static_cast<std::size_t>(lowest);
    limit.aminoAcid = lowest;
    limit.meanRatio = t.ratioSum[li] / t.lowestDays[li];
    return limit;
}

}  // namespace

std::vector<DietLimit> LimitingByDiet(const ModelState& m, int lastDay) {
    const int diets = std::clamp<int>(m.DietCount, 0, kMaxDiets);
    std::array<DietTally, kMaxDiets + 1> tallies{};
    const int last = std::clamp(lastDay, 0, kDays - 1);
    for (int sex = 1; sex <= 2; ++sex) {
        if (m.RunSex != kMixed && m.RunSex != sex)
            continue;
        for (int day = 1; day <= last; ++day) {
            const int diet = m.DayDiet[static_cast<std::size_t>(sex)][static_cast<std::size_t>(day)];
            if (diet >= 1 && diet <= diets)
                countDay(m, sex, day, tallies[static_cast<std::size_t>(diet)]);
        }
    }
    std::vector<DietLimit> limits;
    for (int diet = 1; diet <= diets; ++diet)
        limits.push_back(judge(diet, tallies[static_cast<std::size_t>(diet)]));
    return limits;
}

std::string AminoAcidName(int aminoAcid) {
    static const char* const names[kAminoAcids + 1] = {
        "",        "Arginine",   "Histidine", "Lysine",  "Tryptophan", "Phe+Tyr", "Phenylalanine",
        "Met+Cys", "Methionine", "Threonine", "Leucine", "Isoleucine", "Valine"};
    if (aminoAcid < 1 || aminoAcid > kAminoAcids)
        return {};
    return names[aminoAcid];
}

std::string LimitName(Limit limit) {
    switch (limit) {
        case Limit::AminoAcid:
            return "amino acid";
        case Limit::Protein:
            return "protein";
        case Limit::Energy:
            return "energy";
        case Limit::Potential:
            return "potential";
        case Limit::IntakeCapacity:
            return "intake capacity";
        case Limit::Heat:
            return "heat";
        case Limit::None:
            break;
    }
    return "none";
}

}  // namespace ruvezuv
