#pragma once
#include <string>

#include "platform/mdb/jet4_writer.h"
#include "platform/result.h"

namespace ruvezuv::mdb {

// A table from CSV text. The first line names the columns with their types, "Name:text,Diet:long,
// Energy:double"; every further line is one row. An empty field is a null; a quoted field ("...",
// with "" for a quote) is a text, so "" is the empty text. Numbers carry a point. Lines end in LF or
// CR LF; blank lines are skipped.
Result<WriterTable> parseCsvTable(const std::string& tableName, const std::string& csv);

}  // namespace ruvezuv::mdb
