#pragma once

#include <cstddef>
#include <cstdint>

#include "deck/sim.h"
#include "panel/debrief_data.h"

namespace fd {

// Samples a flight for its debrief from the moment it is made: position, altitude, speed and
// sink rate twice a second, and the moments an instructor looks for (the approach capturing the
// beam, the gear down, the landing flaps set, the 300 m gate, touchdown). A rewind moves it back
// with the flight. However long the flight, it keeps at most kMaxSamples samples, dropping every
// other one and sampling half as often each time it fills, as traces do.
class DebriefRecorder {
 public:
  static constexpr std::int64_t kEvery_ms = 500;
  static constexpr std::size_t kMaxSamples = 4000;

  explicit DebriefRecorder(Sim& sim);
  ~DebriefRecorder();
  DebriefRecorder(const DebriefRecorder&) = delete;
  DebriefRecorder& operator=(const DebriefRecorder&) = delete;

  // Forgets what was sampled: another flight (an opened one) begins here.
  void forget();

  // The flight so far, up to the clock's present even before the next sample after a rewind;
  // the checks are the caller's to add.
  DebriefData data() const;

 private:
  void sample(std::int64_t time);
  void mark(const DebriefSample& at, const char* what);
  bool marked(const char* what) const;

  Sim& sim_;
  int sampler_ = 0;
  std::size_t stride_ = 1;  // samples taken per sample kept
  std::size_t taken_ = 0;
  std::int64_t last_ms_ = -1;
  double previous_altitude_m_ = 0;  // at the sample before, kept or not
  DebriefData data_;
};

}  // namespace fd
