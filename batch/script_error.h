#pragma once

#include <stdexcept>
#include <string>

namespace fd {

// A script line that cannot be carried out; the text is the reason shown to the user.
class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace fd
