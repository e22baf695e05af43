#include "mdb_test_util.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/test_paths.h"

namespace ruvezuv::test {

CsvRows parseExportCsv(const std::string& text) {
    CsvRows rows;
    std::vector<CsvField> row;
    CsvField field;
    bool inQuotes = false;
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field.text += '"';
                ++i;
            } else if (c == '"') {
                inQuotes = false;
            } else {
                field.text += c;
            }
            continue;
        }
        any = true;
        if (c == '"') {
            inQuotes = true;
            field.quoted = true;
        } else if (c == ',') {
            row.push_back(field);
            field = {};
        } else if (c == '\n') {
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field = {};
            any = false;
        } else if (c != '\r') {
            field.text += c;
        }
    }
    if (any) {
        row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

std::string runCommand(const std::string& command, int* exitCode) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        if (exitCode)
            *exitCode = -1;
        return out;
    }
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int status = ::pclose(p);
    if (exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool haveCommand(const std::string& name) {
    int rc = 0;
    runCommand("command -v " + name + " >/dev/null 2>&1", &rc);
    return rc == 0;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string samplesDir() {
    return RUVEZUV_SHARED_DIR "/mdb-samples";
}

std::vector<std::string> sampleFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(samplesDir(), ec)) {
        if (e.path().extension() == ".mdb")
            files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void writeDatabase(const std::string& path, const std::vector<mdb::WriterTable>& tables) {
    auto bytes = mdb::buildJet4Database(tables);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    writeBytes(path, bytes.value());
}

}  // namespace ruvezuv::test
