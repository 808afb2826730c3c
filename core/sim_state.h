#pragma once

#include <array>
#include <string>
#include <string_view>

namespace fd {

// One row of a diagnostics table: a label and a value shown through its pattern. The tick
// rewrites every row but the table is rarely read, so the text is made when it is read.
struct DiagRow {
  std::string label;
  double number = 0;
  std::string_view pattern;  // a literal of the writing step; empty until the row is written
  std::string value() const;
};
using DiagTable = std::array<DiagRow, 21>;

// The whole simulation state. Names are the simulation's own (Polish, diacritics dropped);
// a variable nothing has set reads as 0 or as the empty text.
struct SimState {
  // Motion and position.
  double V = 0;         // m/s along the flight path
  double a = 0;         // speed increment of the last tick, m/s
  double kat_lotu = 0;  // flight-path angle, degrees
  double Vpozioma = 0;
  double Vpionowa = 0;  // m/s, the altitude advances by it once per tick
  double Vpion_od_nosnej = 0;
  double Vpionowa_od_kata = 0;
  double a_pionowe = 0;
  double wysokosc = 0;  // m
  double kurs = 0;      // degrees
  double dk = 0;        // bank angle, degrees, positive to the right
  double drogaX = 0;    // map pixels
  double drogaY = 0;
  double kurs_X = 0;
  double kurs_Y = 0;
  double xp = 0;
  double yp = 0;

  // Forces and atmosphere.
  double gestosc_powietrza = 0;  // kg/m^3
  double m = 0;                  // kg
  double Q = 0;                  // N
  double Cx = 0;
  double Foporu = 0;  // kN
  double Fciagu = 0;  // kN
  double Fciagu_pionowa = 0;
  double Fciezaru = 0;  // kN
  double dFnosnej = 0;  // N
  double hamulce = 0;   // kN

  // Engines and autothrottle.
  std::string stan_auto_reg_prekosci;
  double predkosc_wartosc_zadana = 0;  // km/h
  double Kp_regulatora_predkosci = 0;
  double Ti_regulatora_predkosci = 0;
  double uchyb_stary_reg_predkosci = 0;
  double wy_I_regulatora_predkosci = 0;
  double Wy_reg_predkosci = 0;
  double dodatek_dk = 0;
  double moc_do_wyswietlania = 0;  // %
  double moc_silnik_lewy_wzgledna = 0;
  double moc_silnik_prawy_wzgledna = 0;

  // Heading and roll.
  std::string stan_auto_reg_kursu;
  double kurs_wartosc_zadana = 0;
  double ogranicznik_przechylu = 0;
  double Kp_regulatora_kursu = 0;
  double Ti_regulatora_kursu = 0;
  double wy_I_regulatora_kursu = 0;
  double Wy_reg_kursu = 0;
  double lotka_lewa_zewn = 0;
  double lotka_lewa_wewn = 0;
  double lotka_prawa_wewn = 0;
  double lotka_prawa_zewn = 0;

  // Angle-of-attack trim.
  double kat_natarcia = 0;  // degrees
  double Kp_regulatora_trymu = 0;
  double Ti_regulatora_trymu = 0;
  double wy_I_regulatora_trymu = 0;
  double Wy_reg_trymu = 0;

  // Altitude, vertical speed and elevator.
  std::string stan_auto_regulatora_wysokosci;
  std::string stan_auto_regulatora_opadania;
  double wysokosc_wartosc_zadana = 0;
  double opadanie_wartosc_zadana = 0;
  double Kp_regulatora_wysokosci = 0;
  double Ti_regulatora_wysokosci = 0;
  double uchyb_regulatora_wysokosci = 0;
  double uchyb_stary_regulatora_wysokosci = 0;
  double wy_I_regulatora_wysokosci = 0;
  double Wy_reg_wysokosci = 0;
  double Kp_regulatora_opadania = 0;
  double Ti_regulatora_opadania = 0;
  double uchyb_regulatora_opadania = 0;
  double uchyb_stary_regulatora_opadania = 0;
  double wy_I_regulatora_opadania = 0;
  double Wy_reg_opadania = 0;
  double Wy_wykonawczego = 0;
  double ster_wysokosci = 0;  // degrees, -20..20
  double ster_wysokosci_do_wyswietlania = 0;

  // Approach.
  std::string stan_auto_reg_ILS_wysokosci;
  std::string stan_wiazki_ILS;
  std::string zgodaILS_X;
  std::string zgodaILS_Y;
  std::string zgodaILS_Z;
  std::string zadanie_kursu;

  // Fuel, flaps and landing gear.
  double zapas_paliwa = 0;  // kg
  double klapy = 0;
  double klapy_zadane = 0;
  double podwozie = 0;
  double stan_podwozia = 0;

  // Joystick axes, shown only.
  double joystik_LP = 0;
  double joystik_GD = 0;

  // Private to the stall and touchdown step.
  double stall_latched = 0;
  std::string saved_alt_mode;
  double touchdown_vs = 0;

  DiagTable diag_left{};
  DiagTable diag_right{};
};

// Mode texts.
inline constexpr const char* kAuto = "A";
inline constexpr const char* kManual = "M";
inline constexpr const char* kForced = "F";
inline constexpr const char* kAktywny = "Aktywny";
inline constexpr const char* kOczekiwanie = "Oczekiwanie";
inline constexpr const char* kBeamActive = "Wiązka aktywna";
inline constexpr const char* kBeamNotDetected = "ILS nie wykryto";

// Degrees to radians, with pi taken as 3.14 as the whole model does.
inline double rad(double degrees) { return degrees * 3.14 / 180; }

}  // namespace fd

namespace fd {

// Map coordinates: pixels of the map surface, y growing downward.
inline double map_x(const SimState& s) { return s.drogaX + s.xp; }
inline double map_y(const SimState& s) { return s.yp - s.drogaY; }

}  // namespace fd
