/*
 * Puts the simulation state into one of ten starting scenarios. apply_preset copies the chosen
 * row's altitude, speed, trim, autothrottle, power, elevator actuator and fuel into the state,
 * turns altitude and speed into setpoints, and zeroes the controllers' last errors. Preset 9 also
 * sets the elevator and splits its vertical speed into two opposite parts.
 */
#include "core/presets.h"

#include <array>

#include "core/units.h"

namespace fd {

namespace {

// One starting scenario, near a steady state of the flight model for its altitude, speed and
// mass. The captions live with the panel's labels.
struct Preset {
  double altitude_m;
  double speed_kmh;
  double angle_of_attack_deg;
  double trim_integral_deg;
  double speed_integral_percent;
  double power_percent;
  double elevator_actuator;
  double fuel_kg;
};

// Row i is preset i, and apply_preset indexes it only after checking the range.
constexpr std::array<Preset, kPresetCount> kPresets{{
    {9000, 350, 11.554, 11.554, 9.39, 39.29, 50, 23000},
    {9000, 350, 9.4, 9.4, 9.388, 39.29, 50, 13000},
    {9000, 350, 7.705, 7.705, 9.387, 39.289, 50, 5000},
    {1000, 350, 2.43, 1.567, 22.654, 48.178, 50, 23000},
    {1000, 350, 1.564, 1.567, 22.655, 48.178, 50, 13000},
    {1000, 350, 0.856, 0.856, 22.6, 48.178, 50, 5000},
    {9000, 800, -1.1329, -1.1329, 49.074, 65.879, 50, 20203},
    {9000, 800, -1.43, -1.43, 49, 65.868, 50, 13000},
    {9000, 800, -1.756, -1.756, 49.23, 65.874, 50, 5000},
    {1000, 800, -2.007, -5.92, 5.662, 36.7, 4.163, 5000},
}};

// Preset 9 flies with the elevator far down, its two vertical speeds cancelling.
constexpr int kDivePreset = 9;
constexpr double kDiveElevator_deg = -18.333;
constexpr double kDiveLiftVerticalSpeed_mps = 136.6;

}  // namespace

void apply_preset(SimState& s, int index) {
  // Any index outside 0..9 leaves the state untouched.
  if (index < 0 || index >= kPresetCount) return;
  const Preset& p = kPresets[static_cast<std::size_t>(index)];
  const bool dive = index == kDivePreset;

  s.wysokosc = p.altitude_m;
  s.wysokosc_wartosc_zadana = setpoint_value(p.altitude_m, kAltitudeRange);
  s.kat_natarcia = p.angle_of_attack_deg;
  s.wy_I_regulatora_trymu = p.trim_integral_deg;
  // The table holds km/h and the state holds m/s, so 350 km/h is divided by kKmhPerMps.
  s.V = p.speed_kmh / kKmhPerMps;
  s.predkosc_wartosc_zadana = setpoint_value(p.speed_kmh, kSpeedRange);
  s.wy_I_regulatora_predkosci = p.speed_integral_percent;
  s.moc_do_wyswietlania = p.power_percent;
  s.uchyb_stary_reg_predkosci = 0;
  s.wy_I_regulatora_wysokosci = 0;
  s.uchyb_stary_regulatora_wysokosci = 0;
  s.Wy_wykonawczego = p.elevator_actuator;
  // Other presets keep the elevator as it was.
  if (dive) s.ster_wysokosci = kDiveElevator_deg;
  s.Vpionowa = 0;
  // In the dive, lift adds 136.6 m/s upward and the path takes the same downward, so the two sum
  // to zero.
  s.Vpion_od_nosnej = dive ? kDiveLiftVerticalSpeed_mps : 0;
  s.Vpionowa_od_kata = dive ? -kDiveLiftVerticalSpeed_mps : 0;
  s.uchyb_stary_regulatora_opadania = 0;
  // Only the dive clears the vertical-speed integral; other presets keep it.
  if (dive) s.wy_I_regulatora_opadania = 0;
  s.zapas_paliwa = p.fuel_kg;
}

}  // namespace fd
