#pragma once

#include "core/conditions.h"
#include "core/sim_state.h"

namespace fd {

// The air mass the aircraft flies through: the wind by altitude, the turbulence's gusts, and
// the velocity over the ground that they give. The flight model's airspeed (`V`) is always the
// speed through the air; only the map position moves with the air.

// A horizontal velocity, m/s, east and north as the map's headings count them.
struct HorizontalVelocity {
  double east_mps = 0;
  double north_mps = 0;
};

// The wind's velocity (where the air goes) at an altitude; still air without a wind set.
HorizontalVelocity wind_at(const Conditions& c, double altitude_m);

// The gust model's scales for a level at an altitude: the standard deviations of the along-track
// and vertical gusts, m/s, and their length scales, m.
struct GustScales {
  double sigma_along_mps = 0;
  double sigma_vertical_mps = 0;
  double length_along_m = 1;
  double length_vertical_m = 1;
};
GustScales gust_scales(Turbulence level, double altitude_m);

// Starts the gusts over from the seed: the same seed, the same gusts.
void start_gusts(Conditions& c);
// One model step of the gusts at an airspeed and altitude.
void gust_step(Conditions& c, double airspeed_mps, double altitude_m);

// The air mass's part of one model step, after the still-air motion: the gusts change the
// airspeed and the altitude, and the map position moves with the wind and the gusts. Only
// called while the air moves (`Conditions::moves_air`).
void air_mass_step(SimState& s);

// Failed engines give no power (and, with the fuel exhaustion option, none once the fuel is
// gone). Only called while a failure is set.
void engine_failures(SimState& s);

// Over the ground: the speed in km/h and the drift angle, degrees from the heading to the track
// (positive to the right). In still air, the horizontal airspeed and 0.
double ground_speed_kmh(const SimState& s);
double drift_angle_deg(const SimState& s);

}  // namespace fd
