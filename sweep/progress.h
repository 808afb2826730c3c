#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace fd {

// "done/total flights, M:SS left" on one line of a terminal, redrawn at most a few times a
// second; writes nothing when disabled.
class Progress {
 public:
  Progress(std::int64_t total, bool enabled, std::FILE* out = stderr);
  void update(std::int64_t done);
  // Clears the line.
  void finish();

 private:
  using Clock = std::chrono::steady_clock;
  std::int64_t total_;
  bool enabled_;
  std::FILE* out_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point last_{};
  std::int64_t shown_ = -1;
};

}  // namespace fd
