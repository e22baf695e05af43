#include "location/print_items.h"

#include "numfmt/numfmt.h"

namespace ruvezuv {

std::string QuotedItem(const std::string& text) {
    return "\"" + text + "\"";
}

std::string PrintItem(double x) {
    return PlainNumber(x) + " ";
}

std::string PlainNumber(double x) {
    return CommaToPointOf(NumberText(x));
}

std::string Sig3Item(double x) {
    return CommaToPointOf(FormatSig3(x));
}

std::string Sig5Item(double x) {
    return CommaToPointOf(FormatSig5(x));
}

std::string EmptyLabelItem() {
    return "\"\"" + std::string(12, ' ');
}

std::string TabJoined(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out += '\t';
        }
        out += items[i];
    }
    return out;
}

std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

}  // namespace ruvezuv
