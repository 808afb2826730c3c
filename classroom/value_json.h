#pragma once

#include <string>

#include "deck/values.h"

namespace fd {

// A value as JSON: a number as the shortest text that reads back to it (what `print` writes), a
// flag as true or false, a text or a colour ("rgb(80,170,80)") as a string, nothing as null.
std::string value_json(const Value& value);

// The table of names as a JSON array: each name's own and plain spelling, words and unit.
std::string name_table_json();

}  // namespace fd
