/*
 * Gives each state variable a label and a unit in the user's words, from a constant table kept in
 * the order of FD_STATE_VARIABLES; state_label finds an entry by its exact name and returns its
 * address. The table is a namespace-scope constant of string literals, so the pointer and both
 * views it leads to stay valid for the whole run, and callers never own or free them. Unlike the
 * field table, this one is written out by hand, so a variable added to the state list has no label
 * here, and state_label returns null for it, until an entry is added.
 */
#include "core/state_labels.h"

#include <utility>

namespace fd {

namespace {

// One table entry: the key that state_label compares, and the label it returns by address.
struct Entry {
  // Spelled exactly as the member in core/sim_state.h, the same way the field table names it
  // (#name), so a name that find_state_field finds also finds its label here.
  std::string_view name;
  // The unit is empty for a mode, a text or a pure number. The autothrottle's integral time is
  // given in steps and the other loops' in ticks; the autothrottle runs on its own timer, apart
  // from the main tick.
  PlainLabel plain;
};

// Every state variable of core/sim_state.h, in its order (a test holds the two together).
constexpr Entry kLabels[] = {
    {"V", {"speed", "m/s"}},
    {"a", {"speed change per tick", "m/s"}},
    {"kat_lotu", {"flight-path angle", "deg"}},
    {"Vpozioma", {"horizontal speed", "m/s"}},
    {"Vpionowa", {"vertical speed", "m/s"}},
    {"Vpion_od_nosnej", {"vertical speed from lift", "m/s"}},
    {"Vpionowa_od_kata", {"vertical speed from the path", "m/s"}},
    {"a_pionowe", {"vertical acceleration from lift", "m/s²"}},
    {"wysokosc", {"altitude", "m"}},
    {"kurs", {"course", "deg"}},
    {"dk", {"bank", "deg"}},
    {"drogaX", {"distance flown to the right of the map", "map px"}},
    {"drogaY", {"distance flown up the map", "map px"}},
    {"kurs_X", {"last tick's step right", "map px"}},
    {"kurs_Y", {"last tick's step up", "map px"}},
    {"xp", {"start point on the map, x", "map px"}},
    {"yp", {"start point on the map, y", "map px"}},
    {"gestosc_powietrza", {"air density", "kg/m³"}},
    {"m", {"mass", "kg"}},
    {"Q", {"weight", "N"}},
    {"Cx", {"drag coefficient", ""}},
    {"Foporu", {"drag", "kN"}},
    {"Fciagu", {"thrust", "kN"}},
    {"Fciagu_pionowa", {"vertical thrust", "kN"}},
    {"Fciezaru", {"weight along the path", "kN"}},
    {"dFnosnej", {"excess lift", "N"}},
    {"hamulce", {"brakes", "kN"}},
    {"stan_auto_reg_prekosci", {"autothrottle mode", ""}},
    {"predkosc_wartosc_zadana", {"speed setpoint", "km/h"}},
    {"Kp_regulatora_predkosci", {"autothrottle gain", ""}},
    {"Ti_regulatora_predkosci", {"autothrottle integral time", "steps"}},
    {"uchyb_stary_reg_predkosci", {"autothrottle's last error", "km/h"}},
    {"wy_I_regulatora_predkosci", {"autothrottle integral", "%"}},
    {"Wy_reg_predkosci", {"throttle command", "%"}},
    {"dodatek_dk", {"throttle added for the bank", "%"}},
    {"moc_do_wyswietlania", {"engine power", "%"}},
    {"moc_silnik_lewy_wzgledna", {"left engine power", "%"}},
    {"moc_silnik_prawy_wzgledna", {"right engine power", "%"}},
    {"stan_auto_reg_kursu", {"heading mode", ""}},
    {"kurs_wartosc_zadana", {"course setpoint", "deg"}},
    {"ogranicznik_przechylu", {"bank limit", "deg"}},
    {"Kp_regulatora_kursu", {"heading gain", ""}},
    {"Ti_regulatora_kursu", {"heading integral time", "ticks"}},
    {"wy_I_regulatora_kursu", {"heading integral", "deg"}},
    {"Wy_reg_kursu", {"bank command", "deg"}},
    {"lotka_lewa_zewn", {"left outer aileron", "deg"}},
    {"lotka_lewa_wewn", {"left inner aileron", "deg"}},
    {"lotka_prawa_wewn", {"right inner aileron", "deg"}},
    {"lotka_prawa_zewn", {"right outer aileron", "deg"}},
    {"kat_natarcia", {"angle of attack", "deg"}},
    {"Kp_regulatora_trymu", {"trim gain", "deg/kN"}},
    {"Ti_regulatora_trymu", {"trim integral time", "ticks"}},
    {"wy_I_regulatora_trymu", {"trim integral", "deg"}},
    {"Wy_reg_trymu", {"trim output", "deg"}},
    {"stan_auto_regulatora_wysokosci", {"altitude mode", ""}},
    {"stan_auto_regulatora_opadania", {"vertical-speed mode", ""}},
    {"wysokosc_wartosc_zadana", {"altitude setpoint", "m"}},
    {"opadanie_wartosc_zadana", {"vertical-speed limit or setpoint", "m/s"}},
    {"Kp_regulatora_wysokosci", {"altitude gain", ""}},
    {"Ti_regulatora_wysokosci", {"altitude integral time", "ticks"}},
    {"uchyb_regulatora_wysokosci", {"altitude error", "m"}},
    {"uchyb_stary_regulatora_wysokosci", {"altitude's last error", "m"}},
    {"wy_I_regulatora_wysokosci", {"altitude integral", ""}},
    {"Wy_reg_wysokosci", {"altitude output", ""}},
    {"Kp_regulatora_opadania", {"vertical-speed gain", ""}},
    {"Ti_regulatora_opadania", {"vertical-speed integral time", "ticks"}},
    {"uchyb_regulatora_opadania", {"vertical-speed error", "m/s"}},
    {"uchyb_stary_regulatora_opadania", {"vertical-speed's last error", "m/s"}},
    {"wy_I_regulatora_opadania", {"vertical-speed integral", ""}},
    {"Wy_reg_opadania", {"vertical-speed output", ""}},
    {"Wy_wykonawczego", {"elevator actuator", ""}},
    {"ster_wysokosci", {"elevator", "deg"}},
    {"ster_wysokosci_do_wyswietlania", {"elevator as shown", "deg"}},
    {"stan_auto_reg_ILS_wysokosci", {"ILS approach mode", ""}},
    {"stan_wiazki_ILS", {"ILS beam", ""}},
    {"zgodaILS_X", {"inside the beam along the map", ""}},
    {"zgodaILS_Y", {"inside the beam across the map", ""}},
    {"zgodaILS_Z", {"inside the beam in height", ""}},
    {"zadanie_kursu", {"tower request", ""}},
    {"zapas_paliwa", {"fuel", "kg"}},
    {"klapy", {"flaps", ""}},
    {"klapy_zadane", {"flaps asked for", ""}},
    {"podwozie", {"gear asked down", ""}},
    {"stan_podwozia", {"gear down", "%"}},
    {"joystik_LP", {"joystick left-right", ""}},
    {"joystik_GD", {"joystick up-down", ""}},
    {"stall_latched", {"stall held", ""}},
    {"saved_alt_mode", {"altitude mode before the stall", ""}},
    {"touchdown_vs", {"vertical speed at touchdown", "m/s"}},
};

}  // namespace

// Scans the table linearly with an exact, case-sensitive comparison: "wysokosc" gives altitude in
// m, while "Wysokosc" gives null. A name listed twice would always give its first entry.
const PlainLabel* state_label(std::string_view name) {
  for (const Entry& e : kLabels)
    if (e.name == name) return &e.plain;
  // Returns null for any name not in the table, so callers must check the pointer before reading
  // the label or unit.
  return nullptr;
}

}  // namespace fd
