#pragma once

namespace fd {

// Units, the model's time step and the airfield, shared by every law. Constants that belong to
// one law stay at the top of that law's file.

// Speeds are kept in m/s and shown and set in km/h.
inline constexpr double kKmhPerMps = 3.6;

// Angles: pi is taken as 3.14 throughout the model.
inline constexpr double kPi = 3.14;
inline constexpr double kDegPerRad = 180 / kPi;
inline double rad(double degrees) { return degrees * kPi / 180; }

// One main tick is one model step; the speed change, the fuel burn and the map displacement
// count it as half a second, whatever Timer2's interval.
inline constexpr double kTickStep_s = 0.5;

// One map pixel is 62.5 m of ground track.
inline constexpr double kMetresPerMapPixel = 62.5;

// The runway and the ILS beam, in map pixels (x to the right, y downward) and metres.
inline constexpr double kRunwayLeftX_px = 5;
inline constexpr double kRunwayTopY_px = 250;
inline constexpr double kRunwayBottomY_px = 252;
inline constexpr double kBeamOriginX_px = 55;  // the threshold, the runway's right end
inline constexpr double kBeamFarEndX_px = 210;
inline constexpr double kCentreLineY_px = 251;
// The drawn beam's far side; the detection uses its own half-width around the centre line.
inline constexpr double kBeamDrawnFarTopY_px = 235;
inline constexpr double kBeamDrawnFarBottomY_px = 265;
// The glide slope's upper and lower edges at the beam's far end.
inline constexpr double kGlideUpperAtFarEnd_m = 1300;
inline constexpr double kGlideLowerAtFarEnd_m = 700;
// Below this height the autothrottle lets go of an ILS approach, also one the beam ends.
inline constexpr double kIlsLetGoAltitude_m = 10;

// The engines: power = idle + lever factor * lever (or autothrottle command), in %; at idle
// the engines give no thrust.
inline constexpr double kIdlePower_pct = 33;
inline constexpr double kPowerPerLever = 0.67;

}  // namespace fd
