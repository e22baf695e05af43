#include "chart/limiting_days.h"

#include <algorithm>
#include <array>

namespace ruvezuv {
namespace {

constexpr int kAminoAcids = 12;

DayLimit dayOf(const ModelState& m, int sex, int day) {
    const auto s = static_cast<std::size_t>(sex);
    const auto d = static_cast<std::size_t>(day);
    DayLimit out;
    out.day = day;
    out.sex = sex;
    out.aminoAcid = std::clamp<int>(m.DayLowestAmino[s][d], 1, kAminoAcids);
    out.ratio = m.DayLowestRatio[s][d];
    const Int16 intake = m.DayIntakeLimit[s][d];
    if (out.ratio < 1)
        out.limit = Limit::AminoAcid;
    else if (intake == 1)
        out.limit = Limit::Potential;
    else if (intake == 2)
        out.limit = Limit::IntakeCapacity;
    else if (intake == 3)
        out.limit = Limit::Heat;
    else if (m.DayProteinExcess[s][d] < 0)
        out.limit = Limit::Protein;
    else
        out.limit = Limit::Energy;
    return out;
}

bool sameLimit(const LimitSpan& span, const DayLimit& d) {
    return span.limit == d.limit && (d.limit != Limit::AminoAcid || span.aminoAcid == d.aminoAcid);
}

}  // namespace

std::vector<DayLimit> LimitingDays(const ModelState& m, int lastDay) {
    std::vector<DayLimit> days;
    const int last = std::clamp(lastDay, 0, kDays - 1);
    for (int sex = kMales; sex <= kFemales; ++sex) {
        if (m.RunSex != kMixed && m.RunSex != sex)
            continue;
        for (int day = 1; day <= last; ++day) {
            // A day the growth step did not reach has no diet recorded.
            if (m.DayDiet[static_cast<std::size_t>(sex)][static_cast<std::size_t>(day)] < 1)
                break;
            days.push_back(dayOf(m, sex, day));
        }
    }
    return days;
}

std::vector<LimitSpan> LimitSpans(const std::vector<DayLimit>& days) {
    // The flock's limit of each day: the sex furthest short speaks for it.
    std::vector<DayLimit> flock;
    for (const DayLimit& d : days) {
        const auto same =
            std::find_if(flock.begin(), flock.end(), [&](const DayLimit& f) { return f.day == d.day; });
        if (same == flock.end())
            flock.push_back(d);
        else if (d.ratio < same->ratio)
            *same = d;
    }
    std::sort(flock.begin(), flock.end(), [](const DayLimit& a, const DayLimit& b) { return a.day < b.day; });
    std::vector<LimitSpan> spans;
    for (const DayLimit& d : flock) {
        if (!spans.empty() && sameLimit(spans.back(), d) && spans.back().lastDay + 1 == d.day) {
            spans.back().lastDay = d.day;
            continue;
        }
        spans.push_back({d.day, d.day, d.limit, d.limit == Limit::AminoAcid ? d.aminoAcid : 0});
    }
    return spans;
}

FlockLimit MostLimiting(const std::vector<DayLimit>& days) {
    std::array<int, kAminoAcids + 1> aminoDays{};
    std::array<double, kAminoAcids + 1> ratioSum{};
    int proteinDays = 0;
    int energyDays = 0;
    std::array<int, 3> responseDays{};  // potential, intake capacity, heat
    for (const DayLimit& d : days) {
        if (d.limit == Limit::AminoAcid) {
            aminoDays[static_cast<std::size_t>(d.aminoAcid)] += 1;
            ratioSum[static_cast<std::size_t>(d.aminoAcid)] += d.ratio;
        } else if (d.limit == Limit::Protein) {
            proteinDays += 1;
        } else if (d.limit == Limit::Potential) {
            responseDays[0] += 1;
        } else if (d.limit == Limit::IntakeCapacity) {
            responseDays[1] += 1;
        } else if (d.limit == Limit::Heat) {
            responseDays[2] += 1;
        } else {
            energyDays += 1;
        }
    }
    FlockLimit out;
    out.ofDays = static_cast<int>(days.size());
    if (days.empty())
        return out;
    int best = 1;
    for (int a = 2; a <= kAminoAcids; ++a)
        if (aminoDays[static_cast<std::size_t>(a)] > aminoDays[static_cast<std::size_t>(best)])
            best = a;
    const int bestDays = aminoDays[static_cast<std::size_t>(best)];
    // A response run's days: the amino acid short on most days against the potential, intake capacity
    // and heat, the amino acid first among equals.
    constexpr Limit kinds[3] = {Limit::Potential, Limit::IntakeCapacity, Limit::Heat};
    const auto top = std::max_element(responseDays.begin(), responseDays.end());
    if (*top > 0 && *top > bestDays) {
        out.limit = kinds[top - responseDays.begin()];
        out.days = *top;
    } else if (bestDays > 0 && bestDays >= proteinDays && bestDays >= energyDays) {
        out.limit = Limit::AminoAcid;
        out.aminoAcid = best;
        out.days = bestDays;
        out.meanRatio = ratioSum[static_cast<std::size_t>(best)] / bestDays;
    } else if (proteinDays >= energyDays) {
        out.limit = Limit::Protein;
        out.days = proteinDays;
    } else {
        out.limit = Limit::Energy;
        out.days = energyDays;
    }
    return out;
}

}  // namespace ruvezuv
