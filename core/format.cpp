#include "core/format.h"

#include <charconv>
#include <clocale>
#include <cmath>

namespace fd {

namespace {

std::string& separator_storage() {
  static std::string separator = ".";
  return separator;
}

struct Pattern {
  int min_integer_digits = 1;
  int decimals = 0;
};

Pattern parse(std::string_view pattern) {
  Pattern p;
  const auto point = pattern.find('.');
  const std::string_view integer = pattern.substr(0, point);
  int zeros = 0;
  for (char c : integer) zeros += c == '0';
  p.min_integer_digits = zeros;
  if (point != std::string_view::npos) p.decimals = static_cast<int>(pattern.size() - point - 1);
  return p;
}

// The decimal digits of |value| rounded half away from zero at `decimals` places, reading the
// value to 15 significant digits first so that 1.005 counts as the 1.005 it was written as.
std::string rounded_digits(double value, int decimals, int& integer_digits) {
  char buf[64];
  const auto end =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14).ptr;
  // buf is "d.dddddddddddddde[+-]xx"
  std::string mantissa;
  mantissa += buf[0];
  mantissa.append(buf + 2, 14);
  int exponent = 0;
  std::from_chars(buf + 17 + (buf[17] == '+'), end, exponent);
  // Position of the decimal point within the digit string, counted from its start.
  int point = exponent + 1;
  if (point < 0) {
    mantissa.insert(0, static_cast<std::size_t>(-point), '0');
    point = 0;
  }
  const int keep = point + decimals;  // digits kept
  if (static_cast<int>(mantissa.size()) < keep + 1)
    mantissa.append(static_cast<std::size_t>(keep + 1 - static_cast<int>(mantissa.size())), '0');
  const bool round_up = mantissa[static_cast<std::size_t>(keep)] >= '5';
  std::string digits = mantissa.substr(0, static_cast<std::size_t>(keep));
  if (round_up) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (digits[static_cast<std::size_t>(i)] == '9') {
        digits[static_cast<std::size_t>(i)] = '0';
      } else {
        ++digits[static_cast<std::size_t>(i)];
        break;
      }
    }
    if (i < 0) {
      digits.insert(0, 1, '1');
      ++point;
    }
  }
  integer_digits = point;
  return digits;
}

}  // namespace

std::string format_number(double value, std::string_view pattern) {
  const Pattern p = parse(pattern);
  if (!std::isfinite(value)) return value != value ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
  int integer_digits = 0;
  const std::string digits = rounded_digits(value, p.decimals, integer_digits);

  std::string integer = digits.substr(0, static_cast<std::size_t>(integer_digits));
  const std::string fraction = digits.substr(static_cast<std::size_t>(integer_digits));
  const auto first_nonzero = integer.find_first_not_of('0');
  integer = first_nonzero == std::string::npos ? "" : integer.substr(first_nonzero);
  if (static_cast<int>(integer.size()) < p.min_integer_digits)
    integer.insert(0, static_cast<std::size_t>(p.min_integer_digits) - integer.size(), '0');

  const bool is_zero = digits.find_first_not_of('0') == std::string::npos;
  std::string out;
  if (value < 0 && !is_zero) out += '-';
  out += integer;
  if (p.decimals > 0) {
    out += decimal_separator();
    out += fraction;
  }
  return out;
}

void use_locale_decimal_separator() {
  const std::lconv* lc = std::localeconv();
  set_decimal_separator(lc && lc->decimal_point && *lc->decimal_point ? lc->decimal_point : ".");
}

void set_decimal_separator(std::string separator) { separator_storage() = std::move(separator); }

const std::string& decimal_separator() { return separator_storage(); }

}  // namespace fd
