#pragma once
#include <array>
#include <string>

#include "model/model_state.h"

namespace ruvezuv {

// The start-up defaults of GainEnergyCurve, FeatherCurve and ProteinAnchor.
void ApplyModelDefaults(ModelState& m);

// The ProteinAnchor and GainEnergyCurve defaults alone (the run initialisation writes these two).
void ApplyProteinAnchorDefaults(ModelState& m);
void ApplyGainEnergyDefaults(ModelState& m);

// The default AminoAcidCoefficients table.
void ApplyAminoAcidDefaults(ModelState& m);

// The built-in breed values: BreedCurveTable for the 15 breeds and BreedBreastFactor.
void FillBreedTables(ModelState& m);

// The 15 breed names in list order ("General" ... "Arbor Acres Plus").
const std::array<std::string, 15>& BreedNameList();

}  // namespace ruvezuv
