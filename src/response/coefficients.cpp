#include "response/coefficients.h"

namespace ruvezuv::response {

namespace {

// Heats of combustion of body protein and lipid, 23.6 and 39.6 kJ/g (Emmans 1994, the values of the
// effective-energy paper), in kcal with 4.184 kJ/kcal.
constexpr double kKilojoulesPerKcal = 4.184;
constexpr double kProteinKj = 23.6;
constexpr double kLipidKj = 39.6;

Coefficients makeCoefficients() {
    Coefficients c;
    // Maintenance ME of broilers, about 155 kcal per kg BW^0.60 a day (Lopez & Leeson 2008, review of
    // energy partitioning in broilers).
    c.maintenancePerKg060 = 155.0;
    c.proteinEnergyContent = kProteinKj / kKilojoulesPerKcal;
    c.lipidEnergyContent = kLipidKj / kKilojoulesPerKcal;
    // kp and kf of growing broilers, 0.66 and 0.86: within the ranges of ME use for protein and lipid
    // retention reviewed by Lopez & Leeson 2008 (37-85 % in growing birds); no single published pair was
    // found to check these two against.
    c.proteinEfficiency = 0.66;
    c.lipidEfficiency = 0.86;
    // Body lipid mobilised for energy yields 0.84 of its heat of combustion (no published value found).
    c.mobilisedLipidYield = c.lipidEnergyContent * 0.84;
    // Body lipid kept at least at 0.15 g per g body protein (no published value found).
    c.lipidFloorRatio = 0.15;

    // Amino-acid composition of broiler feather-free body protein and of feather protein, g/100 g protein,
    // in the order Arg His Lys Trp Phe+Tyr Phe Met+Cys Met Thr Leu Ile Val. Of the order measured in Ross
    // 308 (Wecke et al. 2018) and used by Emmans & Fisher 1986: feathers much higher in Cys, lower in Lys,
    // His and Met. The digits are not checked against either table, and Arg, Phe+Tyr, Phe, Thr, Leu,
    // Ile and Val were lowered by 5-13 % from first estimates so that their requirements stand to
    // lysine's about as the breeder's digestible specification has them (no table to hold them to).
    c.bodyProtein = {6.3, 2.6, 7.0, 0.9, 6.45, 3.35, 3.1, 2.0, 3.85, 6.4, 3.9, 4.15};
    c.featherProtein = {6.3, 0.8, 1.9, 0.7, 6.8, 4.3, 8.0, 0.7, 4.4, 7.0, 4.55, 6.35};
    // Maintenance amino acids per maintenance unit P / Pm^0.27 (kg) a day, the scaling of Emmans & Fisher
    // 1986; threonine and the sulphur amino acids high as for gut and feather losses. The amounts are
    // not from a published table (none found).
    c.maintenance = {0.070, 0.025, 0.063, 0.015, 0.100, 0.055, 0.150, 0.055, 0.110, 0.090, 0.060, 0.075};
    // One marginal efficiency of digestible amino acids for all twelve (the single-efficiency assumption
    // of Emmans & Fisher 1986); the value 0.90 is not a published figure but the one at which the
    // breeder's digestible specification meets this potential with a few per cent to spare.
    c.aminoEfficiency = 0.90;
    // Amino acids given as total are taken as 85 % digestible, the availability the Classic model
    // takes for a Total basis (no literature value: feed-specific digestibility is not known here).
    c.totalBasisDigestibility = 0.85;

    // Chemical body allometric to body protein (Gous et al. 1999: ash to protein about constant, water
    // maturing more slowly and lipid faster than protein). Exponents and scales set to a day-old chick of
    // about 42 g and a 42-day broiler of about 18-19 % protein, 61 % water and 9 % lipid; not Gous's
    // digits.
    c.waterScale = 5.33;
    c.waterExponent = 0.924;
    c.lipidScale = 0.25;
    c.lipidExponent = 1.10;
    c.featherScale = 0.146;
    c.featherExponent = 1.07;
    // Feather dry matter is over 96 % protein (Wecke et al. 2018); fresh feathers taken as 85 % protein.
    c.featherProteinShare = 0.85;
    c.ashRatio = 0.18;
    // Gut contents 3 % of the empty body (no published value found).
    c.gutFillShare = 0.03;

    // Breast and leg meat allometric to body protein, the form of Danisman & Gous 2011; breast with an
    // exponent above 1 (it matures later than the body). Scales set to breast meat of about 23 % and leg
    // meat of about 17 % of a 3.2 kg bird (23-24 % and 17 % at 42 days on the specification); not the
    // published digits.
    c.breastScale = 0.479;
    c.breastExponent = 1.15;
    c.legScale = 0.90;
    c.legExponent = 1.0;

    // Intake capacity rising with live weight (Ferguson & Gous: intake held by a bulk limit); scale and
    // exponent are not published values: set at least 7 % above what the bird eats of the breeder's
    // specification on any day, so that it binds on diluted feeds, most in young birds.
    c.capacityScale = 1.55;
    c.capacityExponent = 0.67;
    // Maintenance rises 2 % per degree below comfort (no published value found).
    c.coldMaintenancePerDegree = 0.02;
    // The heat the bird can lose (the limit of Ferguson & Gous on intake in warm houses): at comfort 2 %
    // more than it produces growing at its potential, so that it can eat only a little more than it needs
    // for energy; 3.5 % less per degree above comfort, to no less than 40 % (no published values found).
    c.heatLossMargin = 1.02;
    c.heatLossFallPerDegree = 0.035;
    c.heatLossFloorShare = 0.40;
    return c;
}

}  // namespace

const Coefficients& DefaultCoefficients() {
    static const Coefficients coefficients = makeCoefficients();
    return coefficients;
}

std::string AminoAcidLabel(int aminoAcid) {
    static const char* const names[kAminoAcids] = {"Arginine",  "Histidine",     "Lysine",     "Tryptophan",
                                                   "Phe+Tyr",   "Phenylalanine", "Met+Cys",    "Methionine",
                                                   "Threonine", "Leucine",       "Isoleucine", "Valine"};
    return aminoAcid >= 0 && aminoAcid < kAminoAcids ? names[aminoAcid] : std::string();
}

}  // namespace ruvezuv::response
