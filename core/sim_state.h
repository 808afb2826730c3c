#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/conditions.h"
#include "core/gain_overrides.h"
#include "core/modes.h"
#include "core/row_text.h"
#include "core/setpoints.h"

namespace fd {

// One row of a diagnostics table: a label and a value shown through its pattern. The tick
// rewrites every row but the table is rarely read, so the text is made when it is read.
struct DiagRow {
  RowText label;
  double number = 0;  // the value shown, or what `shown_from` makes it from
  RowText pattern;    // empty until the row is written
  // A value only the table shows is worked out when read, not every tick: the tick keeps what
  // it is made from.
  double (*shown_from)(double) = nullptr;
  double shown() const { return shown_from ? shown_from(number) : number; }
  std::string value() const;
};
using DiagTable = std::array<DiagRow, 21>;

// Every variable of the simulation state, in the dump order, the stall step's private ones last:
// NUMBER(name) for a double-precision number, TEXT(name) for a short text, CHOICE(name, Type)
// for a mode or judgement (core/modes.h). The record and its field table are both made from
// this one list, so neither can miss a variable.
#define FD_STATE_VARIABLES(NUMBER, TEXT, CHOICE)                        \
  /* Motion and position. */                                            \
  NUMBER(V)        /* m/s along the flight path */                      \
  NUMBER(a)        /* speed increment of the last tick, m/s */          \
  NUMBER(kat_lotu) /* flight-path angle, degrees */                     \
  NUMBER(Vpozioma)                                                      \
  NUMBER(Vpionowa) /* m/s, the altitude advances by it once per tick */ \
  NUMBER(Vpion_od_nosnej)                                               \
  NUMBER(Vpionowa_od_kata)                                              \
  NUMBER(a_pionowe)                                                     \
  NUMBER(wysokosc) /* m */                                              \
  NUMBER(kurs)     /* degrees */                                        \
  NUMBER(dk)       /* bank angle, degrees, positive to the right */     \
  NUMBER(drogaX)   /* map pixels */                                     \
  NUMBER(drogaY)                                                        \
  NUMBER(kurs_X)                                                        \
  NUMBER(kurs_Y)                                                        \
  NUMBER(xp)                                                            \
  NUMBER(yp)                                                            \
  /* Forces and atmosphere. */                                          \
  NUMBER(gestosc_powietrza) /* kg/m^3 */                                \
  NUMBER(m)                 /* kg */                                    \
  NUMBER(Q)                 /* N */                                     \
  NUMBER(Cx)                                                            \
  NUMBER(Foporu) /* kN */                                               \
  NUMBER(Fciagu) /* kN */                                               \
  NUMBER(Fciagu_pionowa)                                                \
  NUMBER(Fciezaru) /* kN */                                             \
  NUMBER(dFnosnej) /* N */                                              \
  NUMBER(hamulce)  /* kN */                                             \
  /* Engines and autothrottle. */                                       \
  CHOICE(stan_auto_reg_prekosci, Mode)                                  \
  NUMBER(predkosc_wartosc_zadana) /* km/h */                            \
  NUMBER(Kp_regulatora_predkosci)                                       \
  NUMBER(Ti_regulatora_predkosci)                                       \
  NUMBER(uchyb_stary_reg_predkosci)                                     \
  NUMBER(wy_I_regulatora_predkosci)                                     \
  NUMBER(Wy_reg_predkosci)                                              \
  NUMBER(dodatek_dk)                                                    \
  NUMBER(moc_do_wyswietlania) /* % */                                   \
  NUMBER(moc_silnik_lewy_wzgledna)                                      \
  NUMBER(moc_silnik_prawy_wzgledna)                                     \
  /* Heading and roll. */                                               \
  CHOICE(stan_auto_reg_kursu, Mode)                                     \
  NUMBER(kurs_wartosc_zadana)                                           \
  NUMBER(ogranicznik_przechylu)                                         \
  NUMBER(Kp_regulatora_kursu)                                           \
  NUMBER(Ti_regulatora_kursu)                                           \
  NUMBER(wy_I_regulatora_kursu)                                         \
  NUMBER(Wy_reg_kursu)                                                  \
  NUMBER(lotka_lewa_zewn)                                               \
  NUMBER(lotka_lewa_wewn)                                               \
  NUMBER(lotka_prawa_wewn)                                              \
  NUMBER(lotka_prawa_zewn)                                              \
  /* Angle-of-attack trim. */                                           \
  NUMBER(kat_natarcia) /* degrees */                                    \
  NUMBER(Kp_regulatora_trymu)                                           \
  NUMBER(Ti_regulatora_trymu)                                           \
  NUMBER(wy_I_regulatora_trymu)                                         \
  NUMBER(Wy_reg_trymu)                                                  \
  /* Altitude, vertical speed and elevator. */                          \
  CHOICE(stan_auto_regulatora_wysokosci, Mode)                          \
  CHOICE(stan_auto_regulatora_opadania, Mode)                           \
  NUMBER(wysokosc_wartosc_zadana)                                       \
  NUMBER(opadanie_wartosc_zadana)                                       \
  NUMBER(Kp_regulatora_wysokosci)                                       \
  NUMBER(Ti_regulatora_wysokosci)                                       \
  NUMBER(uchyb_regulatora_wysokosci)                                    \
  NUMBER(uchyb_stary_regulatora_wysokosci)                              \
  NUMBER(wy_I_regulatora_wysokosci)                                     \
  NUMBER(Wy_reg_wysokosci)                                              \
  NUMBER(Kp_regulatora_opadania)                                        \
  NUMBER(Ti_regulatora_opadania)                                        \
  NUMBER(uchyb_regulatora_opadania)                                     \
  NUMBER(uchyb_stary_regulatora_opadania)                               \
  NUMBER(wy_I_regulatora_opadania)                                      \
  NUMBER(Wy_reg_opadania)                                               \
  NUMBER(Wy_wykonawczego)                                               \
  NUMBER(ster_wysokosci) /* degrees, -20..20 */                         \
  NUMBER(ster_wysokosci_do_wyswietlania)                                \
  /* Approach. */                                                       \
  CHOICE(stan_auto_reg_ILS_wysokosci, Mode)                             \
  CHOICE(stan_wiazki_ILS, Beam)                                         \
  CHOICE(zgodaILS_X, BeamCheck)                                         \
  CHOICE(zgodaILS_Y, BeamCheck)                                         \
  CHOICE(zgodaILS_Z, BeamCheck)                                         \
  TEXT(zadanie_kursu)                                                   \
  /* Fuel, flaps and landing gear. */                                   \
  NUMBER(zapas_paliwa) /* kg */                                         \
  NUMBER(klapy)                                                         \
  NUMBER(klapy_zadane)                                                  \
  NUMBER(podwozie)                                                      \
  NUMBER(stan_podwozia)                                                 \
  /* Joystick axes, shown only. */                                      \
  NUMBER(joystik_LP)                                                    \
  NUMBER(joystik_GD)                                                    \
  /* Private to the stall and touchdown step. */                        \
  NUMBER(stall_latched)                                                 \
  CHOICE(saved_alt_mode, Mode)                                          \
  NUMBER(touchdown_vs)

// The whole simulation state. Names are the simulation's own (Polish, diacritics dropped);
// a variable nothing has set reads as 0 or as the empty text.
struct SimState {
#define FD_NUMBER(name) double name = 0;
#define FD_TEXT(name) std::string name;
#define FD_CHOICE(name, Type) Type name = Type::Unset;
  FD_STATE_VARIABLES(FD_NUMBER, FD_TEXT, FD_CHOICE)
#undef FD_NUMBER
#undef FD_TEXT
#undef FD_CHOICE

  DiagTable diag_left{};
  DiagTable diag_right{};

  // Two settings the panel's bars show that have no variable of their own: the throttle lever's
  // position (%), set by the operator or moved by the autothrottle, and the vertical setpoint's
  // range, which the altitude hold switches for the limiter. Saved flights and scripts know them
  // by their bars' names: VScroll3.value, VScroll5.min and VScroll5.max.
  int throttle_lever = 0;
  SetpointRange vertical_range = kVerticalFull;

  // The instructor's wind, turbulence and failures (core/conditions.h); none set by default.
  Conditions conditions;
  // The student's gains in place of the laws' own (`tune`); they outlive a restart, and a saved
  // flight keeps them in a section of its own.
  GainOverrides tuning;
};

}  // namespace fd

namespace fd {

// Map coordinates: pixels of the map surface, y growing downward.
inline double map_x(const SimState& s) { return s.drogaX + s.xp; }
inline double map_y(const SimState& s) { return s.yp - s.drogaY; }

}  // namespace fd
