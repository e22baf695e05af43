#pragma once
#include <cstdint>
#include <string>

namespace ruvezuv {

// The leading-number rule: blanks, tabs and line feeds are ignored wherever they stand; the longest
// prefix that forms a decimal number (sign, digits with at most one ".", exponent E or D) is converted
// with correct rounding; no number gives 0. A value beyond the double range is clamped to the largest
// finite double of its sign, so no infinity enters the model.
double LeadingNumber(const std::string& text);

// CommaToPoint on the text, then the leading-number rule; the converted text is written back.
double ParseNumber(std::string& text);
// ParseNumber of a copy, for callers that keep their text.
inline double ParseNumberOf(std::string text) {
    return ParseNumber(text);
}

// True when the whole text is one decimal number (blanks around it allowed, a decimal comma accepted)
// and no more: "12.5", " 0,3 ", "1E-3"; not "", "abc", "12abc" or a number beyond the double range.
bool IsNumberText(const std::string& text);

// x as a whole number kept within lo..hi, cut towards zero; NaN gives lo. The cast of a double outside
// the range of int is undefined, so a number read from a file is never cast without this.
int ClampedInt(double x, int lo, int hi);

// Replaces the first "," by "."; writes the new text back and returns it.
std::string& CommaToPoint(std::string& text);
inline std::string CommaToPointOf(std::string text) {
    return CommaToPoint(text);
}

// The leading-number rule without comma conversion, rounded half to even; 0 when no number.
// Values outside the 16-bit range are clamped to it.
std::int16_t ParseWhole(const std::string& text);

// Display forms: decimals chosen by magnitude, rounded half away from zero, point as separator.
std::string FormatSig3(double x);
std::string FormatSig4(double x);
std::string FormatSig5(double x);

// x with exactly `decimals` decimals (at least one integer digit), rounded half away from zero on the
// exact binary value: the "#0.00" kind of format. 0 shows as "0.00".
std::string FormatFixed(double x, int decimals);

// The text of a number as written into the Location files (' 3000', ' .5', '-1.5', ' 1E-05').
std::string NumberText(double x);

// Numbers as a shown or written text holds them: x rounded as FormatSig4, FormatSig5 and FormatFixed round
// it (the diet table's cells, a candidate programme's feeds), and as NumberText writes it into a Location
// file (15 significant digits). Each is the number that text reads back as.
double RoundedToSig4(double x);
double RoundedToSig5(double x);
double RoundedToDecimals(double x, int decimals);
double RoundedAsWritten(double x);

// Splits a tab-separated line: with a tab, field = text before it and rest = text after it; without one,
// field = "" and rest stays whole.
void NextTabField(std::string& rest, std::string& field);

bool FileExists(const std::string& path);

// 'SanB.clb' becomes 'SanB'; 'ab.clb' and 'Farm1' are unchanged.
void StripDotSuffix(std::string& text);

}  // namespace ruvezuv
