#pragma once
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/result.h"

namespace ruvezuv::mdb {

enum class ColumnType { Long, Double, Text };

struct WriterColumn {
    std::string name;
    ColumnType type = ColumnType::Text;
};

// A table to write: values by column position; a null value is written as a null, a Long column takes
// whole numbers in the 32-bit range, a Text column UTF-8 text of at most 255 characters.
struct WriterTable {
    std::string name;
    std::vector<WriterColumn> columns;
    std::vector<std::vector<DbValue>> rows;
};

// The bytes of a Jet 4 (Access 2000) file holding the tables in the given order, their rows in the
// given order spread over as many data pages as they need. No indexes, no relations, no properties:
// what the program's databases and its tests need, read back exactly by libmdb. The same tables
// always give the same bytes (nothing depends on the time or on chance).
Result<std::string> buildJet4Database(const std::vector<WriterTable>& tables);

}  // namespace ruvezuv::mdb
