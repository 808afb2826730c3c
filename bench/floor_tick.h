#pragma once

// The main tick's fifteen steps as bare arithmetic: the same equations in the same order over
// plain numbers, modes as enums, the three setpoint bars the approach moves as three integers,
// and nothing shown (no texts, no controls, no surfaces). What the real tick costs above this is
// the price of its panel. `floor_differences` compares it with a real simulation field by field,
// so the floor cannot drift from the model it stands for.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/format.h"
#include "core/sim_state.h"
#include "core/units.h"
#include "core/whole_number.h"
#include "deck/sim.h"
#include "panel/model/controls.h"

namespace fd::bench {

// A setpoint bar: its ends as Min and Max, and its value, which is copied into its variable.
struct FloorBar {
  int min = 0;
  int max = 0;
  int value = 0;
  int low() const { return std::min(min, max); }
  int high() const { return std::max(min, max); }
};

// What the tower asks for: a course (in `tower_course_deg`), the approach speed, or nothing.
enum class TowerRequest : unsigned char { course, speed, none };

struct FloorState {
  // Every number of the simulation state, from its own list; the tick's steps here move those
  // the real steps move, and the rest ride along unchanged, as they do in the real tick.
#define FD_FLOOR_NUMBER(name) double name;
#define FD_FLOOR_SKIP(name)
#define FD_FLOOR_SKIP_CHOICE(name, type)
  FD_STATE_VARIABLES(FD_FLOOR_NUMBER, FD_FLOOR_SKIP, FD_FLOOR_SKIP_CHOICE)
#undef FD_FLOOR_NUMBER
#undef FD_FLOOR_SKIP
#undef FD_FLOOR_SKIP_CHOICE
  double tower_course_deg;
  Mode speed_mode, course_mode, altitude_mode, vertical_mode, ils_mode, saved_alt_mode;
  bool ils_x, ils_y, ils_z, beam_active;
  TowerRequest tower;
  FloorBar course_bar, limiter_bar, altitude_bar;  // ctl::kCourseBar, kVerticalBar, kAltitudeBar
};

namespace floor_detail {

// Moves a bar's value and copies a change into its variable, as the bars' change path does.
inline void assign(FloorBar& bar, int v, double& variable) {
  if (v == bar.value) return;
  bar.value = v;
  variable = v;
}

inline void set_value(FloorBar& bar, long long v, double& variable) {
  const int v16 = static_cast<int>(std::clamp<long long>(v, -32768, 32767));
  assign(bar, std::clamp(v16, bar.low(), bar.high()), variable);
}

inline void set_range(FloorBar& bar, int min, int max, double& variable) {
  bar.max = max;
  assign(bar, std::clamp(bar.value, bar.low(), bar.high()), variable);
  bar.min = min;
  assign(bar, std::clamp(bar.value, bar.low(), bar.high()), variable);
}

constexpr double kMapPixel_kmh_s = kMetresPerMapPixel * kKmhPerMps;   // 225
constexpr double kBeamLength_px = kBeamFarEndX_px - kBeamOriginX_px;  // 155

inline double map_x(const FloorState& f) { return f.drogaX + f.xp; }
inline double map_y(const FloorState& f) { return f.yp - f.drogaY; }

// Step 1.
inline void flight_dynamics(FloorState& s) {
  const double start_altitude = s.wysokosc;
  const double h = s.wysokosc / 1000;
  const double density = 1.2019 - 0.1152 * h + 0.0041 * (h * h) - 0.00007 * std::pow(h, 3) +
                         0.000001 * std::pow(h, 4) - 0.00000001 * std::pow(h, 5);
  s.gestosc_powietrza = std::max(density, 0.0);
  s.m = std::max(s.zapas_paliwa + 50000, 1.0);
  s.Q = s.m * 9.81;
  s.Cx = 0.62;
  const double lift_coefficient = 12.0 / 17 + (3.0 / 17) * s.kat_natarcia;
  if (s.wysokosc > 5 && s.V > 10) s.hamulce = 100;
  if (s.wysokosc < 1 && s.V < 1) s.hamulce = 0;
  const double bank_factor = std::cos(rad(s.dk));
  if (kKmhPerMps * s.V <= 220) {
    s.kat_lotu = 12.96 * (s.V * s.V) * s.ster_wysokosci / 48400;
  } else {
    const double k = 0.0018461538461538461;
    s.kat_lotu = ((1 - 220 * k) + k * kKmhPerMps * s.V) * s.ster_wysokosci;
  }
  const double bank_drag = std::pow(1 / std::max(bank_factor, 1e-3), 1.5);
  s.Foporu = (s.V * s.V) * 20.84544 * s.gestosc_powietrza * s.Cx * bank_drag *
             (1 + 0.075 * s.klapy) * (1 + 0.01 * s.stan_podwozia) / 2000;
  s.Fciezaru = -s.Q * std::sin(rad(s.kat_lotu)) / 1000;
  if (start_altitude <= 1) {
    s.Fciezaru = 0;
    s.Foporu = s.Foporu + s.hamulce + s.stan_podwozia / 10;
    if (s.stan_podwozia == 0) s.Foporu = s.Foporu + 200;
  }
  const auto thrust = [](double p) { return 147.0 / 67 * p - 4851.0 / 67; };
  s.Fciagu = thrust(s.moc_silnik_prawy_wzgledna) + thrust(s.moc_silnik_lewy_wzgledna);
  s.Fciagu_pionowa = std::sin(rad(s.kat_lotu)) * s.Fciagu;
  const double net_force = 1000 * (s.Fciezaru + s.Fciagu - s.Foporu);
  s.a = net_force / (2 * s.m);
  s.V = s.V + s.a;
  if (s.V < 0) s.V = 0;
  const double vertical_lift = (s.V * s.V) * 122 * s.gestosc_powietrza * lift_coefficient *
                               bank_factor * std::cos(rad(s.kat_lotu)) * (1 + 0.025 * s.klapy) / 2;
  s.dFnosnej = vertical_lift - s.Q;
  s.a_pionowe = s.dFnosnej / s.m;
  if (start_altitude <= 0 && s.Vpion_od_nosnej <= 0) s.a_pionowe = 0;
  s.Vpion_od_nosnej = s.a_pionowe + 0.95 * s.Vpion_od_nosnej;
  s.Vpionowa_od_kata =
      s.Vpionowa_od_kata + (s.V * std::sin(rad(s.kat_lotu)) - s.Vpionowa_od_kata) / 5;
  s.Vpionowa = s.Vpion_od_nosnej + s.Vpionowa_od_kata;
  s.wysokosc = s.wysokosc + s.Vpionowa;
  if (s.wysokosc < 0) {
    s.wysokosc = 0;
    s.Vpionowa = 0;
  }
  s.kurs = s.kurs + s.dk / 30;
  if (s.kurs >= 360 && s.dk > 0) s.kurs = 0;
  if (s.kurs < 0 && s.dk < 0) s.kurs = 360;
  s.Vpozioma = s.V * std::cos(rad(s.kat_lotu));
  s.kurs_X = kKmhPerMps * (s.Vpozioma * kTickStep_s * std::sin(rad(s.kurs))) / kMapPixel_kmh_s;
  s.kurs_Y = kKmhPerMps * (s.Vpozioma * kTickStep_s * std::cos(rad(s.kurs))) / kMapPixel_kmh_s;
  s.drogaX = s.drogaX + s.kurs_X;
  s.drogaY = s.drogaY + s.kurs_Y;
}

// Step 2.
inline void fuel_burn(FloorState& s) {
  s.zapas_paliwa = s.zapas_paliwa - s.Fciagu * 65.1 / 245.295 / 0.37 / 43 / 2;
}

// Step 3.
inline void heading(FloorState& s) {
  if (s.course_mode == Mode::Auto) {
    const double limit = s.ogranicznik_przechylu;
    double e = s.kurs_wartosc_zadana - s.kurs;
    if (e > 180) {
      e = -e;
    } else if (e < -180) {
      e = 360 - e;
    }
    const double proportional = s.Kp_regulatora_kursu * e;
    if (s.Wy_reg_kursu >= limit || s.Wy_reg_kursu <= -limit) e = 0;
    if (s.Ti_regulatora_kursu != 0) s.wy_I_regulatora_kursu += 1 * e / s.Ti_regulatora_kursu;
    s.Wy_reg_kursu = s.wy_I_regulatora_kursu + proportional;
    if (s.Wy_reg_kursu > limit) s.Wy_reg_kursu = limit;
    if (s.Wy_reg_kursu < -limit) s.Wy_reg_kursu = -limit;
    s.dk += (s.Wy_reg_kursu - s.dk) / 3;
    const double d = s.dk;
    const double right = d < 0 ? 0.5 : 1;
    const double left = d >= 0 ? 0.5 : 1;
    s.lotka_prawa_wewn = d * right / 2;
    s.lotka_prawa_zewn = (d / 5) * right / 2;
    s.lotka_lewa_wewn = (-d) * left / 2;
    s.lotka_lewa_zewn = (-d / 5) * left / 2;
  }
  if (s.course_mode == Mode::Manual) s.dk = 0;
}

// Step 4.
inline void altitude(FloorState& s) {
  s.Kp_regulatora_wysokosci = 1.6;
  s.Ti_regulatora_wysokosci = 13;
  const double e = s.wysokosc_wartosc_zadana - s.wysokosc;
  s.uchyb_regulatora_wysokosci = e;
  const double proportional = s.Kp_regulatora_wysokosci * (e - s.uchyb_stary_regulatora_wysokosci);
  s.wy_I_regulatora_wysokosci = (s.wy_I_regulatora_wysokosci + 1 * e) / s.Ti_regulatora_wysokosci;
  s.Wy_reg_wysokosci = s.wy_I_regulatora_wysokosci + proportional;
  s.uchyb_stary_regulatora_wysokosci = e;
}

inline bool inside_band(double e) { return -50 < e && e < 50; }

inline void switch_limiter(FloorState& s, int min, int max, bool flip_negative) {
  FloorBar& bar = s.limiter_bar;
  const bool flip = flip_negative ? bar.value < 0 : bar.value > 0;
  const double remembered = s.opadanie_wartosc_zadana;
  set_range(bar, min, max, s.opadanie_wartosc_zadana);
  if (flip) set_value(bar, to_whole_number(-remembered), s.opadanie_wartosc_zadana);
}

// Step 5.
inline void vertical_speed(FloorState& s) {
  s.Kp_regulatora_opadania = 2.3;
  s.Ti_regulatora_opadania = 3;
  s.uchyb_regulatora_opadania = s.opadanie_wartosc_zadana - s.Vpionowa;
  if (s.altitude_mode == Mode::Auto) {
    const double e = s.uchyb_regulatora_wysokosci;
    if (inside_band(e)) switch_limiter(s, 7, 0, true);
    if (e > 50) switch_limiter(s, 7, 0, true);
    if (e < -50) switch_limiter(s, 0, -7, false);
  }
  if (s.vertical_mode == Mode::Auto) set_range(s.limiter_bar, 7, -7, s.opadanie_wartosc_zadana);
  if (s.vertical_mode != Mode::Active && s.vertical_mode != Mode::Auto) return;
  const double proportional =
      s.Kp_regulatora_opadania * (s.uchyb_regulatora_opadania - s.uchyb_stary_regulatora_opadania);
  s.wy_I_regulatora_opadania =
      (s.wy_I_regulatora_opadania + 1 * s.uchyb_regulatora_opadania) / s.Ti_regulatora_opadania;
  s.Wy_reg_opadania = s.wy_I_regulatora_opadania + proportional;
  s.uchyb_stary_regulatora_opadania = s.uchyb_regulatora_opadania;
}

// Step 6.
inline void elevator(FloorState& s) {
  double increment = 0;
  if (s.altitude_mode == Mode::Auto) {
    const double e = s.uchyb_regulatora_wysokosci;
    if (inside_band(e)) s.vertical_mode = Mode::Waiting;
    if (e > 50 && s.Vpionowa > s.opadanie_wartosc_zadana) s.vertical_mode = Mode::Active;
    if (e < -50 && s.Vpionowa < s.opadanie_wartosc_zadana) s.vertical_mode = Mode::Active;
  }
  const bool altitude_auto = s.altitude_mode == Mode::Auto;
  if (s.vertical_mode == Mode::Waiting && altitude_auto) increment = s.Wy_reg_wysokosci;
  if (s.vertical_mode == Mode::Active && altitude_auto) increment = s.Wy_reg_opadania;
  if (s.vertical_mode == Mode::Auto) increment = s.Wy_reg_opadania;
  if (s.altitude_mode == Mode::Forced) increment = -10;
  s.Wy_wykonawczego += increment;
  if (s.Wy_wykonawczego >= 100) s.Wy_wykonawczego = 100;
  if (s.Wy_wykonawczego <= 0) s.Wy_wykonawczego = 0;
  s.ster_wysokosci = 0.4 * s.Wy_wykonawczego + -20;
  s.ster_wysokosci_do_wyswietlania += (s.ster_wysokosci - s.ster_wysokosci_do_wyswietlania) / 2;
}

inline double glide_slope_altitude(double mx) {
  return 6.451612903225806 * mx - 354.83870967741933;
}

// Step 7.
inline void glide_slope(FloorState& s) {
  double g = glide_slope_altitude(map_x(s));
  if (g <= -2) g = -2;
  if (s.ils_mode != Mode::Auto) return;
  if (s.wysokosc >= g) set_value(s.altitude_bar, to_whole_number(g), s.wysokosc_wartosc_zadana);
  if (s.wysokosc <= 0) {
    s.ils_mode = Mode::Manual;
    s.speed_mode = Mode::Manual;
  }
}

// Step 8.
inline void localizer(FloorState& s) {
  const double my = map_y(s);
  double c = 270;
  if (my > kCentreLineY_px || my < kCentreLineY_px)
    c = 270 + std::atan((my - kCentreLineY_px) / 10) * kDegPerRad;
  if (s.ils_mode == Mode::Auto) set_value(s.course_bar, to_whole_number(c), s.kurs_wartosc_zadana);
}

// Step 9.
inline void trim(FloorState& s) {
  s.Kp_regulatora_trymu = 0.0001;
  s.Ti_regulatora_trymu = 200;
  const double measured = s.dFnosnej / 1000;
  if (measured / 5 > 5) s.Kp_regulatora_trymu *= measured / 5;
  const double error = 0 - measured;
  double integrated = error;
  const double proportional = error * s.Kp_regulatora_trymu;
  if (s.Wy_reg_trymu >= 13) integrated = 0;
  if (integrated < 0 && s.Wy_reg_trymu <= -2) integrated = 0;
  s.wy_I_regulatora_trymu += 1 * integrated / s.Ti_regulatora_trymu;
  s.Wy_reg_trymu = s.wy_I_regulatora_trymu + proportional;
  if (s.Wy_reg_trymu > 13) s.Wy_reg_trymu = 13;
  if (s.Wy_reg_trymu < -2) s.Wy_reg_trymu = -2;
  s.kat_natarcia = s.Wy_reg_trymu;
}

// Step 12.
inline void ils_beam(FloorState& s) {
  const double mx = map_x(s);
  const double my = map_y(s);
  const double h = s.wysokosc;
  const double d = mx - kBeamOriginX_px;
  const double lateral = 15 * d / kBeamLength_px + 2;
  s.ils_y = kCentreLineY_px - lateral < my && my < kCentreLineY_px + lateral;
  s.ils_x = 50 < mx && mx < kBeamFarEndX_px;
  const double g = glide_slope_altitude(mx);
  const double w = 300 * mx / kBeamLength_px - 106.45161290322581;
  s.ils_z = g - w - 4 < h && h < g + w + 4;
  s.beam_active = s.ils_x && s.ils_y && s.ils_z;
  if (!s.beam_active) {
    if (s.ils_mode == Mode::Auto && h < kIlsLetGoAltitude_m) s.speed_mode = Mode::Manual;
    s.ils_mode = Mode::Manual;
  }
}

// Step 13.
inline void tower(FloorState& s) {
  const double mx = map_x(s);
  const double my = map_y(s);
  double tx = 260;
  double ty = my <= kCentreLineY_px ? 205 : 295;
  if (mx >= kBeamFarEndX_px) {
    if (my < 205) {
      ty = 205;
    } else if (my < 295) {
      tx = 150;
      ty = kCentreLineY_px;
    } else {
      ty = 295;
    }
  }
  const double dx = tx - mx;
  const double dy = ty - my;
  double bearing = 270;
  if (dx > 0 && dy != 0) {
    bearing = 90 + std::atan(dy / dx) * kDegPerRad;
  } else if (dx < 0 && dy != 0) {
    bearing = 270 + std::atan(dy / dx) * kDegPerRad;
  } else if (dx > 0) {
    bearing = 90;
  } else if (dx < 0) {
    bearing = 270;
  } else if (dy < 0) {
    bearing = 0;
  } else if (dy > 0) {
    bearing = 180;
  }
  s.tower_course_deg = bearing;
  s.tower = TowerRequest::course;
  if (0 < dx && dx < 20 && 0 < dy && dy < 20) s.tower = TowerRequest::speed;
  if (s.beam_active) s.tower = TowerRequest::none;
}

// Step 15.
inline void stall_touchdown(FloorState& s) {
  if (s.stall_latched == 0) s.saved_alt_mode = s.altitude_mode;
  if (s.kat_natarcia >= 13 && s.wysokosc > 50) {
    s.stall_latched = 1;
    s.altitude_mode = Mode::Forced;
    s.saved_alt_mode = Mode::Manual;
    s.vertical_mode = Mode::Manual;
  } else {
    s.stall_latched = 0;
    s.altitude_mode = s.saved_alt_mode;
  }
  if (s.wysokosc > 0) s.touchdown_vs = s.Vpionowa;
}

}  // namespace floor_detail

// One main tick as bare arithmetic. Steps 10, 11 and 14 only show what the others computed.
inline void floor_tick(FloorState& s) {
  using namespace floor_detail;
  flight_dynamics(s);  // 1
  fuel_burn(s);        // 2
  heading(s);          // 3
  altitude(s);         // 4
  vertical_speed(s);   // 5
  elevator(s);         // 6
  glide_slope(s);      // 7
  localizer(s);        // 8
  trim(s);             // 9
  ils_beam(s);         // 12
  tower(s);            // 13
  stall_touchdown(s);  // 15
}

// The floor's state read from a real simulation, field by field.
inline FloorState floor_state_of(const Sim& sim) {
  const SimState& r = sim.s;
  FloorState f{};
#define FD_FLOOR_COPY(name) f.name = r.name;
#define FD_FLOOR_SKIP(name)
#define FD_FLOOR_SKIP_CHOICE(name, type)
  FD_STATE_VARIABLES(FD_FLOOR_COPY, FD_FLOOR_SKIP, FD_FLOOR_SKIP_CHOICE)
#undef FD_FLOOR_COPY
#undef FD_FLOOR_SKIP
#undef FD_FLOOR_SKIP_CHOICE
  f.speed_mode = r.stan_auto_reg_prekosci;
  f.course_mode = r.stan_auto_reg_kursu;
  f.altitude_mode = r.stan_auto_regulatora_wysokosci;
  f.vertical_mode = r.stan_auto_regulatora_opadania;
  f.ils_mode = r.stan_auto_reg_ILS_wysokosci;
  f.saved_alt_mode = r.saved_alt_mode;
  f.ils_x = r.zgodaILS_X == BeamCheck::Yes;
  f.ils_y = r.zgodaILS_Y == BeamCheck::Yes;
  f.ils_z = r.zgodaILS_Z == BeamCheck::Yes;
  f.beam_active = r.stan_wiazki_ILS == Beam::Active;
  f.tower = TowerRequest::none;
  const auto bar = [&sim](int n) {
    const ScrollBar& b = sim.p.vscroll[static_cast<std::size_t>(n)];
    return FloorBar{b.min(), b.max(), b.value()};
  };
  f.course_bar = bar(ctl::kCourseBar);
  f.limiter_bar = bar(ctl::kVerticalBar);
  f.altitude_bar = bar(ctl::kAltitudeBar);
  return f;
}

// The names of the fields in which the floor and the real simulation differ after the same
// ticks; empty when they agree exactly. The tower's request is compared through its text.
inline std::string floor_differences(const FloorState& f, const Sim& sim) {
  const SimState& r = sim.s;
  std::string out;
  const auto differ = [&out](bool different, const char* name) {
    if (different) out += std::string(out.empty() ? "" : ", ") + name;
  };
#define FD_FLOOR_COMPARE(name) differ(f.name != r.name, #name);
#define FD_FLOOR_SKIP(name)
#define FD_FLOOR_SKIP_CHOICE(name, type)
  FD_STATE_VARIABLES(FD_FLOOR_COMPARE, FD_FLOOR_SKIP, FD_FLOOR_SKIP_CHOICE)
#undef FD_FLOOR_COMPARE
#undef FD_FLOOR_SKIP
#undef FD_FLOOR_SKIP_CHOICE
  differ(f.speed_mode != r.stan_auto_reg_prekosci, "stan_auto_reg_prekosci");
  differ(f.course_mode != r.stan_auto_reg_kursu, "stan_auto_reg_kursu");
  differ(f.altitude_mode != r.stan_auto_regulatora_wysokosci, "stan_auto_regulatora_wysokosci");
  differ(f.vertical_mode != r.stan_auto_regulatora_opadania, "stan_auto_regulatora_opadania");
  differ(f.ils_mode != r.stan_auto_reg_ILS_wysokosci, "stan_auto_reg_ILS_wysokosci");
  differ(f.saved_alt_mode != r.saved_alt_mode, "saved_alt_mode");
  differ(f.ils_x != (r.zgodaILS_X == BeamCheck::Yes), "zgodaILS_X");
  differ(f.ils_y != (r.zgodaILS_Y == BeamCheck::Yes), "zgodaILS_Y");
  differ(f.ils_z != (r.zgodaILS_Z == BeamCheck::Yes), "zgodaILS_Z");
  differ(f.beam_active != (r.stan_wiazki_ILS == Beam::Active), "stan_wiazki_ILS");
  const bool request_differs =
      (f.tower == TowerRequest::none && !r.zadanie_kursu.empty()) ||
      (f.tower == TowerRequest::speed && r.zadanie_kursu != "220 km/h") ||
      (f.tower == TowerRequest::course &&
       r.zadanie_kursu != format_number(f.tower_course_deg, "0") + " [deg]");
  differ(request_differs, "zadanie_kursu");
  const auto bar_differs = [&sim](const FloorBar& b, int n) {
    const ScrollBar& real = sim.p.vscroll[static_cast<std::size_t>(n)];
    return b.min != real.min() || b.max != real.max() || b.value != real.value();
  };
  differ(bar_differs(f.course_bar, ctl::kCourseBar), "VScroll1");
  differ(bar_differs(f.limiter_bar, ctl::kVerticalBar), "VScroll5");
  differ(bar_differs(f.altitude_bar, ctl::kAltitudeBar), "VScroll6");
  return out;
}

}  // namespace fd::bench
