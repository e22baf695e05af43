#pragma once
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/result.h"

namespace ruvezuv::mdb {

// One table as read from the file: column names in position order and the rows in stored order.
struct TableData {
    std::vector<std::string> columns;
    std::vector<std::vector<DbValue>> rows;
};

// Reading with libmdb in the calling process. libmdb can crash or loop on a damaged file, so the program
// runs these in a child process (mdb_database.h); the child and the tests call them directly.
Result<std::vector<std::string>> readTableNames(const std::string& path);
// A name given with trailing blanks finds the table without them; names compare case-insensitively
// when no table has exactly that name, as Access object names do.
// Values: every numeric column (byte, integer, long, single, double, currency, decimal) gives the
// exact number it holds (currency as units / 10000); yes/no gives 1 or 0; text and memo give UTF-8
// text; a date gives the text "YYYY-MM-DD hh:mm:ss"; binary data gives "0x" and hex digits; an OLE
// object gives the text "(OLE object)". Null is null, distinct from the empty text.
Result<TableData> readTable(const std::string& path, const std::string& name);

// Quick checks made before libmdb sees the file, so that a missing file and a file of another kind get
// their own messages. Returns an empty text when the file looks like a Jet database.
std::string checkJetFile(const std::string& path);

}  // namespace ruvezuv::mdb
