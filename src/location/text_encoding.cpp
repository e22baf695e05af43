#include "location/text_encoding.h"

#include <array>
#include <cstdint>

#include "location/location_name.h"

namespace ruvezuv {
namespace {

// Code points of the bytes 0x80..0x9F in Windows-1252; 0x81, 0x8D, 0x8F, 0x90 and 0x9D are unassigned
// and keep their own number. 0xA0..0xFF are the Latin-1 characters of the same number.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t windows1252(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[static_cast<std::size_t>(byte - 0x80)];
    return byte;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next code point of a UTF-8 text at i (advanced past it), or no value when the bytes there are
// not UTF-8 (overlong forms, surrogates and values above U+10FFFF included).
std::optional<char32_t> nextCodePoint(const std::string& s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (i + static_cast<std::size_t>(length) > s.size())
        return std::nullopt;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    i += static_cast<std::size_t>(length);
    return c;
}

}  // namespace

bool IsUtf8(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();)
        if (!nextCodePoint(bytes, i))
            return false;
    return true;
}

std::string TextAsUtf8(const std::string& bytes) {
    if (IsUtf8(bytes))
        return bytes;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char b : bytes)
        appendUtf8(out, windows1252(static_cast<unsigned char>(b)));
    return out;
}

std::optional<std::string> Windows1252Of(const std::string& utf8) {
    std::string out;
    bool beyondAscii = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<char32_t> c = nextCodePoint(utf8, i);
        if (!c)
            return std::nullopt;
        if (*c < 0x80) {
            out += static_cast<char>(*c);
            continue;
        }
        beyondAscii = true;
        int byte = -1;
        if (*c >= 0xA0 && *c <= 0xFF)
            byte = static_cast<int>(*c);
        for (std::size_t k = 0; byte < 0 && k < kHighControls.size(); ++k)
            if (kHighControls[k] == *c)
                byte = static_cast<int>(0x80 + k);
        if (byte < 0)
            return std::nullopt;
        out += static_cast<char>(byte);
    }
    if (!beyondAscii)
        return std::nullopt;
    return out;
}

std::string LocationFileName(FileSystem& files, const std::string& folder, const std::string& name) {
    if (files.fileExists(folder + name + ".clb"))
        return name;
    const std::optional<std::string> legacy = Windows1252Of(name);
    if (legacy && files.fileExists(folder + *legacy + ".clb"))
        return *legacy;
    // The same Location in another case: its files, not a second set beside them.
    for (const std::string& file : files.listFiles(folder, "*.clb")) {
        std::string stem = file.substr(0, file.size() - 4);
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".clb") == 0 &&
            SameLocationName(TextAsUtf8(stem), name))
            return stem;
    }
    return name;
}

bool LocationFilesExist(FileSystem& files, const std::string& folder, const std::string& name) {
    for (const std::string& file : files.listFiles(folder, "*")) {
        const std::string text = TextAsUtf8(file);
        for (const char* extension : kLocationFileExtensions) {
            const std::string ext = extension;
            if (text.size() > ext.size() && SameLocationName(text.substr(text.size() - ext.size()), ext) &&
                SameLocationName(text.substr(0, text.size() - ext.size()), name))
                return true;
        }
    }
    return false;
}

}  // namespace ruvezuv
