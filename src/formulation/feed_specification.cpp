#include <cctype>
#include <cmath>

#include "formulation/formulation.h"
#include "ingredients/csv_line.h"
#include "platform/text_lines.h"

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

}  // namespace

std::string CheckFeedSpecification(const FeedSpecification& spec, const IngredientLibrary& library) {
    for (const NutrientLimit& limit : spec.limits) {
        if (!library.nutrientColumn(limit.nutrient))
            return "the ingredient library has no nutrient \"" + limit.nutrient + "\"";
        if (!limit.per.empty() && !library.nutrientColumn(limit.per))
            return "the ingredient library has no nutrient \"" + limit.per + "\"";
        if (!limit.min && !limit.max)
            return limit.label() + " has neither a minimum nor a maximum";
        if ((limit.min && !std::isfinite(*limit.min)) || (limit.max && !std::isfinite(*limit.max)))
            return limit.label() + ": the limits must be numbers";
        if (limit.min && limit.max && *limit.min > *limit.max)
            return limit.label() + ": the minimum is above the maximum";
    }
    return {};
}

Result<FeedSpecification> ParseFeedSpecification(const std::string& text, const IngredientLibrary& library) {
    using R = Result<FeedSpecification>;
    FeedSpecification spec;
    bool headerSeen = false;
    const std::vector<std::string> lines = SplitLines(text);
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
        if (const auto c = library.nutrientColumn(limit.per); c && !limit.per.empty())
            limit.per = library.nutrientNames[*c];
        if (limit.nutrient.empty() || (slash != std::string::npos && limit.per.empty()))
            return R::failure(where + "\"" + cells[0] + "\" is not a nutrient or a ratio A/B");
        FeedSpecification one{{limit}};
        if (std::string fault = CheckFeedSpecification(one, library); !fault.empty())
            return R::failure(where + fault);
        spec.limits.push_back(std::move(limit));
    }
    if (!headerSeen)
        return R::failure("no header line nutrient,min,max");
    return spec;
}

}  // namespace ruvezuv
