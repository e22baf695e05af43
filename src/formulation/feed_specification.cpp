#include <algorithm>
#include <cctype>
#include <cmath>

#include "formulation/formulation.h"
#include "ingredients/csv_line.h"

namespace ruvezuv {
namespace {

bool sameTextNoCase(const std::string& a, const char* b) {
    std::string lower = a;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == b;
}

Result<std::optional<double>> optionalNumber(const std::string& cell) {
    using R = Result<std::optional<double>>;
    if (cell.empty())
        return std::optional<double>{};
    const std::optional<double> v = CsvCellNumber(cell);
    if (!v)
        return R::failure("\"" + cell + "\" is not a number");
    return v;
}

// "Electrolyte balance" and "eb" alike: lower case, letters and digits only.
std::string nameKey(std::string_view name) {
    std::string k;
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            k.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return k;
}

bool isBalanceName(const std::string& name) {
    const std::string k = nameKey(name);
    return k == "eb" || k == "electrolytebalance" || k == "deb" || k == "nakcl";
}

// A limit on a nutrient the library carries: a minimum or a maximum or both, in order, each within the
// range the library's values of that nutrient may take (a ratio within 0..kMaxRatioLimit).
std::string checkLimit(const NutrientLimit& limit, const IngredientLibrary& library) {
    if (!limit.min && !limit.max)
        return limit.label() + " has neither a minimum nor a maximum";
    if ((limit.min && !std::isfinite(*limit.min)) || (limit.max && !std::isfinite(*limit.max)))
        return limit.label() + ": the limits must be numbers";
    if (!limit.group.empty() && !LibraryGroupName(library, limit.group))
        return "no ingredient of the library belongs to the group \"" + limit.group + "\"";
    if (IsDerivedBalance(limit, library)) {
        const auto outside = [](const std::optional<double>& v) {
            return v && std::fabs(*v) > kMaxElectrolyteBalance;
        };
        if (outside(limit.min) || outside(limit.max))
            return limit.label() + ": a limit must lie within -" + MessageNumber(kMaxElectrolyteBalance) +
                   " to " + MessageNumber(kMaxElectrolyteBalance) + " mEq/kg";
        if (limit.min && limit.max && *limit.min > *limit.max)
            return limit.label() + ": the minimum is above the maximum";
        return {};
    }
    // Every range holds 0..100, so only a limit outside it needs its nutrient's range looked up.
    const auto plainPercent = [](const std::optional<double>& v) { return !v || (*v >= 0 && *v <= 100); };
    if (plainPercent(limit.min) && plainPercent(limit.max)) {
        if (limit.min && limit.max && *limit.min > *limit.max)
            return limit.label() + ": the minimum is above the maximum";
        return {};
    }
    const NutrientRange range =
        !limit.group.empty() ? NutrientRange{0, 100, " %"}
        : limit.per.empty()
            ? NutrientValueRange(library.nutrientNames[*library.nutrientColumn(limit.nutrient)])
            : NutrientRange{0, kMaxRatioLimit, ""};
    const auto outside = [&](const std::optional<double>& v) {
        return v && (*v < range.low || *v > range.high);
    };
    if (outside(limit.min) || outside(limit.max))
        return limit.label() + ": a limit must lie within " + MessageNumber(range.low) + " to " +
               MessageNumber(range.high) + range.unit;
    if (limit.min && limit.max && *limit.min > *limit.max)
        return limit.label() + ": the minimum is above the maximum";
    return {};
}

// "the ingredient library has no nutrient A" or "... none of the nutrients A, B and C".
std::string missingText(const std::vector<std::string>& quoted) {
    std::string text = quoted.size() == 1 ? "the ingredient library has no nutrient "
                                          : "the ingredient library has none of the nutrients ";
    for (std::size_t i = 0; i < quoted.size(); ++i)
        text += (i == 0 ? "" : i + 1 == quoted.size() ? " and " : ", ") + quoted[i];
    return text;
}

}  // namespace

bool IsDerivedBalance(const NutrientLimit& limit, const IngredientLibrary& library) {
    return limit.group.empty() && limit.per.empty() && isBalanceName(limit.nutrient) &&
           !library.nutrientColumn(limit.nutrient) && library.nutrientColumn("Na") &&
           library.nutrientColumn("K") && library.nutrientColumn("Cl");
}

bool SameGroup(const std::string& a, const std::string& b) {
    return !a.empty() && nameKey(a) == nameKey(b);
}

std::optional<std::string> LibraryGroupName(const IngredientLibrary& library, const std::string& group) {
    for (const Ingredient& ing : library.ingredients)
        if (SameGroup(ing.group, group))
            return ing.group;
    return std::nullopt;
}

std::vector<std::string> MissingNutrients(const FeedSpecification& spec, const IngredientLibrary& library) {
    std::vector<std::string> missing;
    const auto note = [&](const std::string& name) {
        if (!name.empty() && !library.nutrientColumn(name) &&
            std::find(missing.begin(), missing.end(), name) == missing.end())
            missing.push_back(name);
    };
    for (const NutrientLimit& limit : spec.limits) {
        if (!limit.group.empty())
            continue;
        if (isBalanceName(limit.nutrient) && limit.per.empty() && !library.nutrientColumn(limit.nutrient)) {
            for (const char* ion : {"Na", "K", "Cl"})  // what the balance is worked out from
                note(ion);
            continue;
        }
        note(limit.nutrient);
        note(limit.per);
    }
    return missing;
}

std::string MissingNutrientsText(const std::vector<std::string>& missing) {
    std::vector<std::string> quoted;
    quoted.reserve(missing.size());
    for (const std::string& name : missing)
        quoted.push_back("\"" + name + "\"");
    return missingText(quoted);
}

std::string CheckFeedSpecification(const FeedSpecification& spec, const IngredientLibrary& library) {
    if (const std::vector<std::string> missing = MissingNutrients(spec, library); !missing.empty())
        return MissingNutrientsText(missing);
    for (const NutrientLimit& limit : spec.limits) {
        if (std::string fault = checkLimit(limit, library); !fault.empty())
            return fault;
    }
    return {};
}

Result<FeedSpecification> ParseFeedSpecification(const std::string& text, const IngredientLibrary& library) {
    using R = Result<FeedSpecification>;
    FeedSpecification spec;
    std::vector<std::string> missingAt;
    bool headerSeen = false;
    const std::vector<std::string> lines = SplitCsvFileLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        if (TrimmedCopy(lines[i]).empty() || lines[i][0] == '#')
            continue;
        const std::vector<std::string> cells = SplitCsvLine(lines[i]);
        if (!headerSeen) {
            if (cells.size() != 3 || !sameTextNoCase(cells[0], "nutrient") ||
                !sameTextNoCase(cells[1], "min") || !sameTextNoCase(cells[2], "max"))
                return R::failure(where + "the header must be nutrient,min,max");
            headerSeen = true;
            continue;
        }
        if (cells.size() != 3)
            return R::failure(where + "expected nutrient,min,max");
        NutrientLimit limit;
        if (cells[0].size() > 6 && sameTextNoCase(cells[0].substr(0, 6), "group:")) {
            limit.group = TrimmedCopy(cells[0].substr(6));
            Result<std::optional<double>> lo = optionalNumber(cells[1]);
            Result<std::optional<double>> hi = optionalNumber(cells[2]);
            if (!lo || !hi)
                return R::failure(where + (lo ? hi.error() : lo.error()));
            limit.min = *lo;
            limit.max = *hi;
            if (std::string fault = checkLimit(limit, library); !fault.empty())
                return R::failure(where + fault);
            limit.group = *LibraryGroupName(library, limit.group);
            spec.limits.push_back(std::move(limit));
            continue;
        }
        const std::size_t slash = cells[0].find('/');
        limit.nutrient = TrimmedCopy(cells[0].substr(0, slash));
        if (slash != std::string::npos)
            limit.per = TrimmedCopy(cells[0].substr(slash + 1));
        Result<std::optional<double>> lo = optionalNumber(cells[1]);
        Result<std::optional<double>> hi = optionalNumber(cells[2]);
        if (!lo)
            return R::failure(where + lo.error());
        if (!hi)
            return R::failure(where + hi.error());
        limit.min = *lo;
        limit.max = *hi;
        // The library's own spelling, so results name the nutrient as the ingredients file does.
        if (const auto c = library.nutrientColumn(limit.nutrient))
            limit.nutrient = library.nutrientNames[*c];
        else if (IsDerivedBalance(limit, library))
            limit.nutrient = std::string(kElectrolyteBalance);
        if (const auto c = library.nutrientColumn(limit.per); c && !limit.per.empty())
            limit.per = library.nutrientNames[*c];
        if (limit.nutrient.empty() || (slash != std::string::npos && limit.per.empty()))
            return R::failure(where + "\"" + cells[0] + "\" is not a nutrient or a ratio A/B");
        FeedSpecification one{{limit}};
        if (const std::vector<std::string> missing = MissingNutrients(one, library); !missing.empty()) {
            for (const std::string& name : missing)
                missingAt.push_back("\"" + name + "\" (line " + std::to_string(i + 1) + ")");
            continue;
        }
        if (std::string fault = checkLimit(limit, library); !fault.empty())
            return R::failure(where + fault);
        spec.limits.push_back(std::move(limit));
    }
    if (!headerSeen)
        return R::failure("no header line nutrient,min,max");
    if (!missingAt.empty()) {
        // Every nutrient the library lacks at once, each with its line, so one edit mends them all.
        return R::failure(missingText(missingAt));
    }
    return spec;
}

}  // namespace ruvezuv
