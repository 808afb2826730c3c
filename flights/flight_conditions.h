#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/conditions.h"

namespace fd {

// A saved flight's optional section of the instructor's conditions: one line each,
// `conditions[N]="wind 270 20"`, as scripts write them, with the gust model's state, so that an
// opened flight flies on exactly. Written only when something is set, so a flight without
// conditions saves as it always did, and a file without the section opens with none set.
inline constexpr std::size_t kMaxConditionLines = 32;

std::string condition_line_name(std::size_t n);
bool is_condition_line_name(std::string_view name);

void write_condition_lines(std::ostream& out, const Conditions& c);
// Carries out one saved line's text (as quoted) on `c`; the reason it cannot, or empty.
std::string read_condition_line(std::string_view quoted, Conditions& c);

}  // namespace fd
