#include "platform/mdb/wire_format.h"

#include <cstdint>
#include <cstring>

namespace ruvezuv::mdb {
namespace {

constexpr char kOk = 'K';
constexpr char kFailed = 'E';
constexpr char kEnd = '.';

class Writer {
public:
    void byte(char c) { out_ += c; }
    void u32(std::uint32_t v) { out_.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void f64(double v) { out_.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void text(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        out_ += s;
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

class Reader {
public:
    explicit Reader(const std::string& in) : in_(in) {}
    bool byte(char& c) {
        if (pos_ + 1 > in_.size())
            return false;
        c = in_[pos_++];
        return true;
    }
    template <class T>
    bool raw(T& v) {
        if (pos_ + sizeof v > in_.size())
            return false;
        std::memcpy(&v, in_.data() + pos_, sizeof v);
        pos_ += sizeof v;
        return true;
    }
    bool text(std::string& s) {
        std::uint32_t n = 0;
        if (!raw(n) || n > in_.size() - pos_)
            return false;
        s.assign(in_, pos_, n);
        pos_ += n;
        return true;
    }
    // Counts are checked against what is left so a damaged message cannot ask for huge allocations.
    bool count(std::uint32_t& n, std::size_t minBytesEach) {
        return raw(n) && static_cast<std::uint64_t>(n) * minBytesEach <= in_.size() - pos_;
    }
    bool atEnd() const { return pos_ == in_.size(); }

private:
    const std::string& in_;
    std::size_t pos_ = 0;
};

void writeValue(Writer& w, const DbValue& v) {
    switch (v.kind) {
        case DbValue::Kind::Null:
            w.byte('n');
            break;
        case DbValue::Kind::Number:
            w.byte('d');
            w.f64(v.number);
            break;
        case DbValue::Kind::Text:
            w.byte('s');
            w.text(v.text);
            break;
    }
}

bool readValue(Reader& r, DbValue& v) {
    char kind = 0;
    if (!r.byte(kind))
        return false;
    if (kind == 'n') {
        v = DbValue::null();
        return true;
    }
    if (kind == 'd') {
        double d = 0;
        if (!r.raw(d))
            return false;
        v = DbValue::num(d);
        return true;
    }
    std::string s;
    if (kind != 's' || !r.text(s))
        return false;
    v = DbValue::str(std::move(s));
    return true;
}

bool readStrings(Reader& r, std::vector<std::string>& out) {
    std::uint32_t n = 0;
    if (!r.count(n, 4))
        return false;
    out.resize(n);
    for (auto& s : out) {
        if (!r.text(s))
            return false;
    }
    return true;
}

template <class T>
std::optional<Result<T>> decodeFailure(Reader& r) {
    std::string error;
    char end = 0;
    if (!r.text(error) || !r.byte(end) || end != kEnd || !r.atEnd())
        return std::nullopt;
    return Result<T>::failure(error);
}

}  // namespace

std::string encodeTableNames(const Result<std::vector<std::string>>& names) {
    Writer w;
    if (!names.ok()) {
        w.byte(kFailed);
        w.text(names.error());
    } else {
        w.byte(kOk);
        w.u32(static_cast<std::uint32_t>(names.value().size()));
        for (const auto& n : names.value())
            w.text(n);
    }
    w.byte(kEnd);
    return w.take();
}

std::optional<Result<std::vector<std::string>>> decodeTableNames(const std::string& bytes) {
    Reader r(bytes);
    char tag = 0;
    if (!r.byte(tag))
        return std::nullopt;
    if (tag == kFailed)
        return decodeFailure<std::vector<std::string>>(r);
    std::vector<std::string> names;
    char end = 0;
    if (tag != kOk || !readStrings(r, names) || !r.byte(end) || end != kEnd || !r.atEnd())
        return std::nullopt;
    return Result<std::vector<std::string>>(std::move(names));
}

std::string encodeTable(const Result<TableData>& table) {
    Writer w;
    if (!table.ok()) {
        w.byte(kFailed);
        w.text(table.error());
        w.byte(kEnd);
        return w.take();
    }
    const TableData& t = table.value();
    w.byte(kOk);
    w.u32(static_cast<std::uint32_t>(t.columns.size()));
    for (const auto& c : t.columns)
        w.text(c);
    w.u32(static_cast<std::uint32_t>(t.rows.size()));
    for (const auto& row : t.rows) {
        w.u32(static_cast<std::uint32_t>(row.size()));
        for (const auto& v : row)
            writeValue(w, v);
    }
    w.byte(kEnd);
    return w.take();
}

std::optional<Result<TableData>> decodeTable(const std::string& bytes) {
    Reader r(bytes);
    char tag = 0;
    if (!r.byte(tag))
        return std::nullopt;
    if (tag == kFailed)
        return decodeFailure<TableData>(r);
    TableData t;
    std::uint32_t rows = 0;
    if (tag != kOk || !readStrings(r, t.columns) || !r.count(rows, 4))
        return std::nullopt;
    t.rows.resize(rows);
    for (auto& row : t.rows) {
        std::uint32_t n = 0;
        if (!r.count(n, 1))
            return std::nullopt;
        row.resize(n);
        for (auto& v : row) {
            if (!readValue(r, v))
                return std::nullopt;
        }
    }
    char end = 0;
    if (!r.byte(end) || end != kEnd || !r.atEnd())
        return std::nullopt;
    return Result<TableData>(std::move(t));
}

}  // namespace ruvezuv::mdb
