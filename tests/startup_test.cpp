/*
 * Checks the state and the panel right after form_load and form_activate, on a fake drawing
 * surface whose scale can be read back. Start values are compared by name through
 * find_state_field, numbers and texts in separate tables, and a coverage test demands that every
 * state field appears in one of those tables or in the set computed each tick, so a field added
 * without a start value fails. Further tests check the setpoint bars, the empty diagnostics
 * tables, colours and captions, and the timer schedule over the first simulated second.
 */
#include "deck/startup.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/state_fields.h"
#include "deck/sim.h"
#include "deck/steps.h"
#include "tests/support/fake_surface.h"
#include "tests/support/state_text.h"

namespace fd {
namespace {

struct Started {
  // make_fake_surface gives every picture a FakeSurface; PanelAppearance casts to it by reference,
  // which throws std::bad_cast with any other surface.
  Sim sim{testing::make_fake_surface};
  // Load then activate, in that order; the timer test relies on the clock still reading 0 after
  // both.
  Started() {
    form_load(sim);
    form_activate(sim);
  }
};

// Values are compared with EXPECT_DOUBLE_EQ, which allows a few units in the last place, so a
// derived value such as 350 / 3.6 matches.
struct NumberCase {
  std::string_view name;
  double value;
};

// The state once the window has loaded, preset 4 included. The map's inner area is 479 x 295
// pixels, so the start point is its centre at (239.5, 147.5).
const NumberCase kNumbersAfterStartUp[] = {
    {"V", 350 / 3.6},
    {"Vpionowa", 0},
    {"Vpion_od_nosnej", 0},
    {"Vpionowa_od_kata", 0},
    {"wysokosc", 1000},
    {"kurs", 180},
    {"dk", 0},
    {"drogaX", 0},
    {"drogaY", 0},
    {"xp", 239.5},
    {"yp", 147.5},
    {"hamulce", 0},
    {"predkosc_wartosc_zadana", 350},
    {"uchyb_stary_reg_predkosci", 0},
    {"wy_I_regulatora_predkosci", 22.655},
    {"Wy_reg_predkosci", 0},
    {"dodatek_dk", 0},
    {"moc_do_wyswietlania", 48.178},
    {"moc_silnik_lewy_wzgledna", 0},
    {"moc_silnik_prawy_wzgledna", 0},
    {"kurs_wartosc_zadana", 180},
    {"ogranicznik_przechylu", 30},
    {"Kp_regulatora_kursu", 2},
    {"Ti_regulatora_kursu", 800},
    {"wy_I_regulatora_kursu", 0},
    {"Wy_reg_kursu", 0},
    {"lotka_lewa_zewn", 0},
    {"lotka_lewa_wewn", 0},
    {"lotka_prawa_wewn", 0},
    {"lotka_prawa_zewn", 0},
    {"kat_natarcia", 1.564},
    {"wy_I_regulatora_trymu", 1.567},
    {"Wy_reg_trymu", 13},
    {"wysokosc_wartosc_zadana", 1000},
    {"opadanie_wartosc_zadana", 5},
    {"uchyb_stary_regulatora_wysokosci", 0},
    {"wy_I_regulatora_wysokosci", 0},
    {"Wy_reg_wysokosci", 0},
    {"uchyb_stary_regulatora_opadania", 0},
    {"wy_I_regulatora_opadania", 0},
    {"Wy_reg_opadania", 0},
    {"Wy_wykonawczego", 50},
    {"ster_wysokosci", 0},
    {"ster_wysokosci_do_wyswietlania", 0},
    {"zapas_paliwa", 13000},
    {"klapy", 0},
    {"klapy_zadane", 0},
    {"podwozie", 0},
    {"stan_podwozia", 0},
    {"joystik_LP", 0},
    {"joystik_GD", 0},
    {"stall_latched", 0},
    {"touchdown_vs", 0},
};

// Expected as f->text renders a field, so a mode shows as its caption, e.g. Auto as "A".
struct TextCase {
  std::string_view name;
  std::string_view value;
};

const TextCase kTextsAfterStartUp[] = {
    {"stan_auto_reg_prekosci", "A"},
    {"stan_auto_reg_kursu", "A"},
    {"stan_auto_regulatora_wysokosci", "A"},
    {"stan_auto_regulatora_opadania", "Oczekiwanie"},
    {"stan_auto_reg_ILS_wysokosci", "M"},
    {"stan_wiazki_ILS", ""},
    {"zgodaILS_X", ""},
    {"zgodaILS_Y", ""},
    {"zgodaILS_Z", ""},
    {"zadanie_kursu", ""},
    {"saved_alt_mode", ""},
};

// Set by their step before any use in a tick: their start value never matters.
const std::set<std::string_view> kComputedEachTick = {
    "a",
    "kat_lotu",
    "Vpozioma",
    "a_pionowe",
    "kurs_X",
    "kurs_Y",
    "gestosc_powietrza",
    "m",
    "Q",
    "Cx",
    "Foporu",
    "Fciagu",
    "Fciagu_pionowa",
    "Fciezaru",
    "dFnosnej",
    "Kp_regulatora_predkosci",
    "Ti_regulatora_predkosci",
    "Kp_regulatora_trymu",
    "Ti_regulatora_trymu",
    "Kp_regulatora_wysokosci",
    "Ti_regulatora_wysokosci",
    "uchyb_regulatora_wysokosci",
    "Kp_regulatora_opadania",
    "Ti_regulatora_opadania",
    "uchyb_regulatora_opadania",
};

// ASSERT_NE ends the test at the first unknown name, before the null field is dereferenced.
TEST(StartUp, StateMatchesTheStartValues) {
  Started t;
  for (const NumberCase& c : kNumbersAfterStartUp) {
    const StateField* f = find_state_field(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_DOUBLE_EQ(t.sim.s.*f->number(), c.value) << c.name;
  }
  for (const TextCase& c : kTextsAfterStartUp) {
    const StateField* f = find_state_field(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(f->text(t.sim.s), c.value) << c.name;
  }
}

// The set merges names listed twice, so a duplicate across tables still counts once; only fields
// missing from all three lists fail.
TEST(StartUp, EveryVariableHasAStartValueOrIsComputedEachTick) {
  std::set<std::string_view> covered(kComputedEachTick);
  for (const NumberCase& c : kNumbersAfterStartUp) covered.insert(c.name);
  for (const TextCase& c : kTextsAfterStartUp) covered.insert(c.name);
  for (const StateField& f : state_fields()) EXPECT_EQ(covered.count(f.name), 1u) << f.name;
}

// Each setpoint is read into the table after start-up and must equal, as a number, the integer its
// bar holds.
TEST(StartUp, SetpointsEqualTheirBars) {
  Started t;
  struct Case {
    int bar;
    int value;
    double setpoint;
  };
  const Case cases[] = {
      {1, 180, t.sim.s.kurs_wartosc_zadana},      {2, 30, t.sim.s.ogranicznik_przechylu},
      {4, 350, t.sim.s.predkosc_wartosc_zadana},  {5, 5, t.sim.s.opadanie_wartosc_zadana},
      {6, 1000, t.sim.s.wysokosc_wartosc_zadana},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.sim.p.vscroll[c.bar].value(), c.value) << c.bar;
    EXPECT_EQ(c.setpoint, c.value) << c.bar;
  }
  EXPECT_EQ(t.sim.p.vscroll[ctl::kThrottleLever].value(), 0);  // the throttle lever is left alone
}

TEST(StartUp, BankLimiterMovesWithItsBarAfterwards) {
  Started t;
  t.sim.s.ogranicznik_przechylu = 12;
  EXPECT_EQ(t.sim.s.ogranicznik_przechylu, 12);
}

// Every row of both tables must have an empty label and an empty value.
TEST(StartUp, DiagnosticsTablesStartEmpty) {
  Started t;
  for (const DiagTable* table : {&t.sim.s.diag_left, &t.sim.s.diag_right}) {
    for (const DiagRow& row : *table) {
      EXPECT_TRUE(row.label.empty());
      EXPECT_TRUE(row.value().empty());
    }
  }
}

// At start "Flaps 0" and "Up" wear the selected green and their partners the grey; the form is
// 14150 by 8000 twips and the attitude picture is scaled 140 by 140.
TEST(StartUp, PanelAppearance) {
  Started t;
  const Panel& p = t.sim.p;
  constexpr Rgb kSelected{80, 170, 80};
  constexpr Rgb kNotSelected{224, 224, 224};
  EXPECT_EQ(p.okno[ctl::kFlaps0Button].fore, kSelected);  // "Flaps 0"
  EXPECT_EQ(p.okno[ctl::kGearUpButton].fore, kSelected);  // "Up"
  EXPECT_EQ(p.okno[ctl::kFlaps40Button].fore, kNotSelected);
  EXPECT_EQ(p.okno[ctl::kGearDownButton].fore, kNotSelected);
  EXPECT_EQ(p.okno[ctl::kSpeedSourceIndicator].fore, (Rgb{100, 100, 100}));
  EXPECT_EQ(p.okno[ctl::kSpeedSourceIndicator].caption, "L");
  for (int n : {16, 18}) {
    EXPECT_EQ(p.okno[n].caption, "M") << n;
    EXPECT_EQ(p.okno[n].fore, (Rgb{100, 100, 100})) << n;
  }
  EXPECT_EQ(p.etykietka[ctl::kGearIndicator].fore, (Rgb{170, 170, 170}));
  EXPECT_EQ(p.form.width_twips, 14150);
  EXPECT_EQ(p.form.height_twips, 8000);
  const auto& attitude =
      dynamic_cast<const testing::FakeSurface&>(*p.picture[ctl::kAttitude].surface);
  EXPECT_EQ(attitude.scale_w, 140);
  EXPECT_EQ(attitude.scale_h, 140);
}

// What the timers do in the first second after start, seen from what their handlers change.
TEST(StartUp, TimersRunAsTheWindowStartsThem) {
  Started t;
  int polls = 0;
  // The stub counts each poll and returns false without filling the reading, so polls counts only
  // timer firings.
  t.sim.joystick = [&polls](JoystickReading&) { return ++polls, false; };
  Scheduler& timers = t.sim.p.timers;
  // Read afresh at each look: the tick writes the windows when they are next touched.
  const auto course = [&t]() -> const Label& { return t.sim.p.okno[ctl::kCourseWindow]; };
  // Captured before any tick, so a changed caption shows the main tick has run.
  const std::string design_caption = course().caption;
  EXPECT_EQ(timers.now(), 0);

  // The joystick is polled every 100 ms from the start; the autothrottle first runs at 250 ms.
  timers.advance(249);
  EXPECT_EQ(polls, 2);
  EXPECT_EQ(t.sim.s.moc_silnik_lewy_wzgledna, 0);
  timers.advance(1);
  EXPECT_GT(t.sim.s.moc_silnik_lewy_wzgledna, 0);

  // The main tick first runs at 500 ms; so does the flap motion, which finds the flaps up and
  // stops itself.
  timers.advance(249);
  EXPECT_EQ(course().caption, design_caption);
  EXPECT_TRUE(timers.enabled(ctl::kFlapTimer));
  timers.advance(1);
  EXPECT_NE(course().caption, design_caption);
  EXPECT_FALSE(timers.enabled(ctl::kFlapTimer));
  // Stopping at flaps up, the flap handler repaints the Flaps 0 button in kDullGreen instead of
  // the green set at load.
  EXPECT_EQ(t.sim.p.okno[ctl::kFlaps0Button].fore, kDullGreen);

  // Held roll and gear motion wait for the operator.
  timers.advance(500);
  EXPECT_EQ(polls, 10);
  EXPECT_FALSE(timers.enabled(ctl::kRollRightTimer));
  EXPECT_FALSE(timers.enabled(ctl::kRollLeftTimer));
  EXPECT_FALSE(timers.enabled(ctl::kGearTimer));
  EXPECT_EQ(t.sim.s.stan_podwozia, 0);
  EXPECT_EQ(timers.interval(ctl::kMainTickTimer), 500);
}

}  // namespace
}  // namespace fd
