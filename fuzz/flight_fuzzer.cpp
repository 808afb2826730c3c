#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "core/state_fields.h"
#include "core/state_ranges.h"
#include "deck/sim.h"
#include "deck/startup.h"
#include "flights/flight_format.h"
#include "flights/flight_record.h"
#include "fuzz/finite_state.h"
#include "panel/model/controls.h"

namespace {

// A minute of flight by the clock, then main ticks fired by hand in case the file stopped the
// main tick's timer: enough for any instability to show.
constexpr std::int64_t kFlyMs = 60'000;
constexpr int kExtraTicks = 20;

fd::Sim& started(fd::Sim& sim) {
  fd::form_load(sim);
  fd::form_activate(sim);
  return sim;
}

// Whether every number of the state lies where a saved flight may put it.
bool within_ranges(const fd::SimState& s) {
  for (const fd::StateField& f : fd::state_fields())
    if (const auto number = f.number(); number && !fd::in_state_range(f.name, s.*number))
      return false;
  return true;
}

}  // namespace

// Any bytes are a saved flight. It is refused with one short printable line, or opened and
// flown, and the model must stay finite all along; a flight that stays within the ranges a file
// may hold is saved again in a form that reads back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fd::Sim sim;
  started(sim);
  fd::FlightRecord staged = fd::capture_flight(sim);
  const std::string refused = fd::read_flight(text, staged);
  if (!refused.empty()) {
    fd::fuzz::check_one_safe_line(refused);
    return 0;
  }
  fd::apply_flight(sim, staged);
  if (const std::string bad = fd::fuzz::first_non_finite(sim); !bad.empty())
    fd::fuzz::fail("non-finite once opened", bad);
  sim.p.timers.advance(kFlyMs);
  for (int i = 0; i < kExtraTicks; ++i) sim.p.timers.fire(fd::ctl::kMainTickTimer);
  if (const std::string bad = fd::fuzz::first_non_finite(sim); !bad.empty())
    fd::fuzz::fail("non-finite after flying", bad);

  if (!within_ranges(sim.s)) return 0;
  std::ostringstream saved;
  fd::write_flight(saved, fd::capture_flight(sim));
  fd::Sim other;
  started(other);
  fd::FlightRecord again = fd::capture_flight(other);
  if (const std::string why = fd::read_flight(saved.str(), again); !why.empty())
    fd::fuzz::fail("a flown flight does not read back", why);
  return 0;
}
