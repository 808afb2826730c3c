/*
 * Tests one flight-dynamics step on a SimState: air density, thrust, mass, path angle, heading,
 * map travel, ground contact and braking, lift and drag factors, diagnostic rows and finiteness.
 * Most tests build a state with level_flight, call flight_dynamics_step once and compare fields,
 * or ratios against a second state stepped the same way, so the shared aerodynamics cancel out.
 * The last tests step for thousands of ticks, either with fuel_burn_step after each step or as a
 * whole Sim started with form_load, form_activate and apply_preset and driven by its timer
 * scheduler. Several tests depend on the order inside the step: density from the start altitude,
 * speed changed before lift.
 */
#include "core/flight_dynamics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/fuel_flaps_gear.h"
#include "core/presets.h"
#include "core/state_fields.h"
#include "deck/sim.h"
#include "deck/startup.h"
#include "deck/steps.h"

namespace fd {
namespace {

// A clean aircraft in level flight: no bank, flaps, gear or elevator.
SimState level_flight(double altitude_m, double speed_kmh, double fuel_kg, double aoa_deg,
                      double power_percent) {
  // Fields not set here keep SimState's defaults, which the tests treat as zero bank, flaps, gear,
  // elevator and brakes.
  SimState s;
  s.wysokosc = altitude_m;
  // The state holds speed in m/s: 350 km/h becomes 97.22 m/s.
  s.V = speed_kmh / 3.6;
  s.zapas_paliwa = fuel_kg;
  s.kat_natarcia = aoa_deg;
  s.moc_silnik_lewy_wzgledna = power_percent;
  s.moc_silnik_prawy_wzgledna = power_percent;
  s.kurs = 180;
  return s;
}

// At these values thrust and drag both come to about 66.6 kN, so the tests below use this state as
// a near-steady baseline.
SimState preset4_state() { return level_flight(1000, 350, 13000, 1.564, 48.178); }

// The lift the step computed, recovered from its excess over the weight.
double vertical_lift_N(const SimState& s) { return s.dFnosnej + s.Q; }

// Lift comes from the speed after this tick's change; this takes the speed out of it.
double lift_per_speed_squared(const SimState& s) { return vertical_lift_N(s) / (s.V * s.V); }

// Only entries whose member is a pointer to a double member of SimState are checked; other kinds
// of field are skipped, and an empty field list counts as finite.
bool all_finite(const SimState& s) {
  for (const StateField& f : state_fields()) {
    if (const auto* member = std::get_if<double SimState::*>(&f.member)) {
      if (!std::isfinite(s.*(*member))) return false;
    }
  }
  return true;
}

// The fit is pinned to 1e-12 at four altitudes, so any change to its coefficients shows here.
TEST(AirDensity, PolynomialOfAltitude) {
  struct Case {
    double altitude_m, density;
  };
  const Case cases[] = {
      {0, 1.2019},
      {1000, 1.09073099},
      {9000, 0.45214051},
      {10000, 0.3989},
  };
  for (const Case& c : cases) {
    SimState s;
    s.wysokosc = c.altitude_m;
    update_air_density(s);
    EXPECT_NEAR(s.gestosc_powietrza, c.density, 1e-12) << c.altitude_m;
  }
}

// EXPECT_EQ demands exactly zero, not a small value, even at 1e60 m where a polynomial would
// overflow.
TEST(AirDensity, NeverNegativeWhereTheFitRunsOut) {
  for (double altitude_m : {60000.0, 100000.0, 1e7, 1e60}) {
    SimState s;
    s.wysokosc = altitude_m;
    update_air_density(s);
    EXPECT_EQ(s.gestosc_powietrza, 0) << altitude_m;
  }
}

// With Vpion_od_nosnej at 50 the altitude ends above 9040 m, yet the density still equals the 9000
// m value, so it is computed before the climb is applied.
TEST(AirDensity, IsTheFirstThingTheStepComputesFromTheStartAltitude) {
  SimState s = level_flight(9000, 350, 13000, 9.4, 39.29);
  s.Vpion_od_nosnej = 50;  // climbs this tick
  flight_dynamics_step(s);
  EXPECT_NEAR(s.gestosc_powietrza, 0.45214051, 1e-12);
  EXPECT_GT(s.wysokosc, 9040);
}

// The cases fit 147·(p − 33)/67 kN per engine at p percent: 33 % gives 0, 100 % gives 147, 0 %
// gives −4851/67, and 48.178 % on both gives about 66.6, so nothing clamps the result below zero.
TEST(Thrust, FollowsEnginePowersUnclamped) {
  struct Case {
    double left, right, thrust_kN;
  };
  const Case cases[] = {
      {33, 33, 0},    {100, 100, 294},        {0, 0, -2 * 4851.0 / 67},
      {100, 33, 147}, {48.178, 48.178, 66.6},
  };
  for (const Case& c : cases) {
    SimState s = preset4_state();
    s.moc_silnik_lewy_wzgledna = c.left;
    s.moc_silnik_prawy_wzgledna = c.right;
    flight_dynamics_step(s);
    EXPECT_NEAR(s.Fciagu, c.thrust_kN, 0.01) << c.left << " " << c.right;
  }
}

// 13000 kg of fuel gives 63000 kg of mass, leaving 50000 kg for the empty aircraft; the fuel is
// unchanged because burning belongs to fuel_burn_step.
TEST(FlightDynamics, MassAndWeightFromFuelBeforeTheBurn) {
  SimState s = preset4_state();
  flight_dynamics_step(s);
  EXPECT_DOUBLE_EQ(s.m, 63000);
  EXPECT_DOUBLE_EQ(s.Q, 63000 * 9.81);
  EXPECT_DOUBLE_EQ(s.Cx, 0.62);
  EXPECT_DOUBLE_EQ(s.zapas_paliwa, 13000);
}

// Lift falls a few hundred newtons short of the weight, yet the altitude stays within 0.1 m after
// one tick and the path angle is exactly 0.
TEST(FlightDynamics, Preset4StateIsNearlySteady) {
  SimState s = preset4_state();
  const double v0 = s.V;
  flight_dynamics_step(s);
  EXPECT_LT(std::fabs(s.V - v0), 0.001);
  EXPECT_NEAR(s.Foporu, 66.6, 0.1);
  EXPECT_NEAR(s.Fciagu, 66.6, 0.1);
  EXPECT_LT(s.dFnosnej, -100);
  EXPECT_GT(s.dFnosnej, -1000);
  EXPECT_NEAR(s.wysokosc, 1000, 0.1);
  EXPECT_EQ(s.kat_lotu, 0);
}

// The cases fit elevator·(V/220)² below 220 km/h and elevator·(1 + 1.2·(V − 220)/650) above it:
// 870 km/h gives 2.2, 545 km/h gives 1.6, and 110 km/h gives a quarter.
TEST(FlightDynamics, FlightPathAngleFromElevatorScaledBySpeed) {
  struct Case {
    double speed_kmh, elevator_deg, path_deg;
  };
  const Case cases[] = {
      {220, 5, 5},  // both laws meet here
      {220, -10, -10},
      {870, 5, 11},  // factor 2.2
      {870, -18.333, -40.3326},
      {545, 4, 4 * 1.6},  // halfway along the straight law
      {110, 8, 2},        // square law: half the speed, a quarter of the angle
      {0, 20, 0},         // a stopped aircraft has no path angle
  };
  for (const Case& c : cases) {
    SimState s = level_flight(3000, c.speed_kmh, 13000, 2, 33);
    s.ster_wysokosci = c.elevator_deg;
    flight_dynamics_step(s);
    EXPECT_NEAR(s.kat_lotu, c.path_deg, 1e-9) << c.speed_kmh << " km/h";
  }
}

// Just below and just above 220 km/h an elevator of 10 gives a path angle within 1e-4 of 10, so
// the two laws have no step where they meet.
TEST(FlightDynamics, FlightPathLawsJoinContinuously) {
  SimState below = level_flight(3000, 219.9999, 13000, 2, 33);
  SimState above = level_flight(3000, 220.0001, 13000, 2, 33);
  below.ster_wysokosci = above.ster_wysokosci = 10;
  flight_dynamics_step(below);
  flight_dynamics_step(above);
  EXPECT_NEAR(below.kat_lotu, 10, 1e-4);
  EXPECT_NEAR(above.kat_lotu, 10, 1e-4);
}

// Heading moves by bank/30 degrees a tick (30 gives 1, 15 gives 0.5). Passing north gives 0, not
// 0.5, and going below 0 gives 360; with no bank, 360 is left as it is.
TEST(FlightDynamics, HeadingTurnsByBankAndWrapsOnlyTheWayOfTheTurn) {
  struct Case {
    double heading_deg, bank_deg, expected_deg;
  };
  const Case cases[] = {
      {359.5, 30, 0},  // the part beyond north is dropped
      {0.5, -30, 360},     {0, -0.3, 360}, {10, 15, 10.5},
      {359.5, -30, 358.5}, {0.5, 30, 1.5}, {360, 0, 360},  // no bank, no wrap
      {180, 0, 180},
  };
  for (const Case& c : cases) {
    SimState s = preset4_state();
    s.kurs = c.heading_deg;
    s.dk = c.bank_deg;
    flight_dynamics_step(s);
    EXPECT_NEAR(s.kurs, c.expected_deg, 1e-12) << c.heading_deg << " " << c.bank_deg;
  }
}

TEST(FlightDynamics, MapDisplacementIsHalfASecondOfGroundTrack) {
  // 350 km/h for half a second is 48.6 m, 0.7778 map pixels; heading 0 is up the map.
  struct Case {
    double heading_deg, dx, dy;
  };
  const Case cases[] = {
      {0, 0, 0.7778},
      {90, 0.7778, 0.0006},  // cos(1.57) is not quite 0
      {180, 0.0012, -0.7778},
      {270, -0.7778, -0.0019},
  };
  // Starting drogaX and drogaY away from zero shows the step adds kurs_X and kurs_Y to them rather
  // than overwriting them; Vpozioma equals V because the path angle is zero.
  for (const Case& c : cases) {
    SimState s = preset4_state();
    s.kurs = c.heading_deg;
    s.drogaX = 10;
    s.drogaY = -5;
    flight_dynamics_step(s);
    EXPECT_NEAR(s.kurs_X, c.dx, 1e-4) << c.heading_deg;
    EXPECT_NEAR(s.kurs_Y, c.dy, 1e-4) << c.heading_deg;
    EXPECT_DOUBLE_EQ(s.drogaX, 10 + s.kurs_X);
    EXPECT_DOUBLE_EQ(s.drogaY, -5 + s.kurs_Y);
    EXPECT_NEAR(s.Vpozioma, s.V, 1e-12);
  }
}

// South gives a kurs_X of about 0.7778·sin(3.14) ≈ 0.0012 pixel a tick, which adds up to about
// 0.12 pixel after 100 ticks, while drogaY reaches 100·−0.7778.
TEST(FlightDynamics, DueSouthDriftsSlightlyRightBecausePiIsTakenAs314) {
  SimState s = preset4_state();
  s.kurs = 180;
  for (int tick = 0; tick < 100; ++tick) flight_dynamics_step(s);
  EXPECT_GT(s.drogaX, 0.1);
  EXPECT_LT(s.drogaX, 0.15);
  EXPECT_NEAR(s.drogaY, -77.78, 0.05);
}

// The cases fit: above 5 m and above 10 m/s the brakes go to 100; below 1 m and below 1 m/s they
// go to 0; anything between keeps their value.
TEST(FlightDynamics, BrakesOnInFlightOffAtRestOnTheGround) {
  struct Case {
    double altitude_m, speed_mps, brakes_before_kN, brakes_after_kN;
  };
  const Case cases[] = {
      {6, 11, 0, 100},     // airborne and moving: on
      {5, 11, 0, 0},       // not above 5 m yet
      {6, 10, 0, 0},       // not above 10 m/s yet
      {0.5, 0.5, 100, 0},  // at rest on the ground: off
      {0.5, 2, 100, 100},  // still rolling
      {1, 0.5, 100, 100},  // not below 1 m
      {3, 0.5, 100, 100},
  };
  for (const Case& c : cases) {
    SimState s;
    s.wysokosc = c.altitude_m;
    s.V = c.speed_mps;
    s.hamulce = c.brakes_before_kN;
    s.zapas_paliwa = 13000;
    s.moc_silnik_lewy_wzgledna = s.moc_silnik_prawy_wzgledna = 33;
    flight_dynamics_step(s);
    EXPECT_EQ(s.hamulce, c.brakes_after_kN) << c.altitude_m << " m " << c.speed_mps << " m/s";
  }
}

// Drag here is 10 kN of rolling drag scaled by the gear percent, plus 200 kN for the fuselage only
// when the gear is at 0, plus the brakes; the speed stays at zero and does not go negative.
TEST(FlightDynamics, GroundDragAtRestDependsOnGearAndBrakes) {
  // At 1 m and standing still only the ground terms remain; the brakes keep their value.
  struct Case {
    double gear_percent, brakes_kN, drag_kN;
  };
  const Case cases[] = {
      {0, 100, 300},                    // fuselage on the ground
      {100, 100, 110}, {50, 100, 105},  // part-way: rolling drag, no fuselage
      {0, 0, 200},     {100, 0, 10},
  };
  for (const Case& c : cases) {
    SimState s;
    s.wysokosc = 1;
    s.zapas_paliwa = 13000;
    s.stan_podwozia = c.gear_percent;
    s.hamulce = c.brakes_kN;
    s.moc_silnik_lewy_wzgledna = s.moc_silnik_prawy_wzgledna = 33;
    flight_dynamics_step(s);
    EXPECT_DOUBLE_EQ(s.Foporu, c.drag_kN) << c.gear_percent << " " << c.brakes_kN;
    EXPECT_EQ(s.V, 0);
  }
}

// From 1 m down the weight component is zeroed and 110 kN of ground drag (100 brakes plus 10 gear)
// is added; only at 0 m is a_pionowe held at zero.
TEST(FlightDynamics, GroundContactFromOneMetreDown) {
  // Lift above weight, path pointing up: shows which ground rules apply at each altitude.
  struct Case {
    double altitude_m;
    bool weight_component_zero;
    bool lift_held;
  };
  const Case cases[] = {
      {1.5, false, false},
      {1, true, false},  // ground drag and weight, but no lift hold and no clamp
      {0.5, true, false},
      {0, true, true},
  };
  for (const Case& c : cases) {
    SimState s = level_flight(c.altitude_m, 300, 13000, 5, 100);
    s.ster_wysokosci = 2;
    s.stan_podwozia = 100;
    s.hamulce = 100;
    SimState air = s;
    air.wysokosc = 2;
    flight_dynamics_step(s);
    flight_dynamics_step(air);
    EXPECT_EQ(s.Fciezaru == 0, c.weight_component_zero) << c.altitude_m;
    if (c.weight_component_zero) {
      EXPECT_NEAR(s.Foporu - air.Foporu, 110, 0.05) << c.altitude_m;
    } else {
      EXPECT_NEAR(s.Foporu, air.Foporu, 0.05) << c.altitude_m;
    }
    EXPECT_GT(s.dFnosnej, 0) << c.altitude_m;
    EXPECT_EQ(s.a_pionowe == 0, c.lift_held) << c.altitude_m;
    // Lift exceeds the weight and the elevator points the path up, so in no case may the altitude
    // end below where it started.
    EXPECT_GE(s.wysokosc, c.altitude_m) << c.altitude_m;
  }
}

// At 0 m a small positive lift-built climb releases the hold, so the aircraft leaves the ground in
// the same tick.
TEST(FlightDynamics, LiftHoldEndsOnceTheLiftBuiltClimbIsPositive) {
  SimState s = level_flight(0, 300, 13000, 5, 100);
  s.Vpion_od_nosnej = 0.1;
  flight_dynamics_step(s);
  EXPECT_GT(s.a_pionowe, 0);
  EXPECT_GT(s.wysokosc, 0);
}

// 108 km/h is 30 m/s; with the gear up, the 300 kN extra is 100 kN of brakes plus 200 kN of
// fuselage.
TEST(FlightDynamics, RollOutOnTheGroundGearUpStopsAndReleasesTheBrakes) {
  SimState s = level_flight(0, 108, 13000, 0, 33);
  s.hamulce = 100;
  SimState air = s;
  air.wysokosc = 2;
  flight_dynamics_step(air);
  flight_dynamics_step(s);
  EXPECT_NEAR(s.Foporu - air.Foporu, 300, 0.01);  // brakes plus fuselage

  std::vector<double> speeds{s.V};
  // The loop stops as soon as the brakes release, capped at 40 ticks. The speeds must never rise
  // or go negative on the way, and the run must end at zero.
  for (int tick = 0; tick < 40 && s.hamulce != 0; ++tick) {
    flight_dynamics_step(s);
    speeds.push_back(s.V);
  }
  EXPECT_EQ(s.hamulce, 0);
  EXPECT_EQ(s.V, 0);
  for (std::size_t i = 1; i < speeds.size(); ++i) {
    EXPECT_GE(speeds[i], 0);
    EXPECT_LE(speeds[i], speeds[i - 1]);
  }
  EXPECT_EQ(s.wysokosc, 0);
}

// The two parts sum to −10 m/s from 3 m, which would go below the runway, so the altitude and the
// sum are both set to zero.
TEST(FlightDynamics, TouchdownClampsAltitudeAndVerticalSpeedInTheSameTick) {
  SimState s = level_flight(3, 250, 13000, 1.5, 40);
  s.Vpion_od_nosnej = -6;
  s.Vpionowa_od_kata = -4;
  flight_dynamics_step(s);
  EXPECT_EQ(s.wysokosc, 0);
  EXPECT_EQ(s.Vpionowa, 0);
  // The parts keep their values: only the sum is cleared.
  EXPECT_LT(s.Vpion_od_nosnej, -5);
  // The path part lags toward a level path's climb of 0 by a fifth: −4 + (0 − (−4))/5 = −3.2.
  EXPECT_NEAR(s.Vpionowa_od_kata, -3.2, 1e-9);
}

// The path part moves a fifth of the way toward V·sin(path angle), the lift part keeps 0.95 of
// itself plus a_pionowe, and the altitude takes the whole sum in one tick.
TEST(FlightDynamics, VerticalSpeedIsLiftBuiltPlusLaggedPathPart) {
  SimState s = level_flight(2000, 600, 13000, 1, 60);
  s.ster_wysokosci = 3;
  s.Vpion_od_nosnej = 2;
  s.Vpionowa_od_kata = 1;
  flight_dynamics_step(s);
  const double path_climb = s.V * std::sin(s.kat_lotu * 3.14 / 180);
  EXPECT_NEAR(s.Vpionowa_od_kata, 1 + (path_climb - 1) / 5, 1e-9);
  EXPECT_NEAR(s.Vpion_od_nosnej, s.a_pionowe + 0.95 * 2, 1e-9);
  EXPECT_NEAR(s.Vpionowa, s.Vpion_od_nosnej + s.Vpionowa_od_kata, 1e-9);
  EXPECT_NEAR(s.wysokosc, 2000 + s.Vpionowa, 1e-9);
}

// The net force in kN is turned into newtons and halved for the half-second tick: at full power
// 294 − 66.6 ≈ 227 kN on 63000 kg gives about 1.8 m/s.
TEST(FlightDynamics, SpeedChangeCountsTheTickAsHalfASecond) {
  SimState s = level_flight(1000, 350, 13000, 1.564, 100);
  const double v0 = s.V;
  flight_dynamics_step(s);
  EXPECT_NEAR(s.a, 1000 * (s.Fciagu + s.Fciezaru - s.Foporu) / (2 * s.m), 1e-12);
  EXPECT_NEAR(s.V, v0 + s.a, 1e-12);
  EXPECT_GT(s.a, 1.5);  // some 227 kN spare on 63 t for half a second
  EXPECT_LT(s.a, 2);
}

// The lift ratio is the cosine of the bank (0.866 at 30°, 0.966 at 15°), and both drag and lift
// depend only on the size of the bank, not its side.
TEST(FlightDynamics, BankRaisesDragAndLowersLift) {
  struct Case {
    double bank_deg, drag_ratio, lift_ratio;
  };
  const Case cases[] = {
      {0, 1, 1},
      {30, 1.24, 0.866},
      {-30, 1.24, 0.866},
      {15, 1.053, 0.966},
  };
  SimState level = preset4_state();
  flight_dynamics_step(level);
  for (const Case& c : cases) {
    SimState s = preset4_state();
    s.dk = c.bank_deg;
    flight_dynamics_step(s);
    EXPECT_NEAR(s.Foporu / level.Foporu, c.drag_ratio, 0.005) << c.bank_deg;
    EXPECT_NEAR(lift_per_speed_squared(s) / lift_per_speed_squared(level), c.lift_ratio, 0.001)
        << c.bank_deg;
  }
}

// The cases fit lift factors of 1 + flaps/40 and drag factors of 1 + 3·flaps/40, with the full
// gear doubling drag only; combined, the factors multiply (4·2 = 8).
TEST(FlightDynamics, FlapsAndGearScaleDragAndLift) {
  struct Case {
    double flaps, gear_percent, drag_ratio, lift_ratio;
  };
  const Case cases[] = {
      {40, 0, 4, 2},
      {20, 0, 2.5, 1.5},
      {0, 100, 2, 1},
      {40, 100, 8, 2},
  };
  SimState clean = level_flight(2000, 400, 13000, 2, 50);
  flight_dynamics_step(clean);
  for (const Case& c : cases) {
    SimState s = level_flight(2000, 400, 13000, 2, 50);
    s.klapy = c.flaps;
    s.stan_podwozia = c.gear_percent;
    flight_dynamics_step(s);
    EXPECT_NEAR(s.Foporu / clean.Foporu, c.drag_ratio, 1e-9);
    // The extra drag slows the aircraft before the lift is computed: compare per unit of V².
    EXPECT_NEAR(lift_per_speed_squared(s) / lift_per_speed_squared(clean), c.lift_ratio, 1e-9);
  }
}

// The coefficient rises 3/17 per degree from −4, so at 5/3 degrees it is (17/3)·(3/17) = 1, and
// the 13-degree lift must be exactly three times that.
TEST(FlightDynamics, LiftCoefficientRisesWithAngleOfAttack) {
  // The coefficient is 0 at -4 degrees and 3 at 13 degrees.
  SimState zero = level_flight(1000, 350, 13000, -4, 48);
  flight_dynamics_step(zero);
  EXPECT_NEAR(vertical_lift_N(zero), 0, 1e-6);
  SimState one = level_flight(1000, 350, 13000, 5.0 / 3, 48);
  SimState three = level_flight(1000, 350, 13000, 13, 48);
  flight_dynamics_step(one);
  flight_dynamics_step(three);
  EXPECT_NEAR(vertical_lift_N(three) / vertical_lift_N(one), 3, 1e-9);
}

TEST(FlightDynamics, DiagnosticsRowsWrittenAtTheEndOfTheStep) {
  // Setting the separator first makes the expected strings independent of whatever separator an
  // earlier test left.
  set_decimal_separator(".");
  SimState s = preset4_state();
  s.Wy_reg_predkosci = 22.5;
  s.wy_I_regulatora_predkosci = 22.655;
  s.Wy_wykonawczego = 50;
  s.moc_do_wyswietlania = 48.178;
  flight_dynamics_step(s);
  struct Case {
    const DiagTable* table;
    int row;
    const char* label;
    std::string value;
  };
  // 618.0 is 63000·9.81/1000 = 618.03 kN; the weight-component row is 0.0 because a level path has
  // no along-track weight.
  const Case cases[] = {
      {&s.diag_left, 1, "kąt_natarcia", "1.6"},
      {&s.diag_left, 3, "Fciągu", "66.6"},
      {&s.diag_left, 4, "Fciężaru", "0.0"},
      {&s.diag_left, 6, "V", "97.2"},
      {&s.diag_left, 7, "Vpion od kąta", "0.0"},
      {&s.diag_left, 8, "Vpoz od kąta", "97.2"},
      {&s.diag_left, 9, "kąt lotu", "0.0000"},
      {&s.diag_left, 10, "cos kąta lotu", "1.0000"},
      {&s.diag_left, 17, "Sin (kąt_lotu) * V", "0.0000"},
      {&s.diag_left, 18, "cos_kąta_przech", "1.0000"},
      {&s.diag_right, 3, "Ciężar kN", "618.0"},
      {&s.diag_right, 4, "Vpion_od_nośnej", "-0.0"},  // a tiny sink keeps its minus
      {&s.diag_right, 7, "ster_wysokości", "0.0000"},
      {&s.diag_right, 8, "Wy_reg_prędkości", "22.500"},
      {&s.diag_right, 9, "wy_I_reg prędk", "22.655"},
      {&s.diag_right, 10, "wy_I_reg_wysokoś", "0.000"},
      {&s.diag_right, 11, "Wy_wykonawczego", "50.000"},
      {&s.diag_right, 12, "moc_do_wyświetlania", "48.178"},
      {&s.diag_right, 13, "Wy_reg_wysokości", "0.000"},
      {&s.diag_right, 19, "zapas paliwa", "13000.00"},
  };
  for (const Case& c : cases) {
    const DiagRow& row = (*c.table)[static_cast<std::size_t>(c.row)];
    EXPECT_EQ(row.label, c.label) << c.row;
    EXPECT_EQ(row.value(), c.value) << c.label;
  }
  EXPECT_EQ(s.diag_left[2].label, "dF/1000");
  EXPECT_EQ(s.diag_left[5].label, "Foporu");
  EXPECT_EQ(s.diag_right[1].label, "dFnośnej kN");
  EXPECT_EQ(s.diag_right[1].value(), format_number(s.dFnosnej / 1000, "0.0"));
  EXPECT_EQ(s.diag_right[2].label, "Fnośna kN");
  EXPECT_EQ(s.diag_right[5].label, "Fciągu_pionowa");
  EXPECT_EQ(s.diag_right[6].label, "a_pionowe");
  // Rows owned by the trim step and the unused rows stay as they were.
  for (int row : {0, 11, 12, 13, 14, 15, 16, 19, 20}) {
    EXPECT_TRUE(s.diag_left[static_cast<std::size_t>(row)].label.empty()) << row;
  }
  for (int row : {0, 14, 15, 16, 17, 18, 20}) {
    EXPECT_TRUE(s.diag_right[static_cast<std::size_t>(row)].label.empty()) << row;
  }
}

// Both expected strings come from format_number, so the test checks which angle is passed to sin,
// not the formatting.
TEST(FlightDynamics, SinRowReadsThePathAngleAsRadians) {
  SimState s = level_flight(3000, 220, 13000, 2, 33);
  s.ster_wysokosci = 2;  // path angle 2 degrees; sin(2 rad) = 0.9093
  flight_dynamics_step(s);
  EXPECT_EQ(s.diag_left[17].value(), format_number(std::sin(2.0), "0.0000"));
  EXPECT_EQ(s.diag_left[9].value(), format_number(2.0, "0.0000"));
}

// The cases fit mass = 50000 + fuel with a floor of 1 kg: −10000 gives 40000, while −49999.5 would
// give 0.5 and is raised to 1.
TEST(FlightDynamics, MassNeverFallsBelowOneKilogram) {
  struct Case {
    double fuel_kg, mass_kg;
  };
  const Case cases[] = {
      {-10000, 40000},  // below empty mass the model flies on as before
      {-49999.5, 1},
      {-50000, 1},
      {-1e6, 1},
  };
  for (const Case& c : cases) {
    SimState s = preset4_state();
    s.zapas_paliwa = c.fuel_kg;
    flight_dynamics_step(s);
    EXPECT_DOUBLE_EQ(s.m, c.mass_kg) << c.fuel_kg;
    EXPECT_DOUBLE_EQ(s.Q, c.mass_kg * 9.81) << c.fuel_kg;
    EXPECT_TRUE(all_finite(s)) << c.fuel_kg;
  }
}

// Each case runs 5000 ticks of step and fuel burn from 9000 m at 800 km/h and stops at the first
// tick with a non-finite field; at the end speed and altitude must not be negative.
TEST(FlightDynamics, StaysFiniteOverLongRunsFromExtremeStates) {
  struct Case {
    const char* what;
    SimState start;
  };
  auto with = [](SimState s, auto change) {
    change(s);
    return s;
  };
  const SimState base = level_flight(9000, 800, 20203, -1.1329, 65.879);
  const Case cases[] = {
      {"fuel nearly gone", with(base, [](SimState& s) { s.zapas_paliwa = -49990; })},
      {"fuel far negative", with(base, [](SimState& s) { s.zapas_paliwa = -1e6; })},
      {"full power dive", with(base,
                               [](SimState& s) {
                                 s.moc_silnik_lewy_wzgledna = s.moc_silnik_prawy_wzgledna = 100;
                                 s.ster_wysokosci = -20;
                               })},
      {"huge speed, elevator up", with(base,
                                       [](SimState& s) {
                                         s.V = 3000;
                                         s.ster_wysokosci = 20;
                                         s.kat_natarcia = 13;
                                       })},
      {"full bank right", with(base, [](SimState& s) { s.dk = 30; })},
      {"full bank left, flaps and gear", with(base,
                                              [](SimState& s) {
                                                s.dk = -30;
                                                s.klapy = 40;
                                                s.stan_podwozia = 100;
                                              })},
      {"bank past the vertical", with(base, [](SimState& s) { s.dk = 95; })},
      {"above the air", with(base, [](SimState& s) { s.wysokosc = 80000; })},
      {"on the ground at speed", with(base, [](SimState& s) { s.wysokosc = 0; })},
  };
  for (const Case& c : cases) {
    SimState s = c.start;
    for (int tick = 0; tick < 5000; ++tick) {
      flight_dynamics_step(s);
      fuel_burn_step(s);
      if (!all_finite(s)) {
        ADD_FAILURE() << c.what << ": not finite after tick " << tick;
        break;
      }
    }
    EXPECT_GE(s.V, 0) << c.what;
    EXPECT_GE(s.wysokosc, 0) << c.what;
  }
}

// Here the fuel is set after the preset, and each iteration advances the whole simulation's
// scheduler clock by 500 ms, so whatever runs on the timers must also stay finite with the fuel
// far out.
TEST(FlightDynamics, WholeTicksStayFiniteWhenTheFuelRunsFarOut) {
  struct Case {
    int preset;
    double fuel_kg;
  };
  const Case cases[] = {{4, -49990}, {6, -1e6}, {9, -60000}};
  for (const Case& c : cases) {
    Sim sim;
    form_load(sim);
    form_activate(sim);
    apply_preset(sim, c.preset);
    sim.s.zapas_paliwa = c.fuel_kg;
    for (int tick = 0; tick < 1000; ++tick) {
      sim.p.timers.advance(500);
      if (!all_finite(sim.s)) {
        ADD_FAILURE() << "preset " << c.preset << ": not finite after tick " << tick;
        break;
      }
    }
  }
}

}  // namespace
}  // namespace fd
