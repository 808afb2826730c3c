/*
 * Registers a sampler with the sim's scheduler that runs every kEvery_ms. Each run records one
 * sample of the flight state, marks each moment the first time its test holds, and thins the
 * samples when they reach kMaxSamples. A sample at or before the last one's time undoes what was
 * recorded from then on. forget resets the recording, and data returns a copy trimmed to the
 * clock's present.
 */
#include "script/debrief_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/modes.h"
#include "core/sim_state.h"
#include "core/units.h"

namespace fd {

namespace {
constexpr double kGearDown = 100;        // stan_podwozia: down and locked
constexpr double kLandingFlaps = 40;     // the landing setting the approach lesson asks for
constexpr double kGateAltitude_m = 300;  // where an approach must be stabilized
// Speed in m/s divided by this gives km/h: 50 m/s gives 180 km/h.
constexpr double kMsPerKmh = 1 / 3.6;

// A non-finite reading is stored as 0, so samples hold only finite numbers.
double finite_or_zero(double v) { return std::isfinite(v) ? v : 0; }
}  // namespace

DebriefRecorder::DebriefRecorder(Sim& sim) : sim_(sim) {
  Scheduler& timers = sim_.p.timers;
  // The first sample comes one period after construction.
  sampler_ = timers.add_sampler(timers.now() + kEvery_ms, kEvery_ms,
                                [this](std::int64_t time) { sample(time); });
}

DebriefRecorder::~DebriefRecorder() {
  // An id of 0 stands for no sampler registered.
  if (sampler_ != 0) sim_.p.timers.remove_sampler(sampler_);
}

void DebriefRecorder::forget() {
  data_ = {};
  stride_ = 1;
  taken_ = 0;
  last_ms_ = -1;
  // The sampler stays registered; the next sample starts a fresh recording.
  previous_altitude_m_ = 0;
}

DebriefData DebriefRecorder::data() const {
  DebriefData flight = data_;
  const double now_s = static_cast<double>(sim_.p.timers.now()) / 1000;
  // After a rewind, samples past the present are left out even before the next sample erases them.
  std::erase_if(flight.samples, [&](const DebriefSample& s) { return s.time_s > now_s; });
  std::erase_if(flight.moments, [&](const DebriefMoment& m) { return m.time_s > now_s; });
  return flight;
}

bool DebriefRecorder::marked(const char* what) const {
  return std::any_of(data_.moments.begin(), data_.moments.end(),
                     [&](const DebriefMoment& m) { return m.what == what; });
}

void DebriefRecorder::mark(const DebriefSample& at, const char* what) {
  // Each moment is kept once, at its first occurrence; a rewind erases later moments, so they can
  // be marked again.
  if (marked(what)) return;
  data_.moments.push_back({at.time_s, what, at.map_x, at.map_y, at.altitude_m});
}

void DebriefRecorder::sample(std::int64_t time) {
  const double time_s = static_cast<double>(time) / 1000;
  // A rewind or a restart: what came after the instant the flight went back to is undone.
  if (time <= last_ms_) {
    std::erase_if(data_.samples, [&](const DebriefSample& s) { return s.time_s >= time_s; });
    std::erase_if(data_.moments, [&](const DebriefMoment& m) { return m.time_s >= time_s; });
    // taken_ returns to 0, so the sample at the rewound instant is kept.
    taken_ = 0;
    if (!data_.samples.empty()) previous_altitude_m_ = data_.samples.back().altitude_m;
  }
  const SimState& s = sim_.s;
  // On the first sample, before equals the present altitude, so neither the gate nor touchdown can
  // be crossed by it.
  const double before_m = last_ms_ < 0 ? s.wysokosc : previous_altitude_m_;
  last_ms_ = time;
  const DebriefSample now{time_s,
                          finite_or_zero(map_x(s)),
                          finite_or_zero(map_y(s)),
                          finite_or_zero(s.wysokosc),
                          finite_or_zero(s.V / kMsPerKmh),
                          finite_or_zero(-s.Vpionowa)};

  if (s.stan_auto_reg_ILS_wysokosci == Mode::Auto) mark(now, "beam captured");
  if (s.stan_podwozia >= kGearDown) mark(now, "gear down");
  if (s.klapy >= kLandingFlaps) mark(now, "flaps 40");
  // A crossing from above, for example 310 m then 295 m, marks the gate.
  if (before_m > kGateAltitude_m && now.altitude_m <= kGateAltitude_m) mark(now, "300 m gate");
  if (before_m > 0 && now.altitude_m <= 0) mark(now, "touchdown");

  // Updated at every sample, kept or not, so crossings between kept samples are still seen.
  previous_altitude_m_ = now.altitude_m;
  // With a stride of 2, only every other sample taken is kept.
  if (taken_++ % stride_ != 0) return;
  data_.samples.push_back(now);
  if (data_.samples.size() < kMaxSamples) return;
  // Full: every other sample goes, and from now on half as many are kept.
  std::size_t kept = 0;
  // At 4000 samples, indices 0, 2, ..., 3998 remain, which is 2000 samples, and the stride then
  // doubles.
  for (std::size_t i = 0; i < data_.samples.size(); i += 2)
    data_.samples[kept++] = data_.samples[i];
  data_.samples.resize(kept);
  stride_ *= 2;
}

}  // namespace fd
