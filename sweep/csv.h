#pragma once

#include <istream>
#include <string>
#include <vector>

namespace fd {

// A whole record and its line end, each field as csv_field writes it (core/text_codec.h).
std::string csv_row(const std::vector<std::string>& fields);

// Reads every record of a CSV text. Throws std::invalid_argument naming the line of a quote
// left open.
std::vector<std::vector<std::string>> read_csv(std::istream& in);

}  // namespace fd
