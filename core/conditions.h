#pragma once

#include <array>
#include <cstdint>

namespace fd {

// What the instructor sets for a flight beyond the aircraft itself: the wind, the turbulence
// and the failures. All of it unset, the flight is exactly the still-air one: the model then
// runs none of the air mass's arithmetic.

// One layer of the wind: at `altitude_m` it blows FROM `from_deg` (as the map's headings) at
// `kmh`. Between layers the wind's components go linearly with altitude; below the first and
// above the last it stays as there.
struct WindLayer {
  double altitude_m = 0;
  double from_deg = 0;
  double kmh = 0;
};
inline constexpr int kMaxWindLayers = 8;

enum class Turbulence : std::uint8_t { none, light, moderate, severe };

// The gust model's own state: its random generator and the filtered gusts, m/s.
struct Gusts {
  std::array<std::uint64_t, 4> random{};
  double along_mps = 0;     // air moving along the heading (a tailwind gust is positive)
  double vertical_mps = 0;  // air moving up
};

struct Failures {
  bool engine_left = false;   // engine 1
  bool engine_right = false;  // engine 2
  bool ils = false;           // the transmitter off: no beam anywhere
  bool flaps = false;         // stuck where they are
  bool gear = false;
  bool fuel_exhaustion = false;      // the option: engines stop once the fuel is gone
  bool starved = false;              // ... and they have stopped
  std::uint32_t frozen_windows = 0;  // bit N: Okno_wyswietlania N shows its last caption

  bool any() const {
    return engine_left || engine_right || ils || flaps || gear || fuel_exhaustion ||
           frozen_windows != 0;
  }
};

struct Conditions {
  int wind_layers = 0;  // 0: still air
  std::array<WindLayer, kMaxWindLayers> wind{};
  Turbulence turbulence = Turbulence::none;
  std::uint64_t seed = 1;
  Gusts gusts;
  Failures failures;

  // The air mass moves: the map position and the airspeed need the air's arithmetic.
  bool moves_air() const { return wind_layers > 0 || turbulence != Turbulence::none; }
  bool any() const { return moves_air() || failures.any(); }
};

}  // namespace fd
