/*
 * Parses a sweep file line by line into placeholders with their value lists and the names to
 * collect. Each line is trimmed, cut at its comment and split at its first =. Values come from
 * parse_values as a bracketed list, a range computed in exact integer units of its finest decimal,
 * or a single word. Mistakes within a line are thrown as std::invalid_argument and rethrown as
 * SweepError with the file and line, and the product of all value counts is kept within
 * kMaxFlights.
 */
#include "sweep/sweep_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string_view>

#include "core/text_codec.h"
#include "sweep/sweep_error.h"
#include "sweep/words.h"

namespace fd {

namespace {

constexpr int kMaxDecimals = 9;
constexpr int kMaxIntegerDigits = 9;
constexpr std::int64_t kMaxValues = 1'000'000;  // per placeholder
constexpr std::string_view kCollect = "collect";

// A decimal number as written, in whole units of its last decimal.
struct Decimal {
  std::int64_t units = 0;
  int decimals = 0;
};

// The sign is optional. ".5" is accepted, while ".", "5." and "" are refused. At most 9 digits on
// each side keeps units within 18 digits, which an int64 holds. Example: "-2.50" gives units -250
// and decimals 2.
Decimal parse_decimal(std::string_view text, std::string_view what) {
  const std::string bad =
      std::string(what) + " must be a decimal number, not " + quoted_excerpt(text);
  std::string_view t = text;
  bool negative = false;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  const auto point = t.find('.');
  const std::string_view whole = t.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : t.substr(point + 1);
  if (whole.empty() && fraction.empty()) throw std::invalid_argument(bad);
  for (char c : whole)
    if (c < '0' || c > '9') throw std::invalid_argument(bad);
  for (char c : fraction)
    if (c < '0' || c > '9') throw std::invalid_argument(bad);
  if (point != std::string_view::npos && fraction.empty()) throw std::invalid_argument(bad);
  if (whole.size() > kMaxIntegerDigits || fraction.size() > kMaxDecimals)
    throw std::invalid_argument(std::string(what) + " " + excerpt(text) +
                                " has too many digits (at most 9 before and 9 after the point)");
  Decimal d;
  d.decimals = static_cast<int>(fraction.size());
  for (char c : whole) d.units = d.units * 10 + (c - '0');
  for (char c : fraction) d.units = d.units * 10 + (c - '0');
  if (negative) d.units = -d.units;
  return d;
}

std::int64_t rescale(Decimal d, int decimals) {
  // Appends zeros up to the wanted number of decimals; callers pass at least d.decimals. Example:
  // units 3 at one decimal (0.3), rescaled to two decimals, gives 30.
  for (int i = d.decimals; i < decimals; ++i) d.units *= 10;
  return d.units;
}

std::string format_units(std::int64_t units, int decimals) {
  const bool negative = units < 0;
  std::string digits = std::to_string(negative ? -units : units);
  if (decimals > 0) {
    // Too few digits are padded with zeros so that one digit stays before the point. Example:
    // units 5 at two decimals becomes "005", then "0.05".
    if (digits.size() <= static_cast<std::size_t>(decimals))
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
  }
  return (negative ? "-" : "") + digits;
}

// `START..END [step STEP]`
std::vector<std::string> parse_range(std::string_view text) {
  const auto dots = text.find("..");
  // "0...10" would otherwise read as 0 to .10, and give the single value 0.
  if (text.find("...") != std::string_view::npos)
    throw std::invalid_argument("a range has two dots between its ends (START..END), not three");
  std::vector<std::string_view> after = split_words(text.substr(dots + 2));
  const std::string_view start_text = trim(text.substr(0, dots));
  if (after.empty()) throw std::invalid_argument("the range has no end: START..END [step STEP]");
  const std::string_view end_text = after[0];
  std::string_view step_text = "1";
  // Exactly one word (END) or three words (END step STEP) may follow the dots.
  if (after.size() == 2 || after.size() > 3 || (after.size() == 3 && after[1] != "step"))
    throw std::invalid_argument("a range is written START..END or START..END step STEP");
  if (after.size() == 3) step_text = after[2];

  const Decimal start = parse_decimal(start_text, "the start");
  const Decimal end = parse_decimal(end_text, "the end");
  const Decimal step = parse_decimal(step_text, "the step");
  // Example: 0..1 step 0.3 uses one decimal, so a=0, b=10, s=3 and count = 10/3+1 = 4. The values
  // are 0.0, 0.3, 0.6 and 0.9, and the end is left out when the steps miss it.
  const int decimals = std::max({start.decimals, end.decimals, step.decimals});
  const std::int64_t a = rescale(start, decimals);
  const std::int64_t b = rescale(end, decimals);
  const std::int64_t s = rescale(step, decimals);
  if (s == 0) throw std::invalid_argument("a step of 0 never reaches the end");
  // A step pointing away from the end is refused. When the start equals the end, the single value
  // is given whatever the sign of the step.
  if ((s > 0 && b < a) || (s < 0 && b > a))
    throw std::invalid_argument("the range is empty: " + excerpt(start_text) + ".." +
                                excerpt(end_text) + " step " + excerpt(step_text) +
                                " gives no value");
  const std::int64_t count = (b - a) / s + 1;
  if (count > kMaxValues)
    throw std::invalid_argument("the range gives " + std::to_string(count) + " values, more than " +
                                std::to_string(kMaxValues));
  std::vector<std::string> values;
  values.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) values.push_back(format_units(a + i * s, decimals));
  return values;
}

// `[A, B, C]`
std::vector<std::string> parse_list(std::string_view text) {
  // Only called when the text starts with [, so it is not empty, and a text of at least two
  // characters ending in ] keeps substr in range.
  if (text.back() != ']') throw std::invalid_argument("the list has no closing ]");
  const std::string_view inside = trim(text.substr(1, text.size() - 2));
  if (inside.empty()) throw std::invalid_argument("the list is empty");
  std::vector<std::string> values;
  for (std::string_view item : split_commas(inside)) {
    if (item.empty()) throw std::invalid_argument("the list has an empty item");
    check_value_word(item);
    values.emplace_back(item);
  }
  return values;
}

std::vector<std::string> parse_values(std::string_view text) {
  if (text.empty()) throw std::invalid_argument("no values after =");
  // A list is recognised before a range, so "[1..2]" is parsed as a list, not a range.
  if (text.front() == '[') return parse_list(text);
  if (text.find("..") != std::string_view::npos) return parse_range(text);
  check_value_word(text);
  return {std::string(text)};
}

// The line without a comment: one starts at a `#` that begins the line or follows a blank.
std::string_view without_comment(std::string_view line) {
  // Example: "x = 1 # note" becomes "x = 1", while in "mode = a#1" the # follows a letter and
  // stays part of the value.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
      return trim(line.substr(0, i));
  return line;
}

void check_known_key(std::string_view name, const std::map<std::string, long>& placeholders) {
  if (placeholders.contains(std::string(name))) return;
  // The message lists collect first, then the template's keys in name order, passed through
  // excerpt with a limit of 400.
  std::string keys(kCollect);
  for (const auto& [known, line] : placeholders) keys += ", " + known;
  throw std::invalid_argument("unknown key " + excerpt(name) + ": the template has no ${" +
                              excerpt(name) + "} (the keys are " + excerpt(keys, 400) + ")");
}

}  // namespace

SweepDefinition read_sweep_file(std::istream& in, const std::string& file,
                                const std::map<std::string, long>* placeholders) {
  SweepDefinition text;
  // std::less<> lets the set be searched with a string_view name without building a std::string.
  std::set<std::string, std::less<>> seen;
  std::string raw;
  std::int64_t flights = 1;
  for (long number = 1; std::getline(in, raw); ++number) {
    std::string_view line = raw;
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    line = without_comment(trim(line));
    if (line.empty()) continue;
    try {
      const auto eq = line.find('=');
      if (eq == std::string_view::npos)
        throw std::invalid_argument("expected NAME = VALUES or collect = NAMES");
      const std::string_view name = trim(line.substr(0, eq));
      const std::string_view rest = trim(line.substr(eq + 1));
      // collect may appear on several lines, and each adds its names in order. Repeated names are
      // not refused.
      if (name == kCollect) {
        if (rest.empty()) throw std::invalid_argument("collect names no value");
        for (std::string_view item : split_commas(rest)) {
          if (item.empty()) throw std::invalid_argument("collect has an empty name");
          if (item.find_first_of(" \t") != std::string_view::npos)
            throw std::invalid_argument(quoted_excerpt(item) +
                                        " is not one name: separate names with commas");
          text.collected.push_back({std::string(item), number});
        }
        continue;
      }
      check_placeholder_name(name);
      if (placeholders != nullptr) check_known_key(name, *placeholders);
      if (seen.contains(name))
        throw std::invalid_argument("placeholder " + excerpt(name) + " is given twice");
      Placeholder p{std::string(name), parse_values(rest), number};
      // The running product is checked after each placeholder, so the error names the first line
      // that pushes it past kMaxFlights. Example: x with 15 values and y with 11 values give 165
      // flights.
      if (flights > std::numeric_limits<std::int64_t>::max() / 1'000'000 ||
          (flights *= static_cast<std::int64_t>(p.values.size())) > kMaxFlights)
        throw std::invalid_argument("the sweep would fly more than " + std::to_string(kMaxFlights) +
                                    " flights");
      seen.emplace(name);
      text.placeholders.push_back(std::move(p));
    } catch (const std::invalid_argument& e) {
      // Every std::invalid_argument thrown while reading this line becomes a SweepError carrying
      // the file and the line number.
      throw SweepError(file, number, e.what());
    }
  }
  // Reaching the end of the input ends the loop quietly. Only a stream failure that bad() reports
  // is treated as an error.
  if (in.bad()) throw SweepError("cannot read " + file);
  return text;
}

}  // namespace fd
