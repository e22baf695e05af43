#pragma once
#include <optional>
#include <string>

namespace ruvezuv {

// A Location's name is the base name of its files in the data folder (NAME.clb, NAME.stg, NAME.cal,
// NAME.dts), so it must be a plain file name that keeps them there and apart from other Locations'.

// Why name cannot be a Location's name (a message naming the rule), or no value when it can: empty or
// only blanks; "/" or "\" (a folder); ".."; control characters; ".clb" inside it (the Location list
// would show the Location under the part before it).
std::optional<std::string> LocationNameProblem(const std::string& name);

// Why a file name typed into a save prompt, its folder already split off, cannot be used: empty or
// only blanks, "..", control characters.
std::optional<std::string> SaveFileNameProblem(const std::string& fileName);

// The Location name that a file name chosen or typed for a save stands for: the extension ".clb" (in
// any case) is dropped when it ends the name, nothing else ("Riverbend.v2.clb" gives "Riverbend.v2").
std::string LocationNameOfFile(const std::string& fileName);

}  // namespace ruvezuv
