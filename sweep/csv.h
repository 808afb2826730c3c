#pragma once

#include <istream>
#include <string>
#include <vector>

namespace fd {

// One CSV field (RFC 4180): quoted when it holds a comma, a quote, a line break or an outer
// space, with the quotes inside doubled.
std::string csv_field(const std::string& text);
// A whole record and its line end.
std::string csv_row(const std::vector<std::string>& fields);

// Reads every record of a CSV text. Throws std::invalid_argument naming the line of a quote
// left open.
std::vector<std::vector<std::string>> read_csv(std::istream& in);

}  // namespace fd
