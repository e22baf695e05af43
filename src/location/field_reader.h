#pragma once
#include <optional>
#include <string>

namespace ruvezuv {

// Reads the fields of a Location file front to back, the way every reader of those files takes them.
// Before a field, blanks and tabs are skipped (before a number field, line ends too). A field that
// starts with a double quote runs to the closing quote and comes without the quotes; any other text
// field runs up to the next comma or line end. A number field is the leading number of the text up to
// the next blank, tab, comma or line end. After any field, blanks and tabs are skipped and then one
// comma or one line end, when it comes next, is consumed. A line end is CR LF, LF or CR.
// Every read at the end of the text fails (no value), as reading past the end of a file does.
class FieldReader {
public:
    explicit FieldReader(std::string text) : text_(std::move(text)) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    std::optional<std::string> textField();
    std::optional<double> numberField();
    // A number field rounded half to even to a whole number.
    std::optional<double> wholeField();
    // Everything up to the line end, which is consumed.
    std::optional<std::string> line();
    // Line ends consumed so far plus one: the line the reader stands on.
    int lineNumber() const { return lineNumber_; }

private:
    bool atLineEnd() const;
    void consumeLineEnd();
    void skipBlanksAndTabs();
    void finishField();

    std::string text_;
    std::size_t pos_ = 0;
    int lineNumber_ = 1;
};

}  // namespace ruvezuv
