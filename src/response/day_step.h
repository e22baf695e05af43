#pragma once
#include "response/amino_acids.h"
#include "response/body.h"
#include "response/coefficients.h"
#include "response/potential.h"

namespace ruvezuv::response {

// A feed as the bird meets it: metabolisable energy and the digestible amino acids.
struct DietValues {
    double energy = 0;        // kcal AMEn per kg
    AminoArray digestible{};  // % of the feed
};

// The day's house temperature and the temperature the bird is comfortable at on that day (deg C).
struct Climate {
    double house = 0;
    double comfort = 0;
};

// What set the day's growth: nothing but the potential, an amino acid short at the intake eaten, or an
// intake held below what the bird wanted by its capacity or by the heat it could lose.
enum class Factor { Potential, AminoAcid, IntakeCapacity, Heat };

// One day of one bird.
struct DayStep {
    // Feed, g per day.
    double intake = 0;
    double desiredIntake = 0;  // what the first-limiting resource asked for
    double capacity = 0;
    double heatIntake = 0;  // the intake heat loss allowed, at most the desired intake or capacity
    // Energy, kcal per day: eaten = maintenance + protein + lipid, where lipid is the ME spent on lipid
    // retained or, negative, the ME freed by lipid mobilised.
    double energyEaten = 0;
    double maintenance = 0;
    double proteinEnergy = 0;
    double lipidEnergy = 0;
    double heat = 0;  // heat produced: energy eaten less energy retained
    double heatLimit = 0;
    // Retention, g per day.
    double potentialProtein = 0;
    double proteinRetained = 0;
    double featherRetained = 0;
    double lipidRetained = 0;
    // Digestible amino acids, g per day: eaten, and used for maintenance and retention.
    AminoArray supplied{};
    AminoArray used{};
    // The first-limiting factor and its margin: for an amino acid (and for the potential reached, the
    // amino acid nearest to limiting) its supply over its requirement at the potential, less 1; for an
    // intake held back the intake over the desired intake, less 1 (aminoAcid then the one nearest).
    Factor limitedBy = Factor::Potential;
    int aminoAcid = -1;  // 0..11
    double margin = 0;
    Body after;
    double liveWeight = 0;  // g, at the end of the day
};

// One day of growth from `body` on `diet`.
DayStep GrowDay(const Body& body, const Potential& potential, double maintenanceScale, const DietValues& diet,
                const Climate& climate, const Coefficients& c);

}  // namespace ruvezuv::response
