/*
 * Tests the autopilot's mode toggles against a freshly started simulation. Each test builds a Sim
 * with a fake drawing surface, runs the start-up load, writes mode fields of the state directly,
 * calls one toggle and compares all five modes at once through a Modes snapshot. The ILS tests
 * also place the aircraft relative to the beam, because the outcome of engaging depends on that
 * position. The vertical-speed and altitude tests also check the vertical bar and how often the
 * limiter signs are cleared.
 */
#include "autopilot/modes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "deck/startup.h"
#include "deck/steps.h"
#include "tests/support/fake_surface.h"

namespace fd {
namespace {

using testing::drawn;

// Each case gets its own simulation, so no mode set by one case leaks into the next.
std::unique_ptr<Sim> started() {
  auto sim = std::make_unique<Sim>(testing::make_fake_surface);
  form_load(*sim);
  return sim;
}

// Puts the aircraft well inside the beam: on the centre line, on the glide slope.
void place_in_beam(Sim& sim) {
  // The offsets are taken from the current xp and yp, so the placement holds wherever start-up
  // left the aircraft.
  SimState& s = sim.s;
  s.drogaX = 150 - s.xp;
  s.drogaY = s.yp - 251;
  s.wysokosc = 613;
}

// A defaulted == compares the five members in order, and operator<< lets gtest print both sides
// when a comparison fails.
struct Modes {
  Mode speed, course, altitude, vertical, ils;
  friend bool operator==(const Modes&, const Modes&) = default;
};
std::ostream& operator<<(std::ostream& os, const Modes& m) {
  return os << "speed " << m.speed << ", course " << m.course << ", altitude " << m.altitude
            << ", vertical " << m.vertical << ", ILS " << m.ils;
}
// The fields must be given in the order Modes declares them (speed, course, altitude, vertical,
// ILS), because aggregate initialisation is positional.
Modes modes_of(const SimState& s) {
  return {s.stan_auto_reg_prekosci, s.stan_auto_reg_kursu, s.stan_auto_regulatora_wysokosci,
          s.stan_auto_regulatora_opadania, s.stan_auto_reg_ILS_wysokosci};
}

TEST(Modes, StartUpValues) {
  auto sim = started();
  EXPECT_EQ(modes_of(sim->s),
            (Modes{Mode::Auto, Mode::Auto, Mode::Auto, Mode::Waiting, Mode::Manual}));
}

TEST(Modes, SpeedAndCourseTogglesSwapAutoAndManual) {
  struct Case {
    Mode before, after;
  };
  // Unset behaves like Manual here: the toggle turns it into Auto.
  const Case cases[] = {
      {Mode::Auto, Mode::Manual}, {Mode::Manual, Mode::Auto}, {Mode::Unset, Mode::Auto}};
  for (const Case& c : cases) {
    auto sim = started();
    sim->s.stan_auto_reg_prekosci = c.before;
    sim->s.stan_auto_reg_kursu = c.before;
    // The snapshot is taken after speed and course are set, so the other three modes can be
    // checked as left untouched by both toggles.
    const Modes others = modes_of(sim->s);
    toggle_speed_mode(*sim);
    EXPECT_EQ(sim->s.stan_auto_reg_prekosci, c.after);
    // Course has not been toggled yet, so this shows that the speed toggle changes only speed.
    EXPECT_EQ(sim->s.stan_auto_reg_kursu, c.before);
    toggle_course_mode(*sim);
    EXPECT_EQ(sim->s.stan_auto_reg_kursu, c.after);
    EXPECT_EQ(sim->s.stan_auto_regulatora_wysokosci, others.altitude);
    EXPECT_EQ(sim->s.stan_auto_regulatora_opadania, others.vertical);
    EXPECT_EQ(sim->s.stan_auto_reg_ILS_wysokosci, others.ils);
  }
}

// Outside the beam the ILS mode ends up Manual and the beam is not detected. Even so, the expected
// snapshot has course and altitude in Auto and vertical Waiting, while speed keeps its Manual.
TEST(Modes, IlsToggleOutsideTheBeamIsUndoneAtOnceButKeepsTheOtherModes) {
  auto sim = started();
  SimState& s = sim->s;
  s.stan_auto_reg_kursu = Mode::Manual;
  s.stan_auto_regulatora_wysokosci = Mode::Manual;
  s.stan_auto_regulatora_opadania = Mode::Auto;
  s.stan_auto_reg_prekosci = Mode::Manual;
  toggle_ils_approach(*sim);
  EXPECT_EQ(modes_of(s),
            (Modes{Mode::Manual, Mode::Auto, Mode::Auto, Mode::Waiting, Mode::Manual}));
  EXPECT_EQ(s.stan_wiazki_ILS, Beam::NotDetected);
}

TEST(Modes, IlsToggleInsideTheBeamEngagesAndASecondClickDisengagesOnlyIt) {
  auto sim = started();
  SimState& s = sim->s;
  place_in_beam(*sim);
  s.stan_auto_reg_kursu = Mode::Manual;
  s.stan_auto_regulatora_wysokosci = Mode::Manual;
  s.stan_auto_regulatora_opadania = Mode::Manual;
  toggle_ils_approach(*sim);
  EXPECT_EQ(modes_of(s), (Modes{Mode::Auto, Mode::Auto, Mode::Auto, Mode::Waiting, Mode::Auto}));
  EXPECT_EQ(s.stan_wiazki_ILS, Beam::Active);

  // Vertical is made Active and the altitude setpoint is set to 700 before the second click. This
  // shows that disengaging changes only the ILS mode and leaves the setpoint alone.
  s.stan_auto_regulatora_opadania = Mode::Active;
  sim->s.wysokosc_wartosc_zadana = 700;
  toggle_ils_approach(*sim);
  EXPECT_EQ(modes_of(s), (Modes{Mode::Auto, Mode::Auto, Mode::Auto, Mode::Active, Mode::Manual}));
  EXPECT_DOUBLE_EQ(s.wysokosc_wartosc_zadana, 700);
}

TEST(Modes, VerticalSpeedToggle) {
  struct Case {
    Mode vertical_before;
    int limiter_before;
    Mode vertical_after;
    int limiter_after;
  };
  // Every engaging case ends at 0, whatever the limiter held before, including negative values. In
  // every case the altitude mode ends Manual.
  const Case cases[] = {
      {Mode::Waiting, 5, Mode::Auto, 0},  // engaging starts from level flight
      {Mode::Active, -4, Mode::Auto, 0},
      {Mode::Manual, 3, Mode::Auto, 0},
      {Mode::Manual, 0, Mode::Auto, 0},
      {Mode::Auto, 3, Mode::Manual, 3},  // disengaging leaves the bar alone
  };
  for (const Case& c : cases) {
    auto sim = started();
    SimState& s = sim->s;
    const ScrollBar& bar = sim->p.vscroll[ctl::kVerticalBar];
    s.vertical_range = kVerticalFull;
    s.opadanie_wartosc_zadana = c.limiter_before;
    s.stan_auto_regulatora_opadania = c.vertical_before;
    s.stan_auto_regulatora_wysokosci = Mode::Auto;
    toggle_vertical_speed_mode(*sim);
    EXPECT_EQ(s.stan_auto_regulatora_opadania, c.vertical_after) << c.vertical_before;
    EXPECT_EQ(s.stan_auto_regulatora_wysokosci, Mode::Manual) << c.vertical_before;
    // Both the bar and the state's setpoint are checked, so the toggle must keep the two equal.
    EXPECT_EQ(bar.value(), c.limiter_after) << c.vertical_before;
    EXPECT_DOUBLE_EQ(s.opadanie_wartosc_zadana, c.limiter_after) << c.vertical_before;
  }
}

TEST(Modes, AltitudeToggle) {
  struct Case {
    Mode altitude_before, vertical_before;
    Mode altitude_after, vertical_after;
    bool signs_cleared;
  };
  const Case cases[] = {
      {Mode::Auto, Mode::Waiting, Mode::Manual, Mode::Manual, true},
      {Mode::Auto, Mode::Active, Mode::Manual, Mode::Manual, true},
      {Mode::Manual, Mode::Auto, Mode::Auto, Mode::Waiting, false},
      {Mode::Manual, Mode::Manual, Mode::Auto, Mode::Waiting, false},
      {Mode::Forced, Mode::Manual, Mode::Auto, Mode::Waiting,
       false},  // the operator may re-engage in a stall
  };
  for (const Case& c : cases) {
    auto sim = started();
    SimState& s = sim->s;
    s.stan_auto_regulatora_wysokosci = c.altitude_before;
    s.stan_auto_regulatora_opadania = c.vertical_before;
    // The counts are read before the toggle, so the difference covers only this toggle's clears.
    // The limiter is read here so the toggle can be shown to leave the bar where it was.
    const int clears = drawn(*sim, ctl::kLimiterSigns).clears;
    const int limiter = sim->p.vscroll[ctl::kVerticalBar].value();
    toggle_altitude_mode(*sim);
    EXPECT_EQ(s.stan_auto_regulatora_wysokosci, c.altitude_after) << c.altitude_before;
    EXPECT_EQ(s.stan_auto_regulatora_opadania, c.vertical_after) << c.altitude_before;
    EXPECT_EQ(drawn(*sim, ctl::kLimiterSigns).clears - clears, c.signs_cleared ? 1 : 0);
    EXPECT_EQ(sim->p.vscroll[ctl::kVerticalBar].value(), limiter);
  }
}

}  // namespace
}  // namespace fd
