#pragma once

#include <stdexcept>
#include <string>

#include "core/text_codec.h"

namespace fd {

// An input that cannot be carried out (a script line, a name or a file to trace); the text is
// the reason shown to the user, kept to one short printable line whatever words of the input it
// quotes (core/text_codec.h's excerpt).
class ScriptError : public std::runtime_error {
 public:
  static constexpr std::size_t kMaxReasonBytes = 1024;
  explicit ScriptError(const std::string& reason)
      : std::runtime_error(excerpt(reason, kMaxReasonBytes)) {}
};

}  // namespace fd
