#pragma once
#include <string>
#include <vector>

namespace ruvezuv {

// The pieces the Location file lines are built from.

// The text in double quotes.
std::string QuotedItem(const std::string& text);
// A number as a print item: its file text (leading blank unless negative) and one trailing blank.
std::string PrintItem(double x);
// A number's file text with no trailing blank.
std::string PlainNumber(double x);
// The display forms with a point.
std::string Sig3Item(double x);
std::string Sig5Item(double x);
// An empty quoted label padded to column 15: two quotes and twelve blanks.
std::string EmptyLabelItem();
// Items joined by tabs.
std::string TabJoined(const std::vector<std::string>& items);
// The lines joined, each ending in CR LF.
std::string CrLfLines(const std::vector<std::string>& lines);

}  // namespace ruvezuv
