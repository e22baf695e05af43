#pragma once
#include <array>
#include <string>

namespace ruvezuv::response {

// The twelve amino acids in the order of the diet table (Arginine ... Valine); index 0..11 is the
// diet table's nutrient index minus 3.
inline constexpr int kAminoAcids = 12;
enum AminoAcid : int {
    kArg = 0,
    kHis,
    kLys,
    kTrp,
    kPheTyr,
    kPhe,
    kMetCys,
    kMet,
    kThr,
    kLeu,
    kIle,
    kVal,
};
using AminoArray = std::array<double, kAminoAcids>;

// "Arginine", "Met+Cys", ... for index 0..11.
std::string AminoAcidLabel(int aminoAcid);

}  // namespace ruvezuv::response
