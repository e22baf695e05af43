#include "chart/daily_csv.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "chart/limiting_days.h"
#include "model/limiting.h"
#include "model/parts_at_slaughter.h"

namespace ruvezuv {
namespace {

// Slots 1..28 of the part tables, then the day's sum of the parts.
constexpr const char* kPartColumns[kPartSum + 1] = {"",
                                                    "body_weight_by_parts",
                                                    "blood",
                                                    "feathers",
                                                    "head",
                                                    "shanks",
                                                    "heart",
                                                    "bursa",
                                                    "gizzard",
                                                    "liver",
                                                    "lung",
                                                    "spleen",
                                                    "breast_meat",
                                                    "sternum",
                                                    "drum_meat",
                                                    "tibia",
                                                    "thigh_meat",
                                                    "femur",
                                                    "wings",
                                                    "neck",
                                                    "back",
                                                    "breast_skin",
                                                    "drum_skin",
                                                    "thigh_skin",
                                                    "wing_skin",
                                                    "neck_skin",
                                                    "back_skin",
                                                    "fat_pad",
                                                    "intestine",
                                                    "parts_total"};

struct Group {
    int slot;  // 0 flock, 1 males, 2 females
    const char* prefix;
};

std::vector<Group> groupsOf(const ModelState& m) {
    if (m.RunSex == kMales)
        return {{kMales, "males"}};
    if (m.RunSex == kFemales)
        return {{kFemales, "females"}};
    return {{kMixed, "flock"}, {kMales, "males"}, {kFemales, "females"}};
}

int lastDayOf(const ModelState& m) {
    return std::clamp<int>(m.FinalDay, 0, kDays - 1);
}

std::string number17(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

const DayLimit* limitOf(const std::vector<DayLimit>& days, int sex, int day) {
    for (const DayLimit& d : days)
        if (d.sex == sex && d.day == day)
            return &d;
    return nullptr;
}

}  // namespace

std::string PartColumnName(int part) {
    if (part < 1 || part > kPartSum)
        return {};
    return kPartColumns[part];
}

std::vector<std::string> DailyCsvColumns(const ModelState& m) {
    std::vector<std::string> names{"day"};
    for (const Group& g : groupsOf(m)) {
        const std::string p = std::string(g.prefix) + "_";
        names.push_back(p + "live_weight_kg");
        names.push_back(p + "feed_intake_kg");
        for (int part = 1; part <= kPartSum; ++part)
            names.push_back(p + PartColumnName(part) + "_kg");
        if (g.slot != kMixed) {
            names.push_back(p + "limited_by");
            names.push_back(p + "lowest_amino_acid");
            names.push_back(p + "lowest_ratio");
        }
    }
    return names;
}

std::string DailyCsv(const ModelState& m) {
    std::ostringstream os;
    const std::vector<std::string> names = DailyCsvColumns(m);
    for (std::size_t i = 0; i < names.size(); ++i)
        os << (i ? "," : "") << names[i];
    os << "\n";
    const int last = lastDayOf(m);
    const std::vector<DayLimit> limits = LimitingDays(m, last);
    for (int day = 0; day <= last; ++day) {
        const auto d = static_cast<std::size_t>(day);
        os << day;
        for (const Group& g : groupsOf(m)) {
            const auto s = static_cast<std::size_t>(g.slot);
            os << "," << number17(m.BodyWeight[s][d] / 1000) << "," << number17(m.FeedIntake[s][d]);
            // The last row is the bird at slaughter: its parts cut to the day lived, as its live weight.
            for (int part = 1; part <= kPartSum; ++part)
                os << ","
                   << number17((day == last ? PartAtSlaughter(m, g.slot, part)
                                            : m.PartWeight[s][static_cast<std::size_t>(part)][d]) /
                               1000);
            if (g.slot == kMixed)
                continue;
            // Day 0 is the chick: nothing limited it yet.
            const DayLimit* l = limitOf(limits, g.slot, day);
            if (!l) {
                os << ",,,";
                continue;
            }
            const std::string what =
                l->limit == Limit::AminoAcid ? AminoAcidName(l->aminoAcid) : LimitName(l->limit);
            os << "," << what << "," << AminoAcidName(l->aminoAcid) << "," << number17(l->ratio);
        }
        os << "\n";
    }
    return os.str();
}

}  // namespace ruvezuv
