#include "core/flight_dynamics.h"

#include <algorithm>
#include <cmath>

#include "core/diagnostics.h"
#include "core/units.h"
#include "core/weather.h"

namespace fd {

namespace {

constexpr double kEmptyMass_kg = 50000;
// Fuel far below zero would leave nothing to accelerate: the model never flies lighter than this.
constexpr double kMinMass_kg = 1;
constexpr double kGravity_mps2 = 9.81;
constexpr double kDragCoefficient = 0.62;
// Above this the air density's fit is negative (its one real root lies near 51.4 km).
constexpr double kDensityFitEnd_km = 52;
constexpr double kDragArea_m2 = 20.84544;
constexpr double kLiftArea_m2 = 122;
constexpr double kPathLawSpeed_kmh = 220;
constexpr double kPathGainSlope_per_kmh = 0.0018461538461538461;  // 1.2 / 650
constexpr double kFlapDragPerUnit = 0.075;
constexpr double kGearDragPerPercent = 0.01;
constexpr double kFlapLiftPerUnit = 0.025;
// Past the vertical the drag's bank factor would have no real power: hold it just short of it.
constexpr double kMinDragBankFactor = 1e-3;
constexpr double kBrakeForce_kN = 100;
constexpr double kBrakeOnAltitude_m = 5;
constexpr double kBrakeOnSpeed_mps = 10;
constexpr double kGroundAltitude_m = 1;
constexpr double kBrakeOffSpeed_mps = 1;
constexpr double kGearRollingDragDivisor = 10;  // kN per 10 % of gear extension
constexpr double kFuselageGroundDrag_kN = 200;
constexpr double kLiftSpeedDecayPerTick = 0.95;
constexpr double kPathSpeedLagDivisor = 5;
constexpr double kTurnDivisor = 30;  // degrees of heading per tick per degree of bank
constexpr double kFullCircle_deg = 360;
// A map pixel in km/h times seconds: the displacement is worked out from the speed in km/h.
constexpr double kMapPixel_kmh_s = kMetresPerMapPixel * kKmhPerMps;
static_assert(kMapPixel_kmh_s == 225);

// Quantities that live for one step only.
struct StepTerms {
  double altitude_at_start_m = 0;
  double lift_coefficient = 0;
  double bank_factor = 1;
  double net_force_N = 0;
  double vertical_lift_N = 0;
  // Worked out by the motion anyway, and shown again by the diagnostics rows.
  double path_vertical_speed_mps = 0;
  double path_cos = 1;
};

void mass_and_weight(SimState& s) {
  s.m = std::max(s.zapas_paliwa + kEmptyMass_kg, kMinMass_kg);
  s.Q = s.m * kGravity_mps2;
}

void coefficients(SimState& s, StepTerms& t) {
  s.Cx = kDragCoefficient;
  t.lift_coefficient = 12.0 / 17 + (3.0 / 17) * s.kat_natarcia;
}

// The brakes go on once airborne and stay on until the aircraft rests on the ground.
void brakes(SimState& s) {
  if (s.wysokosc > kBrakeOnAltitude_m && s.V > kBrakeOnSpeed_mps) s.hamulce = kBrakeForce_kN;
  if (s.wysokosc < kGroundAltitude_m && s.V < kBrakeOffSpeed_mps) s.hamulce = 0;
}

// The path angle follows the elevator, its authority growing with speed.
void flight_path_angle(SimState& s) {
  if (kKmhPerMps * s.V <= kPathLawSpeed_kmh) {
    s.kat_lotu = 12.96 * (s.V * s.V) * s.ster_wysokosci / 48400;
  } else {
    const double k = kPathGainSlope_per_kmh;
    s.kat_lotu = ((1 - kPathLawSpeed_kmh * k) + k * kKmhPerMps * s.V) * s.ster_wysokosci;
  }
}

void drag(SimState& s, const StepTerms& t) {
  const double bank_drag = std::pow(1 / std::max(t.bank_factor, kMinDragBankFactor), 1.5);
  s.Foporu = (s.V * s.V) * kDragArea_m2 * s.gestosc_powietrza * s.Cx * bank_drag *
             (1 + kFlapDragPerUnit * s.klapy) * (1 + kGearDragPerPercent * s.stan_podwozia) / 2000;
}

void weight_along_path(SimState& s) { s.Fciezaru = -s.Q * std::sin(rad(s.kat_lotu)) / 1000; }

// On the ground the weight rests on the wheels; brakes, gear or fuselage drag the aircraft.
void ground_contact(SimState& s, const StepTerms& t) {
  if (t.altitude_at_start_m > kGroundAltitude_m) return;
  s.Fciezaru = 0;
  s.Foporu = s.Foporu + s.hamulce + s.stan_podwozia / kGearRollingDragDivisor;
  if (s.stan_podwozia == 0) s.Foporu = s.Foporu + kFuselageGroundDrag_kN;
}

double engine_thrust_kN(double power_percent) { return 147.0 / 67 * power_percent - 4851.0 / 67; }

void thrust(SimState& s) {
  s.Fciagu =
      engine_thrust_kN(s.moc_silnik_prawy_wzgledna) + engine_thrust_kN(s.moc_silnik_lewy_wzgledna);
  s.Fciagu_pionowa = std::sin(rad(s.kat_lotu)) * s.Fciagu;
}

void speed(SimState& s, StepTerms& t) {
  t.net_force_N = 1000 * (s.Fciezaru + s.Fciagu - s.Foporu);
  s.a = t.net_force_N / (s.m / kTickStep_s);
  s.V = s.V + s.a;
  if (s.V < 0) s.V = 0;
}

void excess_lift(SimState& s, StepTerms& t) {
  t.vertical_lift_N = (s.V * s.V) * kLiftArea_m2 * s.gestosc_powietrza * t.lift_coefficient *
                      t.bank_factor * std::cos(rad(s.kat_lotu)) * (1 + kFlapLiftPerUnit * s.klapy) /
                      2;
  s.dFnosnej = t.vertical_lift_N - s.Q;
  s.a_pionowe = s.dFnosnej / s.m;
  // Resting on the ground, lift neither presses into it nor lifts off by itself.
  if (t.altitude_at_start_m <= 0 && s.Vpion_od_nosnej <= 0) s.a_pionowe = 0;
}

void vertical_motion(SimState& s, StepTerms& t) {
  s.Vpion_od_nosnej = s.a_pionowe + kLiftSpeedDecayPerTick * s.Vpion_od_nosnej;
  t.path_vertical_speed_mps = s.V * std::sin(rad(s.kat_lotu));
  s.Vpionowa_od_kata =
      s.Vpionowa_od_kata + (t.path_vertical_speed_mps - s.Vpionowa_od_kata) / kPathSpeedLagDivisor;
  s.Vpionowa = s.Vpion_od_nosnej + s.Vpionowa_od_kata;
  s.wysokosc = s.wysokosc + s.Vpionowa;
  if (s.wysokosc < 0) {
    s.wysokosc = 0;
    s.Vpionowa = 0;
  }
}

// The wrap lands exactly on the boundary, and only in the direction of the turn.
void heading(SimState& s) {
  s.kurs = s.kurs + s.dk / kTurnDivisor;
  if (s.kurs >= kFullCircle_deg && s.dk > 0) s.kurs = 0;
  if (s.kurs < 0 && s.dk < 0) s.kurs = kFullCircle_deg;
}

void map_position(SimState& s, StepTerms& t) {
  t.path_cos = std::cos(rad(s.kat_lotu));
  s.Vpozioma = s.V * t.path_cos;
  s.kurs_X = kKmhPerMps * (s.Vpozioma * kTickStep_s * std::sin(rad(s.kurs))) / kMapPixel_kmh_s;
  s.kurs_Y = kKmhPerMps * (s.Vpozioma * kTickStep_s * std::cos(rad(s.kurs))) / kMapPixel_kmh_s;
  s.drogaX = s.drogaX + s.kurs_X;
  s.drogaY = s.drogaY + s.kurs_Y;
}

double sine(double radians) { return std::sin(radians); }

void diagnostics(SimState& s, const StepTerms& t) {
  DiagTable& l = s.diag_left;
  write_diag_row(l, 1, "kąt_natarcia", s.kat_natarcia, "0.0");
  write_diag_row(l, 2, "dF/1000", t.net_force_N / 1000, "0.0");
  write_diag_row(l, 3, "Fciągu", s.Fciagu, "0.0");
  write_diag_row(l, 4, "Fciężaru", s.Fciezaru, "0.0");
  write_diag_row(l, 5, "Foporu", s.Foporu, "0.0");
  write_diag_row(l, 6, "V", s.V, "0.0");
  write_diag_row(l, 7, "Vpion od kąta", t.path_vertical_speed_mps, "0.0");
  write_diag_row(l, 8, "Vpoz od kąta", s.Vpozioma, "0.0");
  write_diag_row(l, 9, "kąt lotu", s.kat_lotu, "0.0000");
  write_diag_row(l, 10, "cos kąta lotu", t.path_cos, "0.0000");
  // The row's label promises more than its value: the angle is read as radians, alone.
  write_diag_row_of(l, 17, "Sin (kąt_lotu) * V", s.kat_lotu, sine, "0.0000");
  write_diag_row(l, 18, "cos_kąta_przech", t.bank_factor, "0.0000");

  DiagTable& r = s.diag_right;
  write_diag_row(r, 1, "dFnośnej kN", s.dFnosnej / 1000, "0.0");
  write_diag_row(r, 2, "Fnośna kN", t.vertical_lift_N / 1000, "0.0");
  write_diag_row(r, 3, "Ciężar kN", s.Q / 1000, "0.0");
  write_diag_row(r, 4, "Vpion_od_nośnej", s.Vpion_od_nosnej, "0.0");
  write_diag_row(r, 5, "Fciągu_pionowa", s.Fciagu_pionowa, "0.0");
  write_diag_row(r, 6, "a_pionowe", s.a_pionowe, "0.0");
  write_diag_row(r, 7, "ster_wysokości", s.ster_wysokosci, "0.0000");
  write_diag_row(r, 8, "Wy_reg_prędkości", s.Wy_reg_predkosci, "0.000");
  write_diag_row(r, 9, "wy_I_reg prędk", s.wy_I_regulatora_predkosci, "0.000");
  write_diag_row(r, 10, "wy_I_reg_wysokoś", s.wy_I_regulatora_wysokosci, "0.000");
  write_diag_row(r, 11, "Wy_wykonawczego", s.Wy_wykonawczego, "0.000");
  write_diag_row(r, 12, "moc_do_wyświetlania", s.moc_do_wyswietlania, "0.000");
  write_diag_row(r, 13, "Wy_reg_wysokości", s.Wy_reg_wysokosci, "0.000");
  write_diag_row(r, 19, "zapas paliwa", s.zapas_paliwa, "0.00");
}

}  // namespace

void update_air_density(SimState& s) {
  const double h = s.wysokosc / 1000;  // km
  // The fit turns negative some 51.4 km up, where there is no air left to push against, and stays
  // negative above; far above, its powers would no longer be finite.
  if (h > kDensityFitEnd_km) {
    s.gestosc_powietrza = 0;
    return;
  }
  const double density = 1.2019 - 0.1152 * h + 0.0041 * (h * h) - 0.00007 * std::pow(h, 3) +
                         0.000001 * std::pow(h, 4) - 0.00000001 * std::pow(h, 5);
  s.gestosc_powietrza = std::max(density, 0.0);
}

void flight_dynamics_step(SimState& s) {
  StepTerms t;
  t.altitude_at_start_m = s.wysokosc;
  update_air_density(s);
  mass_and_weight(s);
  coefficients(s, t);
  brakes(s);
  t.bank_factor = std::cos(rad(s.dk));
  flight_path_angle(s);
  drag(s, t);
  weight_along_path(s);
  ground_contact(s, t);
  if (s.conditions.failures.any()) engine_failures(s);
  thrust(s);
  speed(s, t);
  excess_lift(s, t);
  vertical_motion(s, t);
  heading(s);
  map_position(s, t);
  // Still air runs none of the air mass's arithmetic, so the flight stays exactly as it was.
  if (s.conditions.moves_air()) air_mass_step(s);
  diagnostics(s, t);
}

}  // namespace fd
