// The main tick leaves its display windows to be written when they are read. A panel read after
// every event of the clock and one read only at the end of the same flight must show the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "approach/ils.h"
#include "core/units.h"
#include "deck/inputs.h"
#include "deck/sim.h"
#include "deck/startup.h"
#include "deck/steps.h"
#include "panel/model/controls.h"

namespace fd {
namespace {

std::string described(const Label& l) {
  std::ostringstream os;
  os << l.caption << "|" << int(l.fore.r) << "," << int(l.fore.g) << "," << int(l.fore.b) << "|"
     << int(l.back.r) << "," << int(l.back.g) << "," << int(l.back.b) << "|" << l.visible << "|"
     << l.font_size << "|" << l.bold;
  return os.str();
}

std::vector<std::string> windows(const Sim& sim) {
  std::vector<std::string> out;
  for (const Label& l : sim.p.okno) out.push_back(described(l));
  return out;
}

// Something done to the flight between two events, at an instant of the clock.
struct Input {
  std::int64_t at_ms;
  std::function<void(Sim&)> act;
};

struct Flight {
  const char* what;
  std::function<void(Sim&)> setup;
  std::vector<Input> inputs;
  std::int64_t length_ms;
};

void place_in_beam(Sim& sim) {
  SimState& s = sim.s;
  s.drogaX = 200 - s.xp;
  s.drogaY = s.yp - (kCentreLineY_px + 1);
  s.wysokosc = glide_slope_altitude(200);
  s.kurs = s.kurs_wartosc_zadana = 270;
  s.predkosc_wartosc_zadana = 250;
}

const std::vector<Flight>& flights() {
  static const std::vector<Flight> all{
      {"five minutes from the start", [](Sim&) {}, {}, 5 * 60 * 1000},
      {"preset 0 with the modes toggled",
       [](Sim& sim) { apply_preset(sim, 0); },
       {{60'250, toggle_speed_mode},
        {120'000, toggle_course_mode},
        {180'100, toggle_vertical_speed_mode},
        {240'000, toggle_altitude_mode},
        {300'000, toggle_ils_approach}},
       6 * 60 * 1000},
      {"preset 7, the interval toggled",
       [](Sim& sim) { apply_preset(sim, 7); },
       {{30'000, [](Sim& sim) { sim.p.timers.set_interval(2, 3000); }}},
       3 * 60 * 1000},
      {"an approach from inside the beam",
       [](Sim& sim) {
         place_in_beam(sim);
         toggle_ils_approach(sim);
       },
       {},
       4 * 60 * 1000},
      {"clicks on the panel between ticks",
       [](Sim& sim) { apply_preset(sim, 3); },
       {{5'100, [](Sim& sim) { click_display_window(sim, ctl::kIlsLetter); }},
        {5'200, [](Sim& sim) { click_display_window(sim, ctl::kFlaps40Button); }},
        {9'000, [](Sim& sim) { click_display_window(sim, ctl::kGearDownButton); }},
        {15'000, [](Sim& sim) { click_display_window(sim, ctl::kSpeedLetter); }},
        {20'300, [](Sim& sim) { click_display_window(sim, ctl::kVerticalLetter); }},
        {25'000, [](Sim& sim) { click_display_window(sim, ctl::kAltitudeLetter); }},
        {30'000, [](Sim& sim) { click_display_window(sim, ctl::kCourseLetter); }}},
       60 * 1000},
      // The colours a refresh leaves alone in some modes keep what the one before gave them.
      {"the approach's and the beam's modes cleared between ticks",
       [](Sim& sim) {
         place_in_beam(sim);
         toggle_ils_approach(sim);
       },
       {{5'100, [](Sim& sim) { sim.s.stan_auto_reg_ILS_wysokosci = Mode::Manual; }},
        {10'100,
         [](Sim& sim) {
           sim.s.stan_auto_reg_ILS_wysokosci = Mode::Unset;
           sim.s.stan_wiazki_ILS = Beam::Unset;
         }}},
       10'900},
  };
  return all;
}

struct Flown {
  std::unique_ptr<Sim> sim;
  std::int64_t reads = 0;
};

// Flies a flight event by event, reading every display window after each event or not at all.
Flown fly(const Flight& flight, bool read_every_event) {
  Flown f{std::make_unique<Sim>()};
  Sim& sim = *f.sim;
  form_load(sim);
  form_activate(sim);
  flight.setup(sim);
  std::size_t next_input = 0;
  Scheduler& clock = sim.p.timers;
  while (clock.now() < flight.length_ms) {
    while (next_input < flight.inputs.size() && flight.inputs[next_input].at_ms <= clock.now()) {
      flight.inputs[next_input++].act(sim);
    }
    if (!clock.run_next()) break;
    // A read as a repaint makes one: every window's caption and colours.
    if (read_every_event) {
      for (const Label& l : sim.p.okno)
        f.reads += static_cast<std::int64_t>(l.caption.size()) + l.fore.r;
    }
  }
  return f;
}

TEST(DeferredRefresh, ReadAtEveryEventOrOnlyAtTheEndTheWindowsAgree) {
  for (const Flight& flight : flights()) {
    SCOPED_TRACE(flight.what);
    const Flown every = fly(flight, true);
    const Flown end = fly(flight, false);
    ASSERT_GT(every.reads, 0);
    EXPECT_EQ(every.sim->p.timers.events_run(), end.sim->p.timers.events_run());
    const std::vector<std::string> a = windows(*every.sim);
    const std::vector<std::string> b = windows(*end.sim);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t n = 0; n < a.size(); ++n)
      EXPECT_EQ(a[n], b[n]) << "Okno_wyswietlania(" << n << ")";
  }
}

}  // namespace
}  // namespace fd
