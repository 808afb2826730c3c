#pragma once

#include <clocale>
#include <string>
#include <string_view>

namespace fd {

// Formats a number by a display pattern such as "0", "0.0", "#0.0", "00.0", "000.0", "0.00" or
// "###0.00": '0' before the point is a digit always shown (zero-padded), '#' one shown only when
// needed, and the digits after the point give the decimals. The value is rounded at the last
// digit shown, halves away from zero, as a person reads the number (1.005 gives 1.01); a
// negative value gets its minus before the padded digits, and a value that rounds to zero shows
// no minus. The point is written as the locale's decimal separator.
std::string format_number(double value, std::string_view pattern);

// The decimal separator used by format_number: "." until set from the locale in force.
void use_locale_decimal_separator();
// Sets it from a locale's conventions: their decimal point, or "." when they give none.
void use_decimal_separator_of(const std::lconv* conventions);
void set_decimal_separator(std::string separator);
const std::string& decimal_separator();

}  // namespace fd
