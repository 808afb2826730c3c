#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/text_codec.h"
#include "panel/model/color.h"

namespace fd {

// A value the batch tool prints: a number, a whole number, a text, a colour or a flag; or
// nothing, for a name that has no value yet (an approach's score before the beam is captured).
using Value = std::variant<double, std::int64_t, std::string, Rgb, bool, std::monostate>;

// What a name holds whenever it holds something, so that a script can be checked before it runs.
enum class ValueKind { number, whole, text, colour, flag };

// The printed form: numbers as the shortest decimal text that reads back to the same double,
// texts quoted (core/text_codec.h), colours as rgb(R,G,B), flags as true/false, nothing as an
// empty text. Independent of the locale.
std::string format_value(const Value& value);
// The value as plain text, for a table or a trace: as printed, but a text as it stands, without
// quotes. A CSV field is then made of it by csv_field (core/text_codec.h), so that every table
// and trace writes a value the same way.
std::string plain_value_text(const Value& value);

}  // namespace fd
