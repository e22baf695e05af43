#include "location/field_reader.h"

#include <cmath>

#include "numfmt/numfmt.h"

namespace ruvezuv {

bool FieldReader::atLineEnd() const {
    return pos_ < text_.size() && (text_[pos_] == '\r' || text_[pos_] == '\n');
}

void FieldReader::consumeLineEnd() {
    if (pos_ < text_.size() && text_[pos_] == '\r') {
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') {
            ++pos_;
        }
        ++lineNumber_;
    } else if (pos_ < text_.size() && text_[pos_] == '\n') {
        ++pos_;
        ++lineNumber_;
    }
}

void FieldReader::skipBlanksAndTabs() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
        ++pos_;
    }
}

void FieldReader::finishField() {
    skipBlanksAndTabs();
    if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
    } else {
        consumeLineEnd();
    }
}

std::optional<std::string> FieldReader::textField() {
    skipBlanksAndTabs();
    if (atEnd()) {
        return std::nullopt;
    }
    std::string field;
    if (text_[pos_] == '"') {
        ++pos_;
        // A quote left open ends at the line end rather than swallowing the rest of the file.
        while (pos_ < text_.size() && text_[pos_] != '"' && !atLineEnd()) {
            field += text_[pos_++];
        }
        if (pos_ < text_.size() && text_[pos_] == '"') {
            ++pos_;
        }
    } else {
        while (pos_ < text_.size() && text_[pos_] != ',' && !atLineEnd()) {
            field += text_[pos_++];
        }
    }
    finishField();
    return field;
}

std::optional<double> FieldReader::numberField() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n')) {
        if (atLineEnd()) {
            consumeLineEnd();
        } else {
            ++pos_;
        }
    }
    if (atEnd()) {
        return std::nullopt;
    }
    std::string token;
    while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\t' && text_[pos_] != ',' &&
           !atLineEnd()) {
        token += text_[pos_++];
    }
    finishField();
    return LeadingNumber(token);
}

std::optional<double> FieldReader::wholeField() {
    const std::optional<double> value = numberField();
    if (!value) {
        return std::nullopt;
    }
    return std::nearbyint(*value);
}

std::optional<std::string> FieldReader::line() {
    if (atEnd()) {
        return std::nullopt;
    }
    std::string out;
    while (pos_ < text_.size() && !atLineEnd()) {
        out += text_[pos_++];
    }
    consumeLineEnd();
    return out;
}

}  // namespace ruvezuv
