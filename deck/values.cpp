#include "deck/values.h"

#include "deck/script_error.h"

namespace fd {

namespace {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

std::string format_value(const Value& value) {
  return std::visit(Overloaded{
                        [](double v) { return exact_number_text(v); },
                        [](std::int64_t v) { return whole_number_text(v); },
                        [](const std::string& v) { return quote_text(v); },
                        [](const Rgb& c) {
                          return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                                 std::to_string(c.b) + ")";
                        },
                        [](bool v) { return std::string(v ? "true" : "false"); },
                        [](std::monostate) { return std::string(); },
                    },
                    value);
}

std::string plain_value_text(const Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return format_value(value);
}

double parse_number(std::string_view word) {
  double v = 0;
  switch (number_from_text(word, v)) {
    case NumberProblem::None:
      return v;
    case NumberProblem::OutOfRange:
      throw ScriptError("number out of range: " + excerpt(word));
    case NumberProblem::NotFinite:
      throw ScriptError("not a finite number: " + excerpt(word));
    case NumberProblem::Malformed:
      break;
  }
  throw ScriptError("malformed number: " + excerpt(word));
}

std::int64_t parse_whole(std::string_view word, std::int64_t lowest, std::int64_t highest,
                         std::string_view what) {
  const auto describe = [&] {
    return std::string(what) + " must be a whole number from " + whole_number_text(lowest) +
           " to " + whole_number_text(highest) + ", not " + excerpt(word);
  };
  const bool negative = !word.empty() && word.front() == '-';
  if (word.empty() || (negative && lowest >= 0)) throw ScriptError(describe());
  std::int64_t v = 0;
  if (whole_from_text(word, v) != NumberProblem::None || v < lowest || v > highest)
    throw ScriptError(describe());
  return v;
}

}  // namespace fd
