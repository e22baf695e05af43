#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ruvezuv {

// A Location's name is the base name of its files in the data folder (NAME.clb, NAME.stg, NAME.cal,
// NAME.dts), so it must be a plain file name that keeps them there and apart from other Locations'.

// Two names stand for one Location when they differ only in the case of their letters: on a file
// system that ignores case they are one set of files, and on one that does not a second set beside the
// first would be a Location that only a letter's case tells apart.

// Why name cannot be a Location's name (a message naming the rule), or no value when it can: empty or
// only blanks; blanks before or after it (" Riverbend" would be a second Riverbend); "/" or "\" (a
// folder); ".."; control characters; ".clb" inside it (the list would show it under the part before
// it) or ending it in any case (the save drops it, so "Riverbend.CLB" would write over Riverbend).
std::optional<std::string> LocationNameProblem(const std::string& name);

// Whether a and b name the same Location: equal when ASCII letters are compared without their case.
bool SameLocationName(const std::string& a, const std::string& b);

// The entry of names that is the Location name, in its own spelling: the one spelt exactly so, else
// the first spelt so in another case; no value when none is.
std::optional<std::string> ListedLocationName(const std::vector<std::string>& names, const std::string& name);

// Why a file name typed into a save prompt, its folder already split off, cannot be used: empty or
// only blanks, "..", control characters.
std::optional<std::string> SaveFileNameProblem(const std::string& fileName);

// The Location name that a file name chosen or typed for a save stands for: the extension ".clb" (in
// any case) is dropped when it ends the name, nothing else ("Riverbend.v2.clb" gives "Riverbend.v2").
std::string LocationNameOfFile(const std::string& fileName);

}  // namespace ruvezuv
