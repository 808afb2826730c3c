/*
 * Tests apply_preset, which puts a Sim into one of ten flight scenarios. The tests check each
 * scenario's altitude, speed, fuel, setpoint bars, controller integrals and cleared errors, and
 * that one flight_dynamics_step from it barely moves speed or altitude. Other tests fill every
 * state field with its own value, apply a preset, and use differences to show that only the two
 * allow-listed sets of variables change. They also show that a second application changes nothing
 * and that indexes outside 0 to 9 leave both the state and the bars alone.
 */
#include "core/presets.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/flight_dynamics.h"
#include "core/state_fields.h"
#include "deck/sim.h"
#include "deck/steps.h"
#include "tests/support/state_text.h"

namespace fd {
namespace {

// The variables a preset writes; everything else must come through untouched.
const std::set<std::string_view> kWrittenByEveryPreset = {
    "wysokosc",
    "kat_natarcia",
    "wy_I_regulatora_trymu",
    "V",
    "wy_I_regulatora_predkosci",
    "moc_do_wyswietlania",
    "uchyb_stary_reg_predkosci",
    "wy_I_regulatora_wysokosci",
    "uchyb_stary_regulatora_wysokosci",
    "Wy_wykonawczego",
    "Vpionowa",
    "Vpion_od_nosnej",
    "Vpionowa_od_kata",
    "uchyb_stary_regulatora_opadania",
    "zapas_paliwa",
    // through the scroll bars' change path
    "wysokosc_wartosc_zadana",
    "predkosc_wartosc_zadana",
};
// Preset 9 also writes the elevator and the vertical-speed integral, which
// ClearVerticalMotionAndPreviousErrors expects at -18.333 and 0.
const std::set<std::string_view> kWrittenByPreset9Only = {"ster_wysokosci",
                                                          "wy_I_regulatora_opadania"};

// Names of the variables whose values differ between two states.
std::vector<std::string> differences(const SimState& a, const SimState& b) {
  // Names come out in the order state_fields lists them; an empty result means the two states
  // agree on every field.
  std::vector<std::string> names;
  for (const StateField& f : state_fields()) {
    if (!testing::same_field(a, b, f)) names.emplace_back(f.name);
  }
  return names;
}

// A state in the middle of some flight, every variable a preset must keep set to something.
void fly_somewhere(SimState& s) {
  // Each field gets a different n, starting at 1, so no two fields are given the same value.
  int n = 1;
  for (const StateField& f : state_fields()) testing::set_distinct(s, f, n++);
}

// The engines are set to the preset's displayed power, and the other controls are zeroed, so one
// step shows whether the preset is trimmed: speed may move under 0.001 and altitude under 0.1.
TEST(Presets, EachIsOneFlightModelStepFromSteady) {
  for (int i = 0; i < kPresetCount; ++i) {
    Sim sim;
    apply_preset(sim, i);
    SimState& s = sim.s;
    s.moc_silnik_lewy_wzgledna = s.moc_silnik_prawy_wzgledna = s.moc_do_wyswietlania;
    s.dk = 0;
    s.klapy = 0;
    s.stan_podwozia = 0;
    // Preset 9's elevator of -18.333 is part of its scenario, so it is not zeroed here.
    if (i != 9) s.ster_wysokosci = 0;
    const double speed = s.V;
    const double altitude = s.wysokosc;
    flight_dynamics_step(s);
    EXPECT_LT(std::fabs(s.V - speed), 0.001) << "preset " << i;
    EXPECT_LT(std::fabs(s.wysokosc - altitude), 0.1) << "preset " << i;
  }
}

// A path angle near -38 degrees with altitude held at 1000 works because lift's climb (136.6 after
// the preset) cancels the path's sink (-136.6).
TEST(Presets, Preset9DivesOnThePathYetHoldsItsAltitude) {
  Sim sim;
  apply_preset(sim, 9);
  SimState& s = sim.s;
  s.moc_silnik_lewy_wzgledna = s.moc_silnik_prawy_wzgledna = s.moc_do_wyswietlania;
  flight_dynamics_step(s);
  EXPECT_NEAR(s.kat_lotu, -38, 0.5);
  EXPECT_NEAR(s.wysokosc, 1000, 0.1);
  EXPECT_GT(s.Vpion_od_nosnej, 100);
  EXPECT_LT(s.Vpionowa_od_kata, -100);
}

TEST(Presets, SetTheScenarioAndMoveTheSetpointBars) {
  struct Case {
    int index;
    double altitude_m, speed_kmh, fuel_kg;
  };
  // Speeds are in km/h as on the speed bar, while V is in m/s. For example, 350 / 3.6 is about
  // 97.22.
  const Case cases[] = {
      {0, 9000, 350, 23000}, {1, 9000, 350, 13000}, {2, 9000, 350, 5000},  {3, 1000, 350, 23000},
      {4, 1000, 350, 13000}, {5, 1000, 350, 5000},  {6, 9000, 800, 20203},  // "20 t" in its caption
      {7, 9000, 800, 13000}, {8, 9000, 800, 5000},  {9, 1000, 800, 5000},
  };
  for (const Case& c : cases) {
    Sim sim;
    apply_preset(sim, c.index);
    EXPECT_EQ(sim.s.wysokosc, c.altitude_m) << c.index;
    // The division leaves rounding, so a double comparison within ULPs is used instead of exact
    // equality.
    EXPECT_DOUBLE_EQ(sim.s.V, c.speed_kmh / 3.6) << c.index;
    EXPECT_EQ(sim.s.zapas_paliwa, c.fuel_kg) << c.index;
    EXPECT_EQ(sim.p.vscroll[ctl::kAltitudeBar].value(), c.altitude_m) << c.index;
    EXPECT_EQ(sim.p.vscroll[ctl::kSpeedBar].value(), c.speed_kmh) << c.index;
    EXPECT_EQ(sim.s.wysokosc_wartosc_zadana, c.altitude_m) << c.index;
    EXPECT_EQ(sim.s.predkosc_wartosc_zadana, c.speed_kmh) << c.index;
  }
}

TEST(Presets, TrimAndSpeedLoopsStartNearTheirSteadyValues) {
  struct Case {
    int index;
    double aoa_deg, trim_integral, speed_integral, power, actuator;
  };
  // These are compared with EXPECT_EQ, so the preset must store exactly these literals.
  const Case cases[] = {
      {3, 2.43, 1.567, 22.654, 48.178, 50},  // shares 4's trim integral, not its angle
      {4, 1.564, 1.567, 22.655, 48.178, 50},
      {6, -1.1329, -1.1329, 49.074, 65.879, 50},
      {9, -2.007, -5.92, 5.662, 36.7, 4.163},
  };
  for (const Case& c : cases) {
    Sim sim;
    apply_preset(sim, c.index);
    EXPECT_EQ(sim.s.kat_natarcia, c.aoa_deg) << c.index;
    EXPECT_EQ(sim.s.wy_I_regulatora_trymu, c.trim_integral) << c.index;
    EXPECT_EQ(sim.s.wy_I_regulatora_predkosci, c.speed_integral) << c.index;
    EXPECT_EQ(sim.s.moc_do_wyswietlania, c.power) << c.index;
    EXPECT_EQ(sim.s.Wy_wykonawczego, c.actuator) << c.index;
  }
}

TEST(Presets, ClearVerticalMotionAndPreviousErrors) {
  struct Case {
    int index;
    double lift_climb, path_climb, elevator, vs_integral;
  };
  // Presets 0 to 8 leave the elevator and the vertical-speed integral as they were (1.25 here).
  const Case cases[] = {
      {0, 0, 0, 1.25, 1.25},
      {8, 0, 0, 1.25, 1.25},
      {9, 136.6, -136.6, -18.333, 0},
  };
  for (const Case& c : cases) {
    Sim sim;
    // The fields start at 1.25 rather than 0, so a preset that clears a value to 0 can be told
    // apart from one that leaves it alone.
    for (double* v :
         {&sim.s.Vpionowa, &sim.s.Vpion_od_nosnej, &sim.s.Vpionowa_od_kata,
          &sim.s.uchyb_stary_reg_predkosci, &sim.s.wy_I_regulatora_wysokosci,
          &sim.s.uchyb_stary_regulatora_wysokosci, &sim.s.uchyb_stary_regulatora_opadania,
          &sim.s.ster_wysokosci, &sim.s.wy_I_regulatora_opadania})
      *v = 1.25;
    apply_preset(sim, c.index);
    const SimState& s = sim.s;
    EXPECT_EQ(s.Vpionowa, 0) << c.index;
    EXPECT_EQ(s.Vpion_od_nosnej, c.lift_climb) << c.index;
    EXPECT_EQ(s.Vpionowa_od_kata, c.path_climb) << c.index;
    EXPECT_EQ(s.uchyb_stary_reg_predkosci, 0) << c.index;
    EXPECT_EQ(s.wy_I_regulatora_wysokosci, 0) << c.index;
    EXPECT_EQ(s.uchyb_stary_regulatora_wysokosci, 0) << c.index;
    EXPECT_EQ(s.uchyb_stary_regulatora_opadania, 0) << c.index;
    EXPECT_EQ(s.ster_wysokosci, c.elevator) << c.index;
    EXPECT_EQ(s.wy_I_regulatora_opadania, c.vs_integral) << c.index;
  }
}

TEST(Presets, LeaveEverythingElseAsItWas) {
  for (int i = 0; i < kPresetCount; ++i) {
    Sim sim;
    fly_somewhere(sim.s);
    const SimState before = sim.s;
    apply_preset(sim, i);
    for (const std::string& name : differences(before, sim.s)) {
      // A change is allowed if every preset writes that variable, or if this is preset 9 and the
      // variable is one of its two extras.
      const bool allowed = kWrittenByEveryPreset.count(name) > 0 ||
                           (i == 9 && kWrittenByPreset9Only.count(name) > 0);
      EXPECT_TRUE(allowed) << "preset " << i << " changed " << name;
    }
    // In flight the track stays continuous: position and heading do not jump.
    EXPECT_EQ(sim.s.drogaX, before.drogaX);
    EXPECT_EQ(sim.s.drogaY, before.drogaY);
    EXPECT_EQ(sim.s.kurs, before.kurs);
  }
}

TEST(Presets, ApplyingTwiceGivesTheSameState) {
  for (int i = 0; i < kPresetCount; ++i) {
    Sim sim;
    fly_somewhere(sim.s);
    apply_preset(sim, i);
    const SimState once = sim.s;
    // The second application starts from the first's result, so any write that depends on the
    // prior state shows up as a difference.
    apply_preset(sim, i);
    EXPECT_TRUE(differences(once, sim.s).empty()) << "preset " << i;
  }
}

// The setpoints follow the bars through each change: first 4, then 7 (9000 m, 800 km/h), then 3
// back to 1000 m and 350 km/h.
TEST(Presets, AnotherPresetMovesTheBarsAgain) {
  Sim sim;
  apply_preset(sim, 4);
  apply_preset(sim, 7);
  EXPECT_EQ(sim.s.wysokosc_wartosc_zadana, 9000);
  EXPECT_EQ(sim.s.predkosc_wartosc_zadana, 800);
  apply_preset(sim, 3);
  EXPECT_EQ(sim.s.wysokosc_wartosc_zadana, 1000);
  EXPECT_EQ(sim.s.predkosc_wartosc_zadana, 350);
}

TEST(Presets, IndexesOutsideTheTenDoNothing) {
  // The indexes include the first one past the end (10) and both int extremes, so no bounds check
  // can wrap around or be skipped.
  for (int index : {-1, 10, 11, 100, INT_MIN, INT_MAX}) {
    Sim sim;
    fly_somewhere(sim.s);
    const SimState before = sim.s;
    // The bar positions live in sim.p, outside the compared SimState, so they are captured and
    // checked separately.
    const int altitude_bar = sim.p.vscroll[ctl::kAltitudeBar].value();
    const int speed_bar = sim.p.vscroll[ctl::kSpeedBar].value();
    apply_preset(sim, index);
    EXPECT_TRUE(differences(before, sim.s).empty()) << index;
    EXPECT_EQ(sim.p.vscroll[ctl::kAltitudeBar].value(), altitude_bar) << index;
    EXPECT_EQ(sim.p.vscroll[ctl::kSpeedBar].value(), speed_bar) << index;
  }
}

}  // namespace
}  // namespace fd
