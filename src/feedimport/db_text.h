#pragma once
#include <string>

#include "platform/database.h"

namespace ruvezuv {

// A field as text, as the record set hands it to a text: a whole number without decimals, another
// number in its shortest exact form, a text as it is, a null as the empty text.
std::string FieldText(const DbValue& v);
// A field as a number: a null is 0, a text is read with the number rule.
double FieldNumber(const DbValue& v);
// The text without leading and trailing blanks.
std::string TrimBlanks(const std::string& s);
// True when the field holds a whole number (a text counts when it reads as one); its value in whole.
bool FieldWhole(const DbValue& v, long& whole);

}  // namespace ruvezuv
