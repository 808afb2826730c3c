/*
 * Turns a `Value` into text by visiting whichever alternative it holds. `plain_value_text` differs
 * from `format_value` only for texts, which it returns without quotes.
 */
#include "deck/values.h"

namespace fd {

namespace {

// Merges the lambdas into one visitor whose call operators overload each alternative of the
// variant.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// This deduction guide lets `Overloaded{...}` be built from lambdas without naming their types.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

std::string format_value(const Value& value) {
  return std::visit(Overloaded{
                        [](double v) { return exact_number_text(v); },
                        [](std::int64_t v) { return whole_number_text(v); },
                        [](const std::string& v) { return quote_text(v); },
                        [](const Rgb& c) {
                          // Each channel is written in decimal, so a colour of 255, 0, 16 prints
                          // as rgb(255,0,16).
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

}  // namespace fd
