#include "approach/tower.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "core/format.h"
#include "core/units.h"

namespace fd {

namespace {

constexpr double kUpperEntryBelowY_px = 205;  // map y under which the upper entry point is used
constexpr double kLowerEntryFromY_px = 295;   // map y from which the lower entry point is used
constexpr double kSlowDownWithin_px = 20;
constexpr const char* kSpeedRequest = "220 km/h";
constexpr const char* kDegreesSuffix = " [deg]";

struct Point {
  double x;
  double y;
};
constexpr Point kUpperEntry{260, 205};
constexpr Point kLowerEntry{260, 295};
constexpr Point kOnCentreLine{150, kCentreLineY_px};

// Short of the far end only the entry points lead back out; at or beyond it (the beam is never
// active at map x 210) the aircraft is led in.
Point target_point(double mx, double my) {
  if (mx < kBeamFarEndX_px) return my <= kCentreLineY_px ? kUpperEntry : kLowerEntry;
  if (my < kUpperEntryBelowY_px) return kUpperEntry;
  if (my < kLowerEntryFromY_px) return kOnCentreLine;
  return kLowerEntry;
}

// Bearing from the aircraft to a target dx, dy away (dy > 0 below on the map). Straight along
// an axis, where the arctangent gives nothing, the limits of the formula are used; on the target
// itself the tower asks for the runway course.
double bearing_deg(double dx, double dy) {
  if (dx > 0 && dy != 0) return 90 + std::atan(dy / dx) * kDegPerRad;
  if (dx < 0 && dy != 0) return 270 + std::atan(dy / dx) * kDegPerRad;
  if (dx > 0) return 90;
  if (dx < 0) return 270;
  if (dy < 0) return 0;
  if (dy > 0) return 180;
  return 270;
}

// The request names the bearing in whole degrees, which change far less often than the bearing:
// while the bearing stays clear of the half-way points around the number shown by far more than
// the formatter's reading error (15 significant digits), the text it would make is the same.
constexpr double kRoundingMargin_deg = 1e-9;

bool request_shows(const std::string& request, double bearing) {
  // Below zero the formatter writes a sign, even where the number rounds to 0 ("-0 [deg]").
  if (bearing < 0) return false;
  const std::string_view text = request;
  if (!text.ends_with(kDegreesSuffix)) return false;
  const std::string_view digits = text.substr(0, text.size() - std::strlen(kDegreesSuffix));
  // Only the formatter's own form counts: digits, no sign, no leading zero.
  if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) return false;
  int shown = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    shown = 10 * shown + (c - '0');
  }
  return std::fabs(bearing - shown) < 0.5 - kRoundingMargin_deg;
}

void request(SimState& s, const char* text) {
  if (s.zadanie_kursu != text) s.zadanie_kursu = text;
}

}  // namespace

void tower_request_step(SimState& s) {
  const double mx = map_x(s);
  const double my = map_y(s);
  const Point target = target_point(mx, my);
  const double dx = target.x - mx;
  const double dy = target.y - my;

  const double bearing = bearing_deg(dx, dy);
  if (s.stan_wiazki_ILS == Beam::Active) return request(s, "");
  if (0 < dx && dx < kSlowDownWithin_px && 0 < dy && dy < kSlowDownWithin_px)
    return request(s, kSpeedRequest);
  if (!request_shows(s.zadanie_kursu, bearing))
    s.zadanie_kursu = format_number(bearing, "0") + kDegreesSuffix;
}

}  // namespace fd
