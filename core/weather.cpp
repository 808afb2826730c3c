#include "core/weather.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "core/units.h"

namespace fd {

namespace {

constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerSecondPerKnot = 0.514444;
// Below this the gusts' length scales would vanish: the model takes the aircraft this high.
constexpr double kLowestGustAltitude_ft = 10;
// The low-altitude form holds up to 1000 ft, the medium-altitude one from 2000 ft; between them
// the scales go linearly.
constexpr double kLowAltitudeTop_ft = 1000;
constexpr double kMediumAltitudeBottom_ft = 2000;
constexpr double kMediumAltitudeLength_ft = 1750;
// The wind at 20 ft that names each level, knots (light, moderate, severe), and the medium
// altitudes' intensities, m/s, rounded from the usual exceedance chart.
constexpr double kWind20ft_kt[] = {0, 15, 30, 45};
constexpr double kMediumAltitudeSigma_mps[] = {0, 1.5, 3.0, 6.0};
// The slowest airspeed the gusts' time constants take: at rest the air's gusts still pass.
constexpr double kSlowestGustAirspeed_mps = 1;
// The aircraft on the ground: no gust lifts it or pushes it along.
constexpr double kGroundAltitude_m = 1;

HorizontalVelocity layer_velocity(const WindLayer& layer) {
  const double speed_mps = layer.kmh / kKmhPerMps;
  // The wind goes where it does not come from.
  return {-speed_mps * std::sin(rad(layer.from_deg)), -speed_mps * std::cos(rad(layer.from_deg))};
}

GustScales low_altitude(double sigma_vertical_mps, double h_ft) {
  const double k = 0.177 + 0.000823 * h_ft;
  return {.sigma_along_mps = sigma_vertical_mps / std::pow(k, 0.4),
          .sigma_vertical_mps = sigma_vertical_mps,
          .length_along_m = h_ft / std::pow(k, 1.2) * kMetresPerFoot,
          .length_vertical_m = h_ft * kMetresPerFoot};
}

GustScales medium_altitude(double sigma_mps) {
  constexpr double length_m = kMediumAltitudeLength_ft * kMetresPerFoot;
  return {sigma_mps, sigma_mps, length_m, length_m};
}

double between(double low, double high, double f) { return low + (high - low) * f; }

// A first-order (Dryden) filter over white noise, exact over the step: the gust keeps its
// variance sigma^2 and its correlation length.
double filtered(double gust, double sigma, double length_m, double airspeed_mps, double noise) {
  const double decay = std::exp(-airspeed_mps * kTickStep_s / length_m);
  return decay * gust + sigma * std::sqrt(1 - decay * decay) * noise;
}

}  // namespace

HorizontalVelocity wind_at(const Conditions& c, double altitude_m) {
  if (c.wind_layers == 0) return {};
  const int last = c.wind_layers - 1;
  if (altitude_m <= c.wind[0].altitude_m) return layer_velocity(c.wind[0]);
  if (altitude_m >= c.wind[last].altitude_m) return layer_velocity(c.wind[last]);
  int i = 0;
  while (altitude_m > c.wind[i + 1].altitude_m) ++i;
  const WindLayer& below = c.wind[i];
  const WindLayer& above = c.wind[i + 1];
  const double f = (altitude_m - below.altitude_m) / (above.altitude_m - below.altitude_m);
  const HorizontalVelocity lo = layer_velocity(below);
  const HorizontalVelocity hi = layer_velocity(above);
  return {between(lo.east_mps, hi.east_mps, f), between(lo.north_mps, hi.north_mps, f)};
}

GustScales gust_scales(Turbulence level, double altitude_m) {
  const auto n = static_cast<std::size_t>(level);
  const double h_ft = std::max(altitude_m / kMetresPerFoot, kLowestGustAltitude_ft);
  const double sigma_w20 = 0.1 * kWind20ft_kt[n] * kMetresPerSecondPerKnot;
  if (h_ft <= kLowAltitudeTop_ft) return low_altitude(sigma_w20, h_ft);
  const GustScales medium = medium_altitude(kMediumAltitudeSigma_mps[n]);
  if (h_ft >= kMediumAltitudeBottom_ft) return medium;
  const GustScales low = low_altitude(sigma_w20, kLowAltitudeTop_ft);
  const double f = (h_ft - kLowAltitudeTop_ft) / (kMediumAltitudeBottom_ft - kLowAltitudeTop_ft);
  return {between(low.sigma_along_mps, medium.sigma_along_mps, f),
          between(low.sigma_vertical_mps, medium.sigma_vertical_mps, f),
          between(low.length_along_m, medium.length_along_m, f),
          between(low.length_vertical_m, medium.length_vertical_m, f)};
}

void start_gusts(Conditions& c) {
  c.gusts = {};
  c.gusts.random = seeded_random(c.seed);
}

void gust_step(Conditions& c, double airspeed_mps, double altitude_m) {
  if (c.turbulence == Turbulence::none) {
    c.gusts.along_mps = 0;
    c.gusts.vertical_mps = 0;
    return;
  }
  const GustScales g = gust_scales(c.turbulence, altitude_m);
  const double v = std::max(airspeed_mps, kSlowestGustAirspeed_mps);
  const double noise_along = normal_random(c.gusts.random);
  const double noise_vertical = normal_random(c.gusts.random);
  c.gusts.along_mps =
      filtered(c.gusts.along_mps, g.sigma_along_mps, g.length_along_m, v, noise_along);
  c.gusts.vertical_mps =
      filtered(c.gusts.vertical_mps, g.sigma_vertical_mps, g.length_vertical_m, v, noise_vertical);
}

void air_mass_step(SimState& s) {
  Conditions& c = s.conditions;
  const double along_before = c.gusts.along_mps;
  gust_step(c, s.V, s.wysokosc);
  const bool airborne = s.wysokosc > kGroundAltitude_m;
  double along = 0;
  if (airborne && c.turbulence != Turbulence::none) {
    along = c.gusts.along_mps;
    // A gust from behind takes speed through the air away; the aircraft's inertia keeps its
    // speed over the ground for the moment.
    s.V = std::max(s.V - (along - along_before), 0.0);
    s.wysokosc = std::max(s.wysokosc + c.gusts.vertical_mps * kTickStep_s, 0.0);
  }
  // On its wheels the aircraft goes where it rolls, whatever the air does.
  if (!airborne) return;
  const HorizontalVelocity w = wind_at(c, s.wysokosc);
  const double east = w.east_mps + along * std::sin(rad(s.kurs));
  const double north = w.north_mps + along * std::cos(rad(s.kurs));
  s.drogaX = s.drogaX + east * kTickStep_s / kMetresPerMapPixel;
  s.drogaY = s.drogaY + north * kTickStep_s / kMetresPerMapPixel;
}

void engine_failures(SimState& s) {
  Failures& f = s.conditions.failures;
  if (f.fuel_exhaustion && s.zapas_paliwa <= 0) f.starved = true;
  if (f.engine_left || f.starved) s.moc_silnik_lewy_wzgledna = 0;
  if (f.engine_right || f.starved) s.moc_silnik_prawy_wzgledna = 0;
}

namespace {

bool in_moving_air(const SimState& s) {
  return s.conditions.moves_air() && s.wysokosc > kGroundAltitude_m;
}

HorizontalVelocity ground_velocity(const SimState& s) {
  const HorizontalVelocity w = wind_at(s.conditions, s.wysokosc);
  const double along = s.Vpozioma + s.conditions.gusts.along_mps;
  return {along * std::sin(rad(s.kurs)) + w.east_mps, along * std::cos(rad(s.kurs)) + w.north_mps};
}

}  // namespace

double ground_speed_kmh(const SimState& s) {
  if (!in_moving_air(s)) return kKmhPerMps * s.Vpozioma;
  const HorizontalVelocity g = ground_velocity(s);
  return kKmhPerMps * std::hypot(g.east_mps, g.north_mps);
}

double drift_angle_deg(const SimState& s) {
  if (!in_moving_air(s)) return 0;
  const HorizontalVelocity g = ground_velocity(s);
  // The ground velocity along the heading and across it, to the right: the angle between them
  // needs no wrapping, and is in the degrees the heading is counted in.
  const double sin_h = std::sin(rad(s.kurs));
  const double cos_h = std::cos(rad(s.kurs));
  const double along = g.east_mps * sin_h + g.north_mps * cos_h;
  const double across = g.east_mps * cos_h - g.north_mps * sin_h;
  if (along == 0 && across == 0) return 0;
  return std::atan2(across, along) * kDegPerRad;
}

}  // namespace fd
