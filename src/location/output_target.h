#pragma once
#include <optional>
#include <string>

namespace ruvezuv {

// Why path cannot take a report or an export (a message naming the path), or no value when it can:
// a file name holding control characters; something at path that is not a regular file (a folder, a
// pipe, a device, a socket: the export would replace it or feed it); a Location's own file in
// dataFolder (NAME.clb, .stg, .cal, .dts, .dtx, .eco in any case, or KDXList.txt), which an export must
// never write over. Links are followed. dataFolder may be empty when no data folder is involved.
std::optional<std::string> OutputTargetProblem(const std::string& path, const std::string& dataFolder);

}  // namespace ruvezuv
