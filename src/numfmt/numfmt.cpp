#include "numfmt/numfmt.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace ruvezuv {

namespace {

bool isIgnored(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number prefix of a text from which the ignored characters are already gone, in the form
// std::from_chars understands (no leading "+", exponent letter "e"). Empty when there is no number.
struct NumberPrefix {
    std::string text;
    bool negative = false;
    // Digits before the point once leading zeros are dropped, plus the exponent: tells an overflow
    // from an underflow when the conversion reports the value out of range.
    long long magnitudeHint = 0;
};

NumberPrefix takeNumberPrefix(const std::string& s) {
    NumberPrefix out;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        out.negative = s[i] == '-';
        ++i;
    }
    std::string mantissa;
    bool seenPoint = false;
    bool seenDigit = false;
    long long integerDigits = 0;
    bool leadingZeros = true;
    long long zerosAfterPoint = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (isDigit(c)) {
            seenDigit = true;
            if (!seenPoint) {
                if (c != '0' || !leadingZeros) {
                    leadingZeros = false;
                    ++integerDigits;
                }
            } else if (leadingZeros && c == '0') {
                ++zerosAfterPoint;
            } else {
                leadingZeros = false;
            }
            mantissa += c;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            mantissa += c;
        } else {
            break;
        }
    }
    if (!seenDigit) {
        return out;
    }
    // An exponent counts only when at least one digit follows the letter and its sign.
    std::string exponent;
    long long exponentValue = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            expNegative = s[j] == '-';
            ++j;
        }
        std::string digits;
        while (j < s.size() && isDigit(s[j])) {
            digits += s[j];
            if (exponentValue < 1'000'000'000) {
                exponentValue = exponentValue * 10 + (s[j] - '0');
            }
            ++j;
        }
        if (!digits.empty()) {
            exponent = std::string("e") + (expNegative ? "-" : "") + digits;
            if (expNegative) {
                exponentValue = -exponentValue;
            }
        }
    }
    out.text = (out.negative ? "-" : "") + mantissa + exponent;
    out.magnitudeHint = (integerDigits > 0 ? integerDigits : -zerosAfterPoint) + exponentValue;
    return out;
}

// Digits of the exact decimal value of x (every finite double has a finite expansion, at most 1074
// fractional digits), so the rounding below decides ties by the true binary value: 2.675 is stored as
// 2.67499999999999982236431605997495353221893310546875 and shows as 2.67, while 0.125 is an exact tie
// and shows as 0.13.
std::string exactFixed(double magnitude) {
    constexpr int kExactDecimals = 1100;
    std::array<char, 1500> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, kExactDecimals);
    return std::string(buffer.data(), result.ptr);
}

// |x| rounded half away from zero at the given decimal, without sign.
std::string roundedFixed(double magnitude, int decimals) {
    std::string exact = exactFixed(magnitude);
    const std::size_t point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1, decimals);
    const bool roundUp = exact[point + 1 + decimals] >= '5';
    if (roundUp) {
        std::size_t k = digits.size();
        while (k > 0) {
            --k;
            if (digits[k] == '9') {
                digits[k] = '0';
            } else {
                ++digits[k];
                break;
            }
            if (k == 0) {
                digits.insert(digits.begin(), '1');
                break;
            }
        }
    }
    const std::size_t integerLength = digits.size() - decimals;
    std::string out = digits.substr(0, integerLength);
    if (decimals > 0) {
        out += '.';
        out += digits.substr(integerLength);
    }
    return out;
}

// Decimals per band, from the smallest magnitudes up: (0, 0.1), [0.1, 9.999], (9.999, 99.99],
// (99.99, 999.9], (999.9, 9999], above 9999.
using BandDecimals = std::array<int, 6>;

std::string formatBanded(double x, const BandDecimals& decimals) {
    if (x == 0) {
        return "0";
    }
    if (std::isnan(x)) {
        return "NaN";
    }
    if (std::isinf(x)) {
        return x < 0 ? "-Inf" : "Inf";
    }
    const double m = std::fabs(x);
    int band = 5;
    if (m < 0.1) {
        band = 0;
    } else if (m <= 9.999) {
        band = 1;
    } else if (m <= 99.99) {
        band = 2;
    } else if (m <= 999.9) {
        band = 3;
    } else if (m <= 9999) {
        band = 4;
    }
    // The sign stays even when the shown digits are all zero (-0.0001 shows "-0.00"): the value is
    // negative and the display says so.
    return (x < 0 ? "-" : "") + roundedFixed(m, decimals[band]);
}

}  // namespace

double LeadingNumber(const std::string& text) {
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text) {
        if (!isIgnored(c)) {
            compact += c;
        }
    }
    const NumberPrefix prefix = takeNumberPrefix(compact);
    if (prefix.text.empty()) {
        return 0;
    }
    double value = 0;
    const auto result = std::from_chars(prefix.text.data(), prefix.text.data() + prefix.text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        const double limit = prefix.magnitudeHint > 0 ? DBL_MAX : 0.0;
        return prefix.negative ? -limit : limit;
    }
    if (result.ec != std::errc()) {
        return 0;
    }
    if (std::isinf(value)) {
        return value < 0 ? -DBL_MAX : DBL_MAX;
    }
    return value;
}

double ParseNumber(std::string& text) {
    return LeadingNumber(CommaToPoint(text));
}

std::string& CommaToPoint(std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos) {
        text[comma] = '.';
    }
    return text;
}

int ClampedInt(double x, int lo, int hi) {
    if (std::isnan(x) || x <= lo)
        return lo;
    if (x >= hi)
        return hi;
    return static_cast<int>(x);
}

std::int16_t ParseWhole(const std::string& text) {
    const double rounded = std::nearbyint(LeadingNumber(text));
    if (std::isnan(rounded)) {
        return 0;
    }
    if (rounded >= std::numeric_limits<std::int16_t>::max()) {
        return std::numeric_limits<std::int16_t>::max();
    }
    if (rounded <= std::numeric_limits<std::int16_t>::min()) {
        return std::numeric_limits<std::int16_t>::min();
    }
    return static_cast<std::int16_t>(rounded);
}

std::string FormatFixed(double x, int decimals) {
    if (std::isnan(x)) {
        return "NaN";
    }
    if (std::isinf(x)) {
        return x < 0 ? "-Inf" : "Inf";
    }
    decimals = decimals < 0 ? 0 : decimals > 1000 ? 1000 : decimals;
    return (x < 0 ? "-" : "") + roundedFixed(std::fabs(x), decimals);
}

std::string FormatSig3(double x) {
    return formatBanded(x, {2, 2, 1, 0, 0, 0});
}
std::string FormatSig4(double x) {
    return formatBanded(x, {3, 3, 2, 1, 0, 0});
}
std::string FormatSig5(double x) {
    return formatBanded(x, {6, 4, 3, 2, 1, 1});
}

std::string NumberText(double x) {
    if (std::isnan(x)) {
        return " NaN";
    }
    if (std::isinf(x)) {
        return x < 0 ? "-Inf" : " Inf";
    }
    if (x == 0) {
        return " 0";
    }
    // Fifteen significant digits, correctly rounded, then trailing zeros dropped.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x),
                                      std::chars_format::scientific, 14);
    const std::string sci(buffer.data(), result.ptr);
    const std::size_t e = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    const int exponent = std::stoi(sci.substr(e + 1));
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    std::string body;
    if (exponent >= 15 || exponent < -4) {
        body = digits.substr(0, 1);
        if (digits.size() > 1) {
            body += '.' + digits.substr(1);
        }
        const int absExp = exponent < 0 ? -exponent : exponent;
        body += exponent < 0 ? "E-" : "E+";
        if (absExp < 10) {
            body += '0';
        }
        body += std::to_string(absExp);
    } else if (exponent < 0) {
        body = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto integerLength = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerLength) {
            body = digits + std::string(integerLength - digits.size(), '0');
        } else {
            body = digits.substr(0, integerLength) + '.' + digits.substr(integerLength);
        }
    }
    return (x < 0 ? "-" : " ") + body;
}

void NextTabField(std::string& rest, std::string& field) {
    const std::size_t tab = rest.find('\t');
    if (tab == std::string::npos) {
        field.clear();
        return;
    }
    field = rest.substr(0, tab);
    rest.erase(0, tab + 1);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    return in.is_open();
}

void StripDotSuffix(std::string& text) {
    const std::size_t dot = text.find('.');
    if (dot != std::string::npos && dot > 2) {
        text.resize(dot);
    }
}

}  // namespace ruvezuv

namespace ruvezuv {

// The rounding a text applies is the one its format applies: reading the text back is the exact way to
// get that double.
double RoundedToSig4(double x) {
    return ParseNumberOf(FormatSig4(x));
}
double RoundedToSig5(double x) {
    return ParseNumberOf(FormatSig5(x));
}
double RoundedToDecimals(double x, int decimals) {
    return ParseNumberOf(FormatFixed(x, decimals));
}
double RoundedAsWritten(double x) {
    return ParseNumberOf(NumberText(x));
}

bool IsNumberText(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const std::size_t last = text.find_last_not_of(" \t");
    std::string s = text.substr(first, last - first + 1);
    if (const std::size_t comma = s.find(','); comma != std::string::npos)
        s[comma] = '.';
    if (s[0] == '+')
        s.erase(0, 1);
    const std::size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
    // from_chars would take "inf" and "nan" as numbers; a typed number starts with a digit or a point.
    if (start >= s.size() || !(isDigit(s[start]) || s[start] == '.'))
        return false;
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

}  // namespace ruvezuv
