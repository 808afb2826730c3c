#include "core/format.h"

#include <algorithm>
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

constexpr int kSignificantDigits = 15;
constexpr int kMaxDecimals = 20;
// Digits before the point (at most 309 for a double) plus the decimals and a carry.
constexpr int kMaxDigits = 310 + kMaxDecimals + 1;

// The decimal digits of |value| rounded half away from zero at `decimals` places, reading the
// value to 15 significant digits first so that 1.005 counts as the 1.005 it was written as.
// Writes them into `digits` and returns their count; `integer_digits` tells how many of them
// stand before the point.
int rounded_digits(double value, int decimals, char* digits, int& integer_digits) {
  char buf[32];
  const char* end = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                  std::chars_format::scientific, kSignificantDigits - 1)
                        .ptr;
  // buf is "d.dddddddddddddde[+-]xx"
  char mantissa[kSignificantDigits];
  mantissa[0] = buf[0];
  std::copy(buf + 2, buf + 1 + kSignificantDigits, mantissa + 1);
  int exponent = 0;
  const char* exp_start = buf + 2 + kSignificantDigits;
  std::from_chars(exp_start + (*exp_start == '+'), end, exponent);

  // The digit string is `lead` zeros, the mantissa, then zeros for ever; the point stands
  // after `point` of them.
  const int lead = exponent < -1 ? -(exponent + 1) : 0;
  int point = exponent + 1 + lead;
  const auto digit_at = [&](int k) {
    const int m = k - lead;
    return m >= 0 && m < kSignificantDigits ? mantissa[m] : '0';
  };
  const int keep = point + decimals;
  for (int k = 0; k < keep; ++k) digits[k + 1] = digit_at(k);
  int first = 1;
  if (digit_at(keep) >= '5') {
    int i = keep;
    for (; i >= 1 && digits[i] == '9'; --i) digits[i] = '0';
    if (i >= 1) {
      ++digits[i];
    } else {
      digits[0] = '1';
      first = 0;
      ++point;
    }
  }
  integer_digits = point;
  if (first == 1) std::copy(digits + 1, digits + 1 + keep, digits);
  return point + decimals;
}

}  // namespace

std::string format_number(double value, std::string_view pattern) {
  return format_number(value, pattern, decimal_separator());
}

std::string format_number(double value, std::string_view pattern, std::string_view separator) {
  const Pattern p = parse(pattern);
  if (!std::isfinite(value)) return value != value ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
  const int decimals = std::min(p.decimals, kMaxDecimals);
  char digits[kMaxDigits];
  int integer_digits = 0;
  const int count = rounded_digits(value, decimals, digits, integer_digits);

  int first_integer = 0;  // leading zeros of the integer part are dropped, then padded back
  while (first_integer < integer_digits && digits[first_integer] == '0') ++first_integer;
  const int shown_integer = integer_digits - first_integer;
  const int padding = std::max(p.min_integer_digits - shown_integer, 0);

  std::string out;
  out.reserve(static_cast<std::size_t>(count + padding + 4));
  if (value < 0) out += '-';  // also when every digit shown is zero; -0.0 is not below zero
  out.append(static_cast<std::size_t>(padding), '0');
  out.append(digits + first_integer, digits + integer_digits);
  if (decimals > 0) {
    out += separator;
    out.append(digits + integer_digits, digits + count);
  }
  return out;
}

void use_locale_decimal_separator() { use_decimal_separator_of(std::localeconv()); }

void use_decimal_separator_of(const std::lconv* lc) {
  set_decimal_separator(lc && lc->decimal_point && *lc->decimal_point ? lc->decimal_point : ".");
}

void set_decimal_separator(std::string separator) { separator_storage() = std::move(separator); }

const std::string& decimal_separator() { return separator_storage(); }

}  // namespace fd
