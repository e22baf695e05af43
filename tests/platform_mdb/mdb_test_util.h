#pragma once
#include <string>
#include <vector>

#include "platform/mdb/jet4_writer.h"

namespace ruvezuv::test {

// One CSV field as mdbtools' mdb-export writes it: texts quoted, numbers and empty fields bare.
struct CsvField {
    std::string text;
    bool quoted = false;
};
using CsvRows = std::vector<std::vector<CsvField>>;

// A CSV parser independent of the one under test: quoted fields may hold commas, quotes ("") and
// line breaks.
CsvRows parseExportCsv(const std::string& text);

// Runs a shell command and returns its standard output; exitCode receives its exit status.
std::string runCommand(const std::string& command, int* exitCode = nullptr);
std::string shellQuote(const std::string& s);
bool haveCommand(const std::string& name);

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

// The real Access-made files, or an empty list with the reason when the folder is absent.
std::string samplesDir();
std::vector<std::string> sampleFiles();

// Builds a database with the writer and saves it, failing the test on an error.
void writeDatabase(const std::string& path, const std::vector<mdb::WriterTable>& tables);

}  // namespace ruvezuv::test
