#pragma once

#include <stdexcept>
#include <string>

#include "core/text_codec.h"

namespace fd {

// A mistake in a sweep's input, found before any flight runs: the file, the line and the reason.
class SweepError : public std::runtime_error {
 public:
  SweepError(const std::string& file, long line, const std::string& reason)
      : std::runtime_error(excerpt(file) + ":" + std::to_string(line) + ": " + reason) {}
  explicit SweepError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace fd
