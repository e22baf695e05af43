#include "trial/trial_matrix.h"

#include <algorithm>
#include <cctype>

#include "numfmt/numfmt.h"

namespace ruvezuv {

namespace {

constexpr int kMaxIngredients = 30;  // list positions 1..30 are the usable ingredient numbers
constexpr long kTrialValueColumns = 18;

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char ch : text) {
        if (ch == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (ch != '\r') {
            line.push_back(ch);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool isBlank(const std::string& s) {
    for (char ch : s)
        if (!std::isspace(static_cast<unsigned char>(ch)))
            return false;
    return true;
}

// A whole number, blanks around it allowed: the file's numbers are written by people.
bool isWholeNumber(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t digitsFrom = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    const bool digits = i > digitsFrom;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return digits && i == s.size();
}

std::string where(const std::string& shownPath, std::size_t lineIndex) {
    return "The ingredient matrix file " + shownPath + ", line " + std::to_string(lineIndex + 1) + ": ";
}

}  // namespace

Result<TrialMatrixFile> ParseTrialMatrix(const std::string& text, const std::string& shownPath) {
    const std::vector<std::string> lines = splitLines(text);
    TrialMatrixFile file;
    for (std::size_t li = 1; li < lines.size(); ++li) {
        if (isBlank(lines[li]))
            continue;
        std::string rest = lines[li];
        const bool complete = std::count(rest.begin(), rest.end(), '\t') >= 2 + kTrialValueColumns;
        std::string numberField;
        std::string nameField;
        TrialMatrixEntry entry;
        if (complete) {
            NextTabField(rest, numberField);
            NextTabField(rest, nameField);
            for (double& value : entry.values) {
                std::string field;
                NextTabField(rest, field);
                value = ParseNumber(field);
            }
        }
        if (!complete || !isWholeNumber(numberField)) {
            return Result<TrialMatrixFile>::failure(
                where(shownPath, li) +
                "expected an ingredient number, a name and 18 values, each followed by a tab.");
        }
        const int number = ParseWhole(numberField);
        if (number < 0 || number > 30) {
            return Result<TrialMatrixFile>::failure(where(shownPath, li) + "the ingredient number " +
                                                    numberField + " is outside 0 to 30.");
        }
        if (static_cast<int>(file.entries.size()) == kMaxIngredients) {
            return Result<TrialMatrixFile>::failure("The ingredient matrix file " + shownPath +
                                                    " holds more than 30 ingredients.");
        }
        entry.number = number;
        entry.name = nameField;
        file.entries.push_back(std::move(entry));
    }
    if (file.entries.empty())
        return Result<TrialMatrixFile>::failure("The ingredient matrix file " + shownPath +
                                                " holds no ingredients.");
    return file;
}

}  // namespace ruvezuv
