#include "feedimport/auto_match.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "numfmt/numfmt.h"

namespace ruvezuv {
namespace {

constexpr int kFirstNutrientRow = 2;
constexpr int kLastNutrientRow = 17;
constexpr int kProteinRow = 3;
constexpr int kLastAminoRow = 15;

// The names a row goes by, written as a normalised name reads (upper case, letters and digits only).
struct RowNames {
    int row;
    std::vector<const char*> names;
};

const std::vector<RowNames>& rowNames() {
    static const std::vector<RowNames> table = {
        {2,
         {"ENERGY", "ME", "AME", "AMEN", "MEN", "TMEN", "MEP", "METABOLIZABLEENERGY", "METABOLISABLEENERGY",
          "APPARENTMETABOLIZABLEENERGY", "APPARENTMETABOLISABLEENERGY"}},
        {3, {"PROTEIN", "CP", "CRUDEPROTEIN", "CRPROTEIN", "PROT"}},
        {4, {"ARGININE", "ARG"}},
        {5, {"HISTIDINE", "HIS"}},
        {6, {"LYSINE", "LYS"}},
        {7, {"TRYPTOPHANE", "TRYPTOPHAN", "TRP", "TRY"}},
        {8,
         {"PHETYROSINE", "PHETYR", "PHTY", "PHENYLALANINETYROSINE", "PHENYLALANINETYR", "PHEPLUSTYR",
          "PHENYLALANINEPLUSTYROSINE"}},
        {9, {"PHENYLALANINE", "PHE"}},
        {10,
         {"METCYS", "MC", "TSAA", "SAA", "METHIONINECYSTINE", "METHIONINECYSTEINE", "METCYST", "METPLUSCYS",
          "METHIONINEPLUSCYSTINE", "SULPHURAMINOACIDS", "SULFURAMINOACIDS", "TOTALSULFURAMINOACIDS",
          "TOTALSULPHURAMINOACIDS"}},
        {11, {"METHIONINE", "MET"}},
        {12, {"THREONINE", "THR"}},
        {13, {"LEUCINE", "LEU"}},
        {14, {"ISOLEUCINE", "ILE", "ISOLEU"}},
        {15, {"VALINE", "VAL"}},
        {16, {"CALCIUM", "CA"}},
        {17,
         {"AVAILPHOS", "AVAILP", "AVAILPHOSPHORUS", "AVAILABLEPHOSPHORUS", "AVAILABLEPHOS", "AVAILABLEP",
          "AVP", "AVPHOS", "AVAILPHOSPHATE", "NPP", "NPPHOS", "NONPHYTATEP", "NONPHYTATEPHOSPHORUS",
          "NONPHYTATEPHOS", "APHOS"}},
    };
    return table;
}

// Words that say how a value is measured or for which animal, not what it is.
bool isIgnoredWord(const std::string& word) {
    static const char* const words[] = {"KCAL",  "MCAL",    "MJ",       "KJ",      "KG",      "G",
                                        "LB",    "PCT",     "PERCENT",  "POULTRY", "BROILER", "BROILERS",
                                        "CHICK", "CHICKEN", "CHICKENS", "PER",     "GKG",     "KCALKG",
                                        "MJKG",  "PPM",     "MGKG"};
    return std::any_of(std::begin(words), std::end(words), [&](const char* w) { return word == w; });
}

// Prefixes that say on which basis an amino acid or the protein is given, longest first.
struct Prefix {
    const char* text;
    NameMatch::Basis basis;
};
constexpr Prefix kPrefixes[] = {
    {"STANDARDIZEDILEALDIGESTIBLE", NameMatch::Basis::Digestible},
    {"STANDARDISEDILEALDIGESTIBLE", NameMatch::Basis::Digestible},
    {"DIGESTIBLE", NameMatch::Basis::Digestible},
    {"AVAILABLE", NameMatch::Basis::Digestible},
    {"AVAIL", NameMatch::Basis::Digestible},
    {"TOTAL", NameMatch::Basis::Total},
    {"DIG", NameMatch::Basis::Digestible},
    {"SID", NameMatch::Basis::Digestible},
    {"TID", NameMatch::Basis::Digestible},
    {"AV", NameMatch::Basis::Digestible},
    {"TOT", NameMatch::Basis::Total},
    {"D", NameMatch::Basis::Digestible},
    {"T", NameMatch::Basis::Total},
};

// Upper case, text in brackets and measuring words dropped, letters and digits only.
std::string normalise(const std::string& name) {
    std::string words;
    int depth = 0;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '(' || ch == '[')
            ++depth;
        else if ((ch == ')' || ch == ']') && depth > 0)
            --depth;
        else if (depth == 0)
            words += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : ' ';
    }
    std::string key;
    std::size_t start = 0;
    while (start < words.size()) {
        const std::size_t end = std::min(words.find(' ', start), words.size());
        const std::string word = words.substr(start, end - start);
        if (!word.empty() && !isIgnoredWord(word))
            key += word;
        start = end + 1;
    }
    return key;
}

int rowOfKey(const std::string& key) {
    for (const RowNames& r : rowNames())
        for (const char* name : r.names)
            if (key == name)
                return r.row;
    return 0;
}

// The list slot's nutrient as shown in nutrientList ("7 LYSINE %").
const std::string& listText(const FeedImportContext& ctx, int slot) {
    return const_cast<FeedImportContext&>(ctx).state().DatabaseNutrientList[static_cast<std::size_t>(slot)];
}

// Lower is better: a plain name, then the basis the main window's amino acids are given on.
int rank(NameMatch::Basis basis, bool digestibleWanted) {
    if (basis == NameMatch::Basis::Plain)
        return 0;
    const bool digestible = basis == NameMatch::Basis::Digestible;
    return digestible == digestibleWanted ? 1 : 2;
}

}  // namespace

NameMatch MatchNutrientName(const std::string& name) {
    const std::string key = normalise(name);
    if (key.empty())
        return {};
    if (const int row = rowOfKey(key); row != 0)
        return {row, NameMatch::Basis::Plain};
    for (const Prefix& prefix : kPrefixes) {
        const std::string p = prefix.text;
        if (key.size() <= p.size() || key.compare(0, p.size(), p) != 0)
            continue;
        const int row = rowOfKey(key.substr(p.size()));
        if (row >= kProteinRow && row <= kLastAminoRow)
            return {row, prefix.basis};
    }
    return {};
}

bool AnyNutrientMatched(const TableModel& target) {
    for (int r = kFirstNutrientRow; r <= kLastNutrientRow && r < target.rows(); ++r) {
        const std::string& match = target.text(r, 1);
        // A match names the database nutrient by its leading number.
        if (!match.empty() && LeadingNumber(match.substr(0, match.find(' '))) != 0)
            return true;
    }
    return false;
}

void ConfirmMatchCell(FeedImportContext& ctx, int row) {
    TableModel& target = ctx.form().targetTable;
    if (target.contains(row, 1) && target.background(row, 1) == kProposedMatch)
        target.setBackground(row, 1, kWindowBackground);
}

int ProposeMatches(FeedImportContext& ctx) {
    FeedImportState& st = ctx.state();
    TableModel& target = ctx.form().targetTable;
    const bool digestibleWanted = ctx.app.model.AminoAcidBasis == 1;
    const int lastSlot = ctx.main().KdxNutrientNumber[0];

    struct Candidate {
        int slot = 0;
        int rank = 3;
    };
    std::map<int, Candidate> best;
    for (int slot = 2; slot <= lastSlot && slot < kNutrientListSlots; ++slot) {
        const NameMatch m = MatchNutrientName(st.DatabaseNutrientName[static_cast<std::size_t>(slot)]);
        if (m.row == 0 || !target.text(m.row, 1).empty())
            continue;
        const int r = rank(m.basis, digestibleWanted);
        Candidate& c = best[m.row];
        if (r < c.rank)
            c = {slot, r};
    }

    for (const auto& [row, c] : best) {
        target.setText(row, 1, listText(ctx, c.slot));
        target.setBackground(row, 1, kProposedMatch);
    }
    std::string unmatched;
    for (int r = kFirstNutrientRow; r <= kLastNutrientRow && r < target.rows(); ++r)
        if (target.text(r, 1).empty())
            unmatched += (unmatched.empty() ? "" : ", ") + target.text(r, 0);

    Label& note = ctx.form().matchNote;
    if (!best.empty())
        note.caption = std::to_string(best.size()) +
                       " nutrient(s) were matched by their names and are shown in yellow. Check them; Undo "
                       "empties a match, a drag or a double-click replaces it.";
    else
        note.caption =
            "No nutrient of the database could be matched by its name; match them by dragging or "
            "double-clicking.";
    if (!unmatched.empty())
        note.caption += " Not matched: " + unmatched + ".";
    note.visible = true;
    FinishSignal(ctx);
    return static_cast<int>(best.size());
}

}  // namespace ruvezuv
