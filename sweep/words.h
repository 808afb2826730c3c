#pragma once

#include <string_view>
#include <vector>

namespace fd {

// Small text helpers of the sweep file and template readers.

std::string_view trim(std::string_view text);
// Words separated by spaces or tabs.
std::vector<std::string_view> split_words(std::string_view text);
// Items separated by commas, each trimmed.
std::vector<std::string_view> split_commas(std::string_view text);
// A placeholder name is a letter or underscore, then letters, digits or underscores.
bool is_placeholder_name(std::string_view name);
// The checks below throw std::invalid_argument with the reason.
void check_placeholder_name(std::string_view name);
// A value goes into a script as one word: no spaces, commas, quotes, brackets or control bytes.
void check_value_word(std::string_view value);

}  // namespace fd
