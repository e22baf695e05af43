#include "feedimport/feed_import_basis.h"

#include "feedimport/auto_match.h"
#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

constexpr int kFirstAminoRow = 4;  // ARGININE
constexpr int kLastAminoRow = 15;  // VALINE
constexpr int kTotal = 0;
constexpr int kAvail = 1;

struct BasisCount {
    int digestible = 0;
    int total = 0;
    int plain = 0;
    std::string example;  // the database's name of the first matched amino acid
};

// The database's own name of a match cell's nutrient ("7 DIG LYSINE %" gives "DIG LYSINE"), or the
// cell's text after its number when the user typed one the list does not hold.
std::string databaseName(FeedImportContext& ctx, const std::string& match) {
    FeedImportState& st = ctx.state();
    for (std::size_t slot = 1; slot < st.DatabaseNutrientList.size(); ++slot)
        if (!st.DatabaseNutrientList[slot].empty() && st.DatabaseNutrientList[slot] == match)
            return st.DatabaseNutrientName[slot];
    const std::size_t blank = match.find(' ');
    return blank == std::string::npos ? std::string() : match.substr(blank + 1);
}

BasisCount countBases(FeedImportContext& ctx) {
    const TableModel& target = ctx.form().targetTable;
    BasisCount count;
    for (int r = kFirstAminoRow; r <= kLastAminoRow && r < target.rows(); ++r) {
        const std::string& match = target.text(r, 1);
        // A cell names a database nutrient by its leading number; a heading name names none.
        if (match.empty() || LeadingNumber(match.substr(0, match.find(' '))) == 0)
            continue;
        const std::string name = databaseName(ctx, match);
        if (count.example.empty())
            count.example = name;
        switch (MatchNutrientName(name).basis) {
            case NameMatch::Basis::Digestible:
                ++count.digestible;
                break;
            case NameMatch::Basis::Total:
                ++count.total;
                break;
            case NameMatch::Basis::Plain:
                ++count.plain;
                break;
        }
    }
    return count;
}

NamedAminoBasis namedOf(const BasisCount& c) {
    const int all = c.digestible + c.total + c.plain;
    if (all == 0)
        return NamedAminoBasis::None;
    if (c.digestible == all)
        return NamedAminoBasis::Digestible;
    if (c.total == all)
        return NamedAminoBasis::Total;
    return c.plain == all ? NamedAminoBasis::Unstated : NamedAminoBasis::Mixed;
}

std::string basisName(const ComboBox& box, int basis) {
    if (basis >= 0 && basis < static_cast<int>(box.items.size()))
        return box.items[static_cast<std::size_t>(basis)];
    return basis == kAvail ? "Avail" : "Total";
}

std::string countsText(const BasisCount& c) {
    std::string text;
    const auto add = [&text](int n, const char* what) {
        if (n > 0)
            text += (text.empty() ? "" : ", ") + std::to_string(n) + " " + what;
    };
    add(c.digestible, "digestible");
    add(c.total, "total");
    add(c.plain, "without a prefix");
    return text;
}

}  // namespace

NamedAminoBasis MatchedAminoBasis(FeedImportContext& ctx) {
    return namedOf(countBases(ctx));
}

ImportedAminoBasis ChooseImportedAminoBasis(FeedImportContext& ctx, bool newLocation) {
    const BasisCount count = countBases(ctx);
    ImportedAminoBasis u;
    u.named = namedOf(count);
    ComboBox& box = ctx.app.form().aminoAcidBasisChoice;
    ModelState& m = ctx.app.model;
    u.basis = m.AminoAcidBasis;
    const std::string kept = basisName(box, u.basis);
    switch (u.named) {
        case NamedAminoBasis::None:
            return u;
        case NamedAminoBasis::Unstated:
            u.note = "The database's amino-acid names (\"" + count.example +
                     "\") do not say whether they are digestible or total; the Location's amino-acid basis "
                     "stays " +
                     kept + ". Choose the basis the diets are formulated on under Amino Acids.";
            return u;
        case NamedAminoBasis::Mixed:
            u.note = "The matched amino acids do not all name the same basis (" + countsText(count) +
                     "); the Location's amino-acid basis stays " + kept +
                     ". Choose the basis the diets are formulated on under Amino Acids.";
            return u;
        case NamedAminoBasis::Digestible:
        case NamedAminoBasis::Total:
            break;
    }
    const bool digestible = u.named == NamedAminoBasis::Digestible;
    const int named = digestible ? kAvail : kTotal;
    const std::string given = "The database names its amino acids as " +
                              std::string(digestible ? "digestible" : "total") + " (\"" + count.example +
                              "\" ...)";
    if (newLocation) {
        u.basis = named;
        m.AminoAcidBasis = static_cast<Int16>(named);
        box.select(named);
        u.note = given + "; the new Location's amino-acid basis was set to " + basisName(box, named) +
                 " to match.";
    } else if (named == u.basis) {
        u.note = given + ", the Location's amino-acid basis (" + kept + ").";
    } else {
        u.warning = true;
        u.note = given + ", but the Location's amino-acid basis is " + kept +
                 "; it was kept. If the diets are formulated on " + (digestible ? "digestible" : "total") +
                 " amino acids, choose \"" + basisName(box, named) +
                 "\" under Amino Acids before calibrating.";
    }
    return u;
}

}  // namespace ruvezuv
