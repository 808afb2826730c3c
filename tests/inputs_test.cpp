/*
 * Exercises the panel's input handlers on a simulation with a fake drawing surface: display-window
 * clicks, caption-label presses and releases, preset labels, the two numbered labels and operator
 * scrolls. The tests then check the modes, setpoints, captions, colours, timers and surface clears
 * that result. Most tests build their own Sim through started(), so each begins from the start-up
 * state. everything() prints all observable state to one string, so a test can prove that an input
 * changed nothing by comparing the dumps taken before and after it.
 */
#include "deck/inputs.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "core/state_fields.h"
#include "deck/startup.h"
#include "deck/steps.h"
#include "tests/support/fake_surface.h"

namespace fd {
namespace {

using testing::drawn;

// Compared exactly against the vertical column caption, so these must match the panel's strings
// character for character.
constexpr const char* kController = "Controler [m/s]";
constexpr const char* kLimiter = "Limiter [m/s]";

// Runs form_load and then form_activate, giving the state the panel has once it is up.
std::unique_ptr<Sim> started() {
  auto sim = std::make_unique<Sim>(testing::make_fake_surface);
  form_load(*sim);
  form_activate(*sim);
  return sim;
}

// Distances are set relative to the current xp and yp, so the aircraft lands at the same spot
// whatever the start-up position; for example, xp = 100 gives drogaX = 50.
void place_in_beam(Sim& sim) {
  sim.s.drogaX = 150 - sim.s.xp;
  sim.s.drogaY = sim.s.yp - 251;
  sim.s.wysokosc = 613;
}

// One line per label: caption, foreground and background channels, visibility, font size and
// boldness. The int() casts make each colour channel print as a number.
void describe(std::ostream& os, const Label& l) {
  os << l.caption << "|" << int(l.fore.r) << "," << int(l.fore.g) << "," << int(l.fore.b) << "|"
     << int(l.back.r) << "," << int(l.back.g) << "," << int(l.back.b) << "|" << l.visible << "|"
     << l.font_size << "|" << l.bold << "\n";
}

// Everything a click could change: the state, every control and the timers.
std::string everything(Sim& sim) {
  std::ostringstream os;
  // Seventeen significant digits print a double exactly enough that even a last-bit change shows
  // in the comparison.
  os.precision(17);
  for (const StateField& f : state_fields()) {
    os << f.name << "=";
    // A field either exposes a member pointer to a number or, when it has none, a text accessor.
    if (const auto number = f.number())
      os << sim.s.*number;
    else
      os << f.text(sim.s);
    os << "\n";
  }
  for (const DiagTable* t : {&sim.s.diag_left, &sim.s.diag_right}) {
    for (const DiagRow& r : *t) os << r.label << "=" << r.value() << "\n";
  }
  for (const Label& l : sim.p.okno) describe(os, l);
  for (const Label& l : sim.p.etykietka) describe(os, l);
  for (const Label& l : sim.p.gotowy_zestaw) describe(os, l);
  for (const Label* l : {&sim.p.label1, &sim.p.label2, &sim.p.label3, &sim.p.label4}) {
    describe(os, *l);
  }
  for (const ScrollBar& b : sim.p.vscroll)
    os << b.min() << " " << b.max() << " " << b.value() << "\n";
  // The scheduler's timer ids run from kFirst to kLast inclusive.
  for (int t = Scheduler::kFirst; t <= Scheduler::kLast; ++t) {
    os << sim.p.timers.enabled(t) << " " << sim.p.timers.interval(t) << "\n";
  }
  // Surface revisions expose any redraw, even one that leaves the state alone.
  for (int n = 1; n <= 7; ++n) os << sim.p.surface(n).revision() << "\n";
  return os.str();
}

TEST(Inputs, IlsClickOutsideTheBeamEngagesTheChannelsButNotTheApproach) {
  auto sim = started();
  SimState& s = sim->s;
  // This first engages vertical-speed mode so the caption reads the controller text; the ILS click
  // must then switch it to the limiter text.
  click_display_window(*sim, 5);  // vertical-speed mode, so the column caption changes back
  ASSERT_EQ(sim->p.etykietka[ctl::kVerticalColumnCaption].caption, kController);
  // Course is set to Manual first so the test can show that the ILS click re-engages it.
  s.stan_auto_reg_kursu = Mode::Manual;
  click_display_window(*sim, 4);
  EXPECT_EQ(s.stan_auto_reg_ILS_wysokosci, Mode::Manual);
  EXPECT_EQ(s.stan_auto_reg_kursu, Mode::Auto);
  EXPECT_EQ(s.stan_auto_regulatora_wysokosci, Mode::Auto);
  EXPECT_EQ(s.stan_auto_regulatora_opadania, Mode::Waiting);
  EXPECT_EQ(sim->p.etykietka[ctl::kVerticalColumnCaption].caption, kLimiter);
  // Windows 16 and 18 show a grey "L" whenever the ILS channel is not coupled.
  for (int n : {16, 18}) {
    EXPECT_EQ(sim->p.okno[n].caption, "L") << n;
    EXPECT_EQ(sim->p.okno[n].fore, kGrey) << n;
  }
}

TEST(Inputs, IlsClickInsideTheBeamShowsCoupledSourcesUntilDisengaged) {
  auto sim = started();
  place_in_beam(*sim);
  click_display_window(*sim, 4);
  EXPECT_EQ(sim->s.stan_auto_reg_ILS_wysokosci, Mode::Auto);
  for (int n : {16, 18}) {
    EXPECT_EQ(sim->p.okno[n].caption, "R") << n;
    EXPECT_EQ(sim->p.okno[n].fore, kGreen) << n;
  }
  click_display_window(*sim, 4);
  EXPECT_EQ(sim->s.stan_auto_reg_ILS_wysokosci, Mode::Manual);
  for (int n : {16, 18}) {
    EXPECT_EQ(sim->p.okno[n].caption, "L") << n;
    EXPECT_EQ(sim->p.okno[n].fore, kGrey) << n;
  }
}

TEST(Inputs, VerticalColumnCaptionFollowsTheEngagedMode) {
  struct Step {
    int window;
    Mode vertical_mode;
    Mode altitude_mode;
    std::string_view caption;
  };
  // All steps run in order on one Sim, and each depends on the one before. The caption changes
  // only when a mode engages, never on disengage.
  const Step steps[] = {
      {5, Mode::Auto, Mode::Manual, kController},    // vertical-speed mode engaged
      {5, Mode::Manual, Mode::Manual, kController},  // disengaged: caption stays
      {19, Mode::Waiting, Mode::Auto, kLimiter},     // altitude hold engaged
      {19, Mode::Manual, Mode::Manual, kLimiter},    // disengaged: caption stays
      {5, Mode::Auto, Mode::Manual, kController},   {19, Mode::Waiting, Mode::Auto, kLimiter},
  };
  auto sim = started();
  for (const Step& step : steps) {
    click_display_window(*sim, step.window);
    EXPECT_EQ(sim->s.stan_auto_regulatora_opadania, step.vertical_mode) << step.window;
    EXPECT_EQ(sim->s.stan_auto_regulatora_wysokosci, step.altitude_mode) << step.window;
    EXPECT_EQ(sim->p.etykietka[ctl::kVerticalColumnCaption].caption, step.caption) << step.window;
  }
}

TEST(Inputs, VerticalSpeedClickZeroesTheSetpoint) {
  auto sim = started();
  // The start-up setpoint is 5, so zeroing the setpoint and the bar is an observable change.
  ASSERT_DOUBLE_EQ(sim->s.opadanie_wartosc_zadana, 5);
  click_display_window(*sim, 5);
  EXPECT_EQ(sim->p.vscroll[ctl::kVerticalBar].value(), 0);
  EXPECT_DOUBLE_EQ(sim->s.opadanie_wartosc_zadana, 0);
}

TEST(Inputs, AltitudeDisengageClearsTheLimiterSignsAtOnce) {
  auto sim = started();
  // The clear count is taken first, so exactly one extra clear is required from the click itself.
  const int clears = drawn(*sim, 4).clears;
  click_display_window(*sim, 19);
  EXPECT_EQ(drawn(*sim, 4).clears, clears + 1);
}

TEST(Inputs, SpeedAndCourseLettersToggleTheirModes) {
  auto sim = started();
  // Windows 15 (speed) and 17 (course) both start in Auto, and each click toggles them.
  click_display_window(*sim, 15);
  EXPECT_EQ(sim->s.stan_auto_reg_prekosci, Mode::Manual);
  click_display_window(*sim, 17);
  EXPECT_EQ(sim->s.stan_auto_reg_kursu, Mode::Manual);
  click_display_window(*sim, 15);
  click_display_window(*sim, 17);
  EXPECT_EQ(sim->s.stan_auto_reg_prekosci, Mode::Auto);
  EXPECT_EQ(sim->s.stan_auto_reg_kursu, Mode::Auto);
}

TEST(Inputs, FlapAndGearButtonsRequestAndColourThemselves) {
  struct Case {
    int window;
    int chosen, other;
    Rgb chosen_colour;
    double flaps_requested, gear_requested;
    int timer;
  };
  // Each case lists the window clicked, the button it colours, the paired button reset to white,
  // the expected flap and gear requests, and the timer that must start.
  const Case cases[] = {
      {20, 20, 12, kRed, 40, 0, 6},
      {12, 12, 20, kRed, 0, 0, 6},
      {28, 28, 27, kDullGreen, 0, 1, 5},
      {27, 27, 28, kDullGreen, 0, 0, 5},
  };
  for (const Case& c : cases) {
    auto sim = started();
    // Advancing 600 ms lets the start-up flap move end, so the case's timer is off before the
    // click.
    sim->p.timers.advance(600);  // the first flap event has ended the start-up move
    // The paired button is painted dull green so its reset to white is visible.
    sim->p.okno[c.other].fore = kDullGreen;
    ASSERT_FALSE(sim->p.timers.enabled(c.timer));
    click_display_window(*sim, c.window);
    EXPECT_EQ(sim->p.okno[c.chosen].fore, c.chosen_colour) << c.window;
    EXPECT_EQ(sim->p.okno[c.other].fore, kWhite) << c.window;
    EXPECT_DOUBLE_EQ(sim->s.klapy_zadane, c.flaps_requested) << c.window;
    EXPECT_DOUBLE_EQ(sim->s.podwozie, c.gear_requested) << c.window;
    EXPECT_TRUE(sim->p.timers.enabled(c.timer)) << c.window;
  }
}

TEST(Inputs, ClicksOnOtherWindowsChangeNothing) {
  auto sim = started();
  sim->p.timers.advance(1000);
  // The range covers every window from -3 to 40 except the nine with handlers, including negative
  // and unused indexes.
  for (int n = -3; n <= 40; ++n) {
    if (n == 4 || n == 5 || n == 12 || n == 15 || n == 17 || n == 19 || n == 20 || n == 27 ||
        n == 28) {
      continue;
    }
    const std::string before = everything(*sim);
    click_display_window(*sim, n);
    EXPECT_EQ(everything(*sim), before) << n;
  }
  const std::string before = everything(*sim);
  // Out-of-range indexes on every handler must leave the whole dump untouched.
  click_display_window(*sim, 1000000);
  click_caption_label(*sim, 7);
  click_caption_label(*sim, 0);
  press_caption_label(*sim, -1);
  release_caption_label(*sim, 99);
  click_preset_label(*sim, 10);
  click_preset_label(*sim, -1);
  operator_scroll(*sim, 0, 5);
  operator_scroll(*sim, 7, 5);
  operator_scroll(*sim, -2, 5);
  EXPECT_EQ(everything(*sim), before);
}

TEST(Inputs, PressingARollLabelHoldsItsTimerAndAnyOtherLabelStopsBoth) {
  struct Step {
    enum { Press, Release } event;
    int label;
    bool right, left;
  };
  // The booleans are the expected enabled states of the right and left roll timers after each
  // event. Labels 20 and 22 leave a running timer alone.
  const Step steps[] = {
      {Step::Press, 5, true, false},
      {Step::Release, 5, false, false},
      {Step::Press, 6, false, true},
      {Step::Press, 5, true, false},
      {Step::Press, 0, false, false},
      {Step::Press, 6, false, true},
      {Step::Release, 3, false, false},
      {Step::Press, 7, false, false},  // no such member: nothing happens
      {Step::Press, 5, true, false},
      {Step::Press, 20, true, false},
      {Step::Release, 22, true, false},
  };
  auto sim = started();
  for (const Step& step : steps) {
    if (step.event == Step::Press) {
      press_caption_label(*sim, step.label);
    } else {
      release_caption_label(*sim, step.label);
    }
    EXPECT_EQ(sim->p.timers.enabled(ctl::kRollRightTimer), step.right) << step.label;
    EXPECT_EQ(sim->p.timers.enabled(ctl::kRollLeftTimer), step.left) << step.label;
  }
}

TEST(Inputs, HeldRollInManualBuildsBankUntilTheNextHeadingStep) {
  auto sim = started();
  Scheduler& t = sim->p.timers;
  // Timers 2 and 7 are stopped so only the held roll timer changes dk; timer 2 is fired by hand at
  // the end.
  t.set_enabled(2, false);
  t.set_enabled(7, false);
  click_display_window(*sim, 17);  // course mode "M"
  press_caption_label(*sim, 5);
  t.advance(500);
  // Holding label 5 for 500 ms builds 1.5, five steps of 0.3; the click that follows the release
  // adds one more step, giving 1.8.
  EXPECT_NEAR(sim->s.dk, 1.5, 1e-12);
  release_caption_label(*sim, 5);
  click_caption_label(*sim, 5);  // the release ends in a click: one more step
  EXPECT_NEAR(sim->s.dk, 1.8, 1e-12);
  // Once released, the roll timer no longer runs, so dk holds.
  t.advance(500);
  EXPECT_NEAR(sim->s.dk, 1.8, 1e-12);

  press_caption_label(*sim, 6);
  t.advance(300);
  release_caption_label(*sim, 6);
  click_caption_label(*sim, 6);
  // A 300 ms hold removes three steps (0.9) and the click one more (0.3): 1.8 - 0.9 - 0.3 = 0.6.
  EXPECT_NEAR(sim->s.dk, 0.6, 1e-12);

  const double heading = sim->s.kurs;
  // Firing timer 2 uses up dk: the heading moves by dk/30, here 0.6/30 = 0.02, and dk returns to
  // 0.
  t.fire(2);
  EXPECT_DOUBLE_EQ(sim->s.dk, 0);
  EXPECT_NEAR(sim->s.kurs, heading + 0.6 / 30, 1e-12);
}

TEST(Inputs, CaptionClicksRollOnlyOnTheTwoRollLabels) {
  struct Case {
    int label;
    double dk;
  };
  // Only labels 5 (+0.3) and 6 (-0.3) roll; every other label, including out-of-range ones, leaves
  // dk at 0.
  const Case cases[] = {{5, 0.3}, {6, -0.3}, {0, 0}, {4, 0}, {21, 0}, {-5, 0}, {500, 0}};
  for (const Case& c : cases) {
    auto sim = started();
    click_caption_label(*sim, c.label);
    EXPECT_NEAR(sim->s.dk, c.dk, 1e-12) << c.label;
  }
}

TEST(Inputs, PresetLabelAppliesItsPreset) {
  auto sim = started();
  // Presets 0 and 9 are the first and last valid indexes; the other test shows 10 does nothing.
  click_preset_label(*sim, 0);
  EXPECT_DOUBLE_EQ(sim->s.zapas_paliwa, 23000);
  EXPECT_DOUBLE_EQ(sim->s.wysokosc_wartosc_zadana, 9000);
  click_preset_label(*sim, 9);
  EXPECT_DOUBLE_EQ(sim->s.zapas_paliwa, 5000);
  EXPECT_DOUBLE_EQ(sim->s.predkosc_wartosc_zadana, 800);
}

TEST(Inputs, Label1TogglesTheTickIntervalAndLabel3ClearsTheCharts) {
  auto sim = started();
  // Each click swaps timer 2's interval between 500 and 3000 ms.
  click_label1(*sim);
  EXPECT_EQ(sim->p.timers.interval(2), 3000);
  click_label1(*sim);
  EXPECT_EQ(sim->p.timers.interval(2), 500);

  const int map_clears = drawn(*sim, 1).clears;
  const int profile_clears = drawn(*sim, 2).clears;
  // Label 3 must clear both surface 1 and surface 2 at least once.
  click_label3(*sim);
  EXPECT_GT(drawn(*sim, 1).clears, map_clears);
  EXPECT_GT(drawn(*sim, 2).clears, profile_clears);
}

TEST(Inputs, OperatorScrollGoesThroughTheChangePath) {
  struct Case {
    int bar, value;
    double SimState::*setpoint;
  };
  // Each case pairs a bar index with the setpoint it writes. Bar 3, the throttle, has no setpoint
  // here and is checked by its bar value instead.
  const Case cases[] = {
      {1, 90, &SimState::kurs_wartosc_zadana},       {2, 12, &SimState::ogranicznik_przechylu},
      {4, 500, &SimState::predkosc_wartosc_zadana},  {5, -6, &SimState::opadanie_wartosc_zadana},
      {6, 2000, &SimState::wysokosc_wartosc_zadana},
  };
  for (const Case& c : cases) {
    auto sim = started();
    operator_scroll(*sim, c.bar, c.value);
    EXPECT_DOUBLE_EQ(sim->s.*c.setpoint, c.value) << c.bar;
  }
  auto sim = started();
  operator_scroll(*sim, 3, 70);
  EXPECT_EQ(sim->p.vscroll[ctl::kThrottleLever].value(), 70);
}

}  // namespace
}  // namespace fd
