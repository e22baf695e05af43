#pragma once
#include <string>
#include <vector>

namespace ruvezuv::test {

// A calibration file as the program writes it (CR LF lines), with two diets. maleC is the male time
// exponent, 0 for a Location that was never calibrated.
inline std::string calibrationFile(const std::string& name, const std::string& maleC, int maleBreed,
                                   int femaleBreed) {
    const std::string q = "\"";
    std::vector<std::string> lines = {
        name,
        q + "Amino Acid Values are Total (0) or Avail (1)" + q + "\t 1 ",
        " 43.356\t" + maleC + "\t 6.472\t .078\t .170893",
        " 45.168\t .823\t 5.991\t .073\t .22",
        q + "No of Diets" + q + "\t 2 ",
        q + "Change on Age(0) or Wt (1)" + q + "\t 1 ",
        q + "Change Age,d" + q + "\t21.0\t35.0 ",
        q + "Change wt, kg" + q + "\t .8\t 2 ",
        q + "ENERGY" + q + "\t 3000\t 3100 ",
        q + "F E correction, Male" + q + "\t1.0000",
        q + "F E correction, Female" + q + "\t1.0000",
        q + q + "             2 ",
        q + q + "             0 ",
        q + q + "             0 ",
    };
    for (int w = 1; w <= 15; ++w)
        lines.push_back(" " + std::to_string(w) + " \t 31");
    lines.push_back(" " + std::to_string(maleBreed) + " \t " + std::to_string(femaleBreed) + " ");
    lines.push_back(" 0 \t 0 ");
    lines.push_back(" 0 ");
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

}  // namespace ruvezuv::test
