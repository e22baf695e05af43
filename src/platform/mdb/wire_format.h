#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/mdb/mdb_reader.h"
#include "platform/result.h"

namespace ruvezuv::mdb {

// The bytes a reading child process sends to its parent: either an error text or the result.
// Decoding checks every length, so a child that died half-way gives no value rather than garbage.
std::string encodeTableNames(const Result<std::vector<std::string>>& names);
std::optional<Result<std::vector<std::string>>> decodeTableNames(const std::string& bytes);

std::string encodeTable(const Result<TableData>& table);
std::optional<Result<TableData>> decodeTable(const std::string& bytes);

}  // namespace ruvezuv::mdb
