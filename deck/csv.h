#pragma once

#include <string>
#include <string_view>

#include "deck/values.h"

namespace fd {

// A value as one field of a CSV row, the way spreadsheets and data-frame readers take it:
// numbers as `print` writes them (a decimal point whatever the locale), texts and colours in
// double quotes with inner quotes doubled, flags as true/false.
std::string csv_field(const Value& value);
std::string csv_quote(std::string_view text);

}  // namespace fd
