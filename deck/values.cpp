#include "deck/values.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "deck/script_error.h"

namespace fd {

namespace {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

std::string format_whole(std::int64_t v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

}  // namespace

std::string format_number_exact(double value) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string quote_text(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

std::string format_value(const Value& value) {
  return std::visit(Overloaded{
                        [](double v) { return format_number_exact(v); },
                        [](std::int64_t v) { return format_whole(v); },
                        [](const std::string& v) { return quote_text(v); },
                        [](const Rgb& c) {
                          return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                                 std::to_string(c.b) + ")";
                        },
                        [](bool v) { return std::string(v ? "true" : "false"); },
                    },
                    value);
}

double parse_number(std::string_view word) {
  double v = 0;
  const char* first = word.data();
  const char* last = first + word.size();
  const auto res = std::from_chars(first, last, v);
  if (res.ec == std::errc::result_out_of_range)
    throw ScriptError("number out of range: " + std::string(word));
  if (res.ec != std::errc() || res.ptr != last || word.empty())
    throw ScriptError("malformed number: " + std::string(word));
  if (!std::isfinite(v)) throw ScriptError("not a finite number: " + std::string(word));
  return v;
}

std::int64_t parse_whole(std::string_view word, std::int64_t lowest, std::int64_t highest,
                         std::string_view what) {
  const auto describe = [&] {
    return std::string(what) + " must be a whole number from " + format_whole(lowest) + " to " +
           format_whole(highest) + ", not " + std::string(word);
  };
  const bool negative = !word.empty() && word.front() == '-';
  if (word.empty() || (negative && lowest >= 0)) throw ScriptError(describe());
  for (std::size_t i = negative ? 1 : 0; i < word.size(); ++i)
    if (word[i] < '0' || word[i] > '9') throw ScriptError(describe());
  std::int64_t v = 0;
  const auto res = std::from_chars(word.data(), word.data() + word.size(), v);
  if (res.ec != std::errc() || res.ptr != word.data() + word.size() || v < lowest || v > highest)
    throw ScriptError(describe());
  return v;
}

}  // namespace fd
