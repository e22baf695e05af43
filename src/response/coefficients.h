#pragma once
#include "response/amino_acids.h"

namespace ruvezuv::response {

// The coefficients of the model that do not depend on the breed. Each one's source is given where it
// is defined (coefficients.cpp); the ones for which no published value was found say so there.
struct Coefficients {
    // Energy: metabolisable energy (AMEn) system, kcal.
    double maintenancePerKg060 = 0;   // kcal ME per kg live weight^0.60 per day
    double proteinEnergyContent = 0;  // kcal per g protein retained
    double lipidEnergyContent = 0;    // kcal per g lipid retained
    double proteinEfficiency = 0;     // kp: retained / ME used for protein retention
    double lipidEfficiency = 0;       // kf: retained / ME used for lipid retention
    double mobilisedLipidYield = 0;   // kcal ME-equivalent freed per g body lipid mobilised
    double lipidFloorRatio = 0;       // body lipid cannot fall below this share of body protein
    // Amino acids.
    AminoArray bodyProtein{};     // g per 100 g feather-free body protein
    AminoArray featherProtein{};  // g per 100 g feather protein
    AminoArray maintenance{};     // g per maintenance unit (kg protein / (kg mature protein)^0.27) per day
    double aminoEfficiency = 0;   // marginal efficiency of digestible amino acids above maintenance
    double totalBasisDigestibility = 0;  // digestible share of a total amino acid
    // Body composition, allometric to feather-free body protein P (g).
    double waterScale = 0, waterExponent = 0;      // water = a P^b
    double lipidScale = 0, lipidExponent = 0;      // desired lipid = a P^b
    double featherScale = 0, featherExponent = 0;  // feather protein = a P^b
    double featherProteinShare = 0;                // protein share of fresh feathers
    double ashRatio = 0;                           // ash = ratio P
    double gutFillShare = 0;                       // gut contents, share of the empty body
    // Carcass meat, allometric to body protein.
    double breastScale = 0, breastExponent = 0;
    double legScale = 0, legExponent = 0;
    // Intake limits.
    double capacityScale = 0, capacityExponent = 0;  // feed g/day = a (live weight g)^b
    double coldMaintenancePerDegree = 0;             // share of maintenance added per degree below comfort
    double heatLossMargin = 0;         // heat the bird can lose at comfort over the heat of its potential
    double heatLossFallPerDegree = 0;  // share of that lost per degree above comfort
    double heatLossFloorShare = 0;     // the share left however hot
};

// The model's coefficients.
const Coefficients& DefaultCoefficients();

}  // namespace ruvezuv::response
