/*
 * Draws a one-line flight counter with an estimate of the time left, redrawn in place after a
 * carriage return.
 */
#include "sweep/progress.h"

namespace fd {

Progress::Progress(std::int64_t total, bool enabled, std::FILE* out)
    : total_(total), enabled_(enabled), out_(out) {}

void Progress::update(std::int64_t done) {
  if (!enabled_ || done == shown_) return;
  const Clock::time_point now = Clock::now();
  // The final count is always drawn, while any other waits until 250 ms have passed since the last
  // drawing. Example: 30 of 120 done after 60 s gives 60/30*90 = 180 s, shown as "3:00 left".
  if (done < total_ && now - last_ < std::chrono::milliseconds(250)) return;
  last_ = now;
  shown_ = done;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  if (done == 0) {
    std::fprintf(out_, "\r%lld/%lld flights", static_cast<long long>(done),
                 static_cast<long long>(total_));
  } else {
    const auto left = static_cast<long long>(
        elapsed / static_cast<double>(done) * static_cast<double>(total_ - done) + 0.5);
    std::fprintf(out_, "\r%lld/%lld flights, %lld:%02lld left   ", static_cast<long long>(done),
                 static_cast<long long>(total_), left / 60, left % 60);
  }
  std::fflush(out_);
}

void Progress::finish() {
  // Nothing is cleared if nothing was ever drawn. Otherwise 48 spaces overwrite the line and the
  // cursor returns to its start.
  if (!enabled_ || shown_ < 0) return;
  std::fprintf(out_, "\r%*s\r", 48, "");
  std::fflush(out_);
}

}  // namespace fd
