#pragma once

#include <stdexcept>
#include <string>

namespace fd {

// An input that cannot be carried out (a script line, a name or a file to trace); the text is
// the reason shown to the user.
class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace fd
