/*
 * Holds every name the simulation uses in its own spelling beside a plain English spelling, a
 * label and a unit, and turns numbers into the text a person reads. One constant array, fixed at
 * compile time, is the only data. name_table exposes it whole, while words_of_own, words_of_plain
 * and state_label scan it and hand back pointers into it that stay valid for the whole run.
 * reading_of gives the unit the panel shows a held value in, amount_words rounds a value to the
 * panel's decimals for its unit, and with_unit, which amount_words calls last, appends the unit's
 * sign. No state here changes, so the functions can be called in any order.
 */
#include "core/name_table.h"

#include <charconv>
#include <cmath>

#include "core/units.h"

namespace fd {

namespace {

// Every state variable of core/sim_state.h in its order (a test holds the two together), then
// the clock, the approach's score (deck/approach_score.cpp) and every control of the panel
// (panel/model/control_names.h; a test checks that each member has one entry).
constexpr NameWords kNames[] = {
    // Motion and position.
    {"V", "speed", {"speed", "m/s"}},
    {"a", "speed_change", {"speed change per tick", "m/s"}},
    {"kat_lotu", "flight_path_angle", {"flight-path angle", "deg"}},
    {"Vpozioma", "horizontal_speed", {"horizontal speed", "m/s"}},
    {"Vpionowa", "vertical_speed", {"vertical speed", "m/s"}},
    {"Vpion_od_nosnej", "vertical_speed_from_lift", {"vertical speed from lift", "m/s"}},
    {"Vpionowa_od_kata", "vertical_speed_from_path", {"vertical speed from the path", "m/s"}},
    {"a_pionowe", "vertical_acceleration", {"vertical acceleration from lift", "m/s²"}},
    {"wysokosc", "altitude", {"altitude", "m"}},
    {"kurs", "course", {"course", "deg"}},
    {"dk", "bank", {"bank", "deg"}},
    {"drogaX", "distance_right", {"distance flown to the right of the map", "map px"}},
    {"drogaY", "distance_up", {"distance flown up the map", "map px"}},
    {"kurs_X", "step_right", {"last tick's step right", "map px"}},
    {"kurs_Y", "step_up", {"last tick's step up", "map px"}},
    {"xp", "start_x", {"start point on the map, x", "map px"}},
    {"yp", "start_y", {"start point on the map, y", "map px"}},
    // Forces and atmosphere.
    {"gestosc_powietrza", "air_density", {"air density", "kg/m³"}},
    {"m", "mass", {"mass", "kg"}},
    {"Q", "weight", {"weight", "N"}},
    {"Cx", "drag_coefficient", {"drag coefficient", ""}},
    {"Foporu", "drag", {"drag", "kN"}},
    {"Fciagu", "thrust", {"thrust", "kN"}},
    {"Fciagu_pionowa", "vertical_thrust", {"vertical thrust", "kN"}},
    {"Fciezaru", "weight_along_path", {"weight along the path", "kN"}},
    {"dFnosnej", "excess_lift", {"excess lift", "N"}},
    {"hamulce", "brakes", {"brakes", "kN"}},
    // Engines and autothrottle.
    {"stan_auto_reg_prekosci", "autothrottle_mode", {"autothrottle mode", ""}},
    {"predkosc_wartosc_zadana", "speed_setpoint", {"speed setpoint", "km/h"}},
    {"Kp_regulatora_predkosci", "autothrottle_gain", {"autothrottle gain", ""}},
    {"Ti_regulatora_predkosci",
     "autothrottle_integral_time",
     {"autothrottle integral time", "steps"}},
    {"uchyb_stary_reg_predkosci", "autothrottle_last_error", {"autothrottle's last error", "km/h"}},
    {"wy_I_regulatora_predkosci", "autothrottle_integral", {"autothrottle integral", "%"}},
    {"Wy_reg_predkosci", "throttle_command", {"throttle command", "%"}},
    {"dodatek_dk", "throttle_for_bank", {"throttle added for the bank", "%"}},
    {"moc_do_wyswietlania", "engine_power", {"engine power", "%"}},
    {"moc_silnik_lewy_wzgledna", "left_engine_power", {"left engine power", "%"}},
    {"moc_silnik_prawy_wzgledna", "right_engine_power", {"right engine power", "%"}},
    // Heading and roll.
    {"stan_auto_reg_kursu", "heading_mode", {"heading mode", ""}},
    {"kurs_wartosc_zadana", "course_setpoint", {"course setpoint", "deg"}},
    {"ogranicznik_przechylu", "bank_limit", {"bank limit", "deg"}},
    {"Kp_regulatora_kursu", "heading_gain", {"heading gain", ""}},
    {"Ti_regulatora_kursu", "heading_integral_time", {"heading integral time", "ticks"}},
    {"wy_I_regulatora_kursu", "heading_integral", {"heading integral", "deg"}},
    {"Wy_reg_kursu", "bank_command", {"bank command", "deg"}},
    {"lotka_lewa_zewn", "left_outer_aileron", {"left outer aileron", "deg"}},
    {"lotka_lewa_wewn", "left_inner_aileron", {"left inner aileron", "deg"}},
    {"lotka_prawa_wewn", "right_inner_aileron", {"right inner aileron", "deg"}},
    {"lotka_prawa_zewn", "right_outer_aileron", {"right outer aileron", "deg"}},
    // Angle-of-attack trim.
    {"kat_natarcia", "angle_of_attack", {"angle of attack", "deg"}},
    {"Kp_regulatora_trymu", "trim_gain", {"trim gain", "deg/kN"}},
    {"Ti_regulatora_trymu", "trim_integral_time", {"trim integral time", "ticks"}},
    {"wy_I_regulatora_trymu", "trim_integral", {"trim integral", "deg"}},
    {"Wy_reg_trymu", "trim_output", {"trim output", "deg"}},
    // Altitude, vertical speed and elevator.
    {"stan_auto_regulatora_wysokosci", "altitude_mode", {"altitude mode", ""}},
    {"stan_auto_regulatora_opadania", "vertical_speed_mode", {"vertical-speed mode", ""}},
    {"wysokosc_wartosc_zadana", "altitude_setpoint", {"altitude setpoint", "m"}},
    {"opadanie_wartosc_zadana",
     "vertical_speed_setpoint",
     {"vertical-speed limit or setpoint", "m/s"}},
    {"Kp_regulatora_wysokosci", "altitude_gain", {"altitude gain", ""}},
    {"Ti_regulatora_wysokosci", "altitude_integral_time", {"altitude integral time", "ticks"}},
    {"uchyb_regulatora_wysokosci", "altitude_error", {"altitude error", "m"}},
    {"uchyb_stary_regulatora_wysokosci", "altitude_last_error", {"altitude's last error", "m"}},
    {"wy_I_regulatora_wysokosci", "altitude_integral", {"altitude integral", ""}},
    {"Wy_reg_wysokosci", "altitude_output", {"altitude output", ""}},
    {"Kp_regulatora_opadania", "vertical_speed_gain", {"vertical-speed gain", ""}},
    {"Ti_regulatora_opadania",
     "vertical_speed_integral_time",
     {"vertical-speed integral time", "ticks"}},
    {"uchyb_regulatora_opadania", "vertical_speed_error", {"vertical-speed error", "m/s"}},
    {"uchyb_stary_regulatora_opadania",
     "vertical_speed_last_error",
     {"vertical-speed's last error", "m/s"}},
    {"wy_I_regulatora_opadania", "vertical_speed_integral", {"vertical-speed integral", ""}},
    {"Wy_reg_opadania", "vertical_speed_output", {"vertical-speed output", ""}},
    {"Wy_wykonawczego", "elevator_actuator", {"elevator actuator", ""}},
    {"ster_wysokosci", "elevator", {"elevator", "deg"}},
    {"ster_wysokosci_do_wyswietlania", "elevator_shown", {"elevator as shown", "deg"}},
    // Approach.
    {"stan_auto_reg_ILS_wysokosci", "approach_mode", {"ILS approach mode", ""}},
    {"stan_wiazki_ILS", "ils_beam", {"ILS beam", ""}},
    {"zgodaILS_X", "in_beam_along", {"inside the beam along the map", ""}},
    {"zgodaILS_Y", "in_beam_across", {"inside the beam across the map", ""}},
    {"zgodaILS_Z", "in_beam_height", {"inside the beam in height", ""}},
    {"zadanie_kursu", "tower_request", {"tower request", ""}},
    // Fuel, flaps and landing gear.
    {"zapas_paliwa", "fuel", {"fuel", "kg"}},
    {"klapy", "flaps", {"flaps", ""}},
    {"klapy_zadane", "flaps_selected", {"flaps asked for", ""}},
    {"podwozie", "gear_lever", {"gear asked down", ""}},
    {"stan_podwozia", "gear_down", {"gear down", "%"}},
    // Joystick axes, shown only.
    {"joystik_LP", "joystick_left_right", {"joystick left-right", ""}},
    {"joystik_GD", "joystick_up_down", {"joystick up-down", ""}},
    // Private to the stall and touchdown step.
    {"stall_latched", "stall_held", {"stall held", ""}},
    {"saved_alt_mode", "altitude_mode_before_stall", {"altitude mode before the stall", ""}},
    {"touchdown_vs", "touchdown_vertical_speed", {"vertical speed at touchdown", "m/s"}},

    {"time", "time", {"time", "ms"}},
    {"checks_passed", "checks_passed", {"checks passed", ""}},
    {"checks_failed", "checks_failed", {"checks failed", ""}},

    {"score_localizer", "score_localizer", {"distance from the localizer centre line", "m"}},
    {"score_glide_path", "score_glide_path", {"distance from the glide path", "m"}},
    {"score_localizer_rms",
     "score_localizer_rms",
     {"RMS distance from the localizer centre line", "m"}},
    {"score_localizer_max",
     "score_localizer_max",
     {"largest distance from the localizer centre line", "m"}},
    {"score_glide_path_rms", "score_glide_path_rms", {"RMS distance from the glide path", "m"}},
    {"score_glide_path_max", "score_glide_path_max", {"largest distance from the glide path", "m"}},
    {"score_touchdown_vs",
     "score_touchdown_vertical_speed",
     {"vertical speed at touchdown", "m/s"}},
    {"score_touchdown_distance",
     "score_touchdown_distance",
     {"distance past the threshold at touchdown", "m"}},
    {"score_verdict", "score_verdict", {"touchdown verdict", ""}},
    {"score_gate_localizer",
     "score_gate_localizer",
     {"distance from the localizer at the gate", "dots"}},
    {"score_gate_glide_path",
     "score_gate_glide_path",
     {"distance from the glide path at the gate", "dots"}},
    {"score_gate_speed", "score_gate_speed", {"speed at the gate", "km/h"}},
    {"score_gate_sink", "score_gate_sink_rate", {"sink rate at the gate", "m/s"}},
    {"score_on_localizer", "score_on_localizer", {"on the localizer at the gate", ""}},
    {"score_on_glide_path", "score_on_glide_path", {"on the glide path at the gate", ""}},
    {"score_speed_in_band", "score_speed_in_band", {"approach speed at the gate", ""}},
    {"score_gear_down", "score_gear_down", {"gear down at the gate", ""}},
    {"score_landing_flaps", "score_landing_flaps", {"landing flaps at the gate", ""}},
    {"score_sink_in_limit", "score_sink_in_limit", {"sink rate in its limit at the gate", ""}},
    {"score_stabilized", "score_stabilized", {"stabilized at the gate", ""}},
    {"score_on_runway", "score_on_runway", {"touched down on the runway", ""}},
    {"score_in_touchdown_zone",
     "score_in_touchdown_zone",
     {"touched down in the touchdown zone", ""}},
    {"score_below_firm_sink",
     "score_below_firm_sink",
     {"touched down softer than a firm landing", ""}},
    {"score_wings_level", "score_wings_level", {"wings level at touchdown", ""}},
    {"score_landed_gear_down", "score_landed_gear_down", {"gear down at touchdown", ""}},
    {"score_grade", "score_grade", {"approach grade", ""}},

    // Over the ground, through the wind (core/weather.h).
    {"predkosc_nad_ziemia", "ground_speed", {"ground speed", "km/h"}},
    {"kat_znoszenia", "drift_angle", {"drift angle", "deg"}},

    // The loops' gains in force: the student's (`tune`) where set, else the law's own
    // (core/gain_overrides.h).
    {"gain_heading_kp", "gain_heading_kp", {"heading hold's proportional gain", "deg/deg"}},
    {"gain_heading_ti", "gain_heading_ti", {"heading hold's integral time", "ticks"}},
    {"gain_speed_kp", "gain_speed_kp", {"autothrottle's proportional gain", "%/(km/h)"}},
    {"gain_speed_ti", "gain_speed_ti", {"autothrottle's integral time", "steps"}},
    {"gain_speed_min", "gain_speed_min", {"autothrottle's lowest throttle command", "%"}},
    {"gain_speed_max", "gain_speed_max", {"autothrottle's highest throttle command", "%"}},
    {"gain_trim_kp", "gain_trim_kp", {"angle-of-attack trim's proportional gain", "deg/kN"}},
    {"gain_trim_ti", "gain_trim_ti", {"angle-of-attack trim's integral time", "ticks"}},
    {"gain_trim_min", "gain_trim_min", {"angle-of-attack trim's lowest angle", "deg"}},
    {"gain_trim_max", "gain_trim_max", {"angle-of-attack trim's highest angle", "deg"}},
    {"gain_altitude_kp", "gain_altitude_kp", {"altitude hold's proportional gain", ""}},
    {"gain_altitude_ti", "gain_altitude_ti", {"altitude hold's integral time", "ticks"}},
    {"gain_vertical_speed_kp",
     "gain_vertical_speed_kp",
     {"vertical-speed hold's proportional gain", ""}},
    {"gain_vertical_speed_ti",
     "gain_vertical_speed_ti",
     {"vertical-speed hold's integral time", "ticks"}},

    // The loops' answers to their latest setpoint step (deck/loop_responses.h).
    {"response_heading_step",
     "response_heading_step",
     {"heading hold's step of the setpoint", "deg"}},
    {"response_heading_rise_time",
     "response_heading_rise_time",
     {"heading hold's rise time, 10 to 90 % of the step", "s"}},
    {"response_heading_overshoot",
     "response_heading_overshoot",
     {"heading hold's overshoot, % of the step", "%"}},
    {"response_heading_settling_time",
     "response_heading_settling_time",
     {"heading hold's settling time", "s"}},
    {"response_heading_steady_state_error",
     "response_heading_steady_state_error",
     {"heading hold's steady-state error", "deg"}},
    {"response_heading_peak_output",
     "response_heading_peak_output",
     {"heading hold's largest output", "deg"}},
    {"response_heading_saturated",
     "response_heading_saturated",
     {"heading hold's output saturated", ""}},
    {"response_heading_settled",
     "response_heading_settled",
     {"heading hold's response settled", ""}},
    {"response_speed_step", "response_speed_step", {"autothrottle's step of the setpoint", "km/h"}},
    {"response_speed_rise_time",
     "response_speed_rise_time",
     {"autothrottle's rise time, 10 to 90 % of the step", "s"}},
    {"response_speed_overshoot",
     "response_speed_overshoot",
     {"autothrottle's overshoot, % of the step", "%"}},
    {"response_speed_settling_time",
     "response_speed_settling_time",
     {"autothrottle's settling time", "s"}},
    {"response_speed_steady_state_error",
     "response_speed_steady_state_error",
     {"autothrottle's steady-state error", "km/h"}},
    {"response_speed_peak_output",
     "response_speed_peak_output",
     {"autothrottle's largest output", "%"}},
    {"response_speed_saturated",
     "response_speed_saturated",
     {"autothrottle's output saturated", ""}},
    {"response_speed_settled", "response_speed_settled", {"autothrottle's response settled", ""}},
    {"response_altitude_step",
     "response_altitude_step",
     {"altitude hold's step of the setpoint", "m"}},
    {"response_altitude_rise_time",
     "response_altitude_rise_time",
     {"altitude hold's rise time, 10 to 90 % of the step", "s"}},
    {"response_altitude_overshoot",
     "response_altitude_overshoot",
     {"altitude hold's overshoot, % of the step", "%"}},
    {"response_altitude_settling_time",
     "response_altitude_settling_time",
     {"altitude hold's settling time", "s"}},
    {"response_altitude_steady_state_error",
     "response_altitude_steady_state_error",
     {"altitude hold's steady-state error", "m"}},
    {"response_altitude_peak_output",
     "response_altitude_peak_output",
     {"altitude hold's largest output", "deg"}},
    {"response_altitude_saturated",
     "response_altitude_saturated",
     {"altitude hold's output saturated", ""}},
    {"response_altitude_settled",
     "response_altitude_settled",
     {"altitude hold's response settled", ""}},
    {"response_vertical_speed_step",
     "response_vertical_speed_step",
     {"vertical-speed hold's step of the setpoint", "m/s"}},
    {"response_vertical_speed_rise_time",
     "response_vertical_speed_rise_time",
     {"vertical-speed hold's rise time, 10 to 90 % of the step", "s"}},
    {"response_vertical_speed_overshoot",
     "response_vertical_speed_overshoot",
     {"vertical-speed hold's overshoot, % of the step", "%"}},
    {"response_vertical_speed_settling_time",
     "response_vertical_speed_settling_time",
     {"vertical-speed hold's settling time", "s"}},
    {"response_vertical_speed_steady_state_error",
     "response_vertical_speed_steady_state_error",
     {"vertical-speed hold's steady-state error", "m/s"}},
    {"response_vertical_speed_peak_output",
     "response_vertical_speed_peak_output",
     {"vertical-speed hold's largest output", "deg"}},
    {"response_vertical_speed_saturated",
     "response_vertical_speed_saturated",
     {"vertical-speed hold's output saturated", ""}},
    {"response_vertical_speed_settled",
     "response_vertical_speed_settled",
     {"vertical-speed hold's response settled", ""}},

    // The display windows: what each shows.
    {"Okno_wyswietlania[0]", "course_window", {"course as shown", "deg"}},
    {"Okno_wyswietlania[1]", "elevator_smoothed_window", {"smoothed elevator as shown", "deg"}},
    {"Okno_wyswietlania[2]", "course_setpoint_window", {"course setpoint as shown", "deg"}},
    {"Okno_wyswietlania[3]", "half_bank_window", {"half the bank as shown", "deg"}},
    {"Okno_wyswietlania[4]", "approach_letter", {"ILS approach mode letter", ""}},
    {"Okno_wyswietlania[5]", "vertical_speed_letter", {"vertical-speed mode letter", ""}},
    {"Okno_wyswietlania[6]", "bank_limit_window", {"bank limit as shown", "deg"}},
    {"Okno_wyswietlania[7]", "speed_source_letter", {"speed setpoint's source letter", ""}},
    {"Okno_wyswietlania[8]", "power_window", {"power the lever selects", "%"}},
    {"Okno_wyswietlania[9]", "speed_setpoint_window", {"speed setpoint as shown", "km/h"}},
    {"Okno_wyswietlania[10]", "speed_window", {"speed as shown", "km/h"}},
    {"Okno_wyswietlania[11]", "vertical_speed_window", {"vertical speed as shown", "m/s"}},
    {"Okno_wyswietlania[12]", "flaps_0_button", {"Flaps 0 button", ""}},
    {"Okno_wyswietlania[13]", "altitude_setpoint_window", {"altitude setpoint as shown", "m"}},
    {"Okno_wyswietlania[14]", "altitude_window", {"altitude as shown", "m"}},
    {"Okno_wyswietlania[15]", "autothrottle_letter", {"autothrottle mode letter", ""}},
    {"Okno_wyswietlania[16]", "course_source_letter", {"course setpoint's source letter", ""}},
    {"Okno_wyswietlania[17]", "heading_letter", {"heading mode letter", ""}},
    {"Okno_wyswietlania[18]", "altitude_source_letter", {"altitude setpoint's source letter", ""}},
    {"Okno_wyswietlania[19]", "altitude_letter", {"altitude mode letter", ""}},
    {"Okno_wyswietlania[20]", "flaps_40_button", {"Flaps 40 button", ""}},
    {"Okno_wyswietlania[21]", "left_engine_window", {"left engine power as shown", "%"}},
    {"Okno_wyswietlania[22]", "right_engine_window", {"right engine power as shown", "%"}},
    {"Okno_wyswietlania[23]", "elevator_window", {"elevator as shown", "deg"}},
    {"Okno_wyswietlania[24]",
     "vertical_speed_setpoint_window",
     {"vertical-speed limit or setpoint as shown", "m/s"}},
    {"Okno_wyswietlania[25]", "beam_window", {"ILS beam as shown", ""}},
    {"Okno_wyswietlania[27]", "gear_up_button", {"gear Up button", ""}},
    {"Okno_wyswietlania[28]", "gear_down_button", {"gear Down button", ""}},
    {"Okno_wyswietlania[29]", "extra_programme_2", {"Extra programme 2 caption", ""}},
    {"Okno_wyswietlania[30]", "extra_programme_2_letter", {"Extra programme 2 letter", ""}},
    {"Okno_wyswietlania[31]", "extra_programme_1_letter", {"Extra programme 1 letter", ""}},
    {"Okno_wyswietlania[32]", "extra_programme_1", {"Extra programme 1 caption", ""}},
    {"Okno_wyswietlania[33]", "left_outer_aileron_window", {"left outer aileron as shown", "deg"}},
    {"Okno_wyswietlania[34]", "left_inner_aileron_window", {"left inner aileron as shown", "deg"}},
    {"Okno_wyswietlania[35]",
     "right_inner_aileron_window",
     {"right inner aileron as shown", "deg"}},
    {"Okno_wyswietlania[36]",
     "right_outer_aileron_window",
     {"right outer aileron as shown", "deg"}},
    // The caption labels.
    {"Etykietka[0]", "vertical_speed_caption", {"vertical-speed column's caption", ""}},
    {"Etykietka[1]", "touchdown_verdict", {"touchdown verdict", ""}},
    {"Etykietka[2]", "measurement_caption", {"caption of the measurement row", ""}},
    {"Etykietka[3]", "setpoint_caption", {"caption of the setpoint row", ""}},
    {"Etykietka[4]", "output_caption", {"caption of the output row", ""}},
    {"Etykietka[5]", "roll_right_label", {"course column's caption, held to roll right", ""}},
    {"Etykietka[6]", "roll_left_label", {"\"master\", held to roll left", ""}},
    {"Etykietka[8]", "gear_caption", {"gear buttons' caption", ""}},
    {"Etykietka[9]", "bank_limit_caption", {"bank limiter's caption", ""}},
    {"Etykietka[10]", "speed_caption", {"speed column's caption", ""}},
    {"Etykietka[11]", "altitude_caption", {"altitude column's caption", ""}},
    {"Etykietka[12]", "response_caption", {"caption of the response row", ""}},
    {"Etykietka[13]", "percent_caption", {"engine power's caption", ""}},
    {"Etykietka[14]", "degrees_caption", {"elevator's caption", ""}},
    {"Etykietka[15]", "aileron_caption", {"ailerons' caption", ""}},
    {"Etykietka[16]", "stall_warning", {"stall warning", ""}},
    {"Etykietka[17]", "gear_indicator", {"gear indicator", ""}},
    {"Etykietka[18]", "trim_caption", {"trim caption", ""}},
    {"Etykietka[19]", "brake_caption", {"brake caption", ""}},
    {"Etykietka[21]", "fuel_caption", {"fuel gauge's caption", ""}},
    // The preset labels, one per scenario.
    {"gotowy_zestaw[0]", "preset_0", {"preset 0: 9 km, 350 km/h, 23 t fuel", ""}},
    {"gotowy_zestaw[1]", "preset_1", {"preset 1: 9 km, 350 km/h, 13 t fuel", ""}},
    {"gotowy_zestaw[2]", "preset_2", {"preset 2: 9 km, 350 km/h, 5 t fuel", ""}},
    {"gotowy_zestaw[3]", "preset_3", {"preset 3: 1 km, 350 km/h, 23 t fuel", ""}},
    {"gotowy_zestaw[4]", "preset_4", {"preset 4: 1 km, 350 km/h, 13 t fuel", ""}},
    {"gotowy_zestaw[5]", "preset_5", {"preset 5: 1 km, 350 km/h, 5 t fuel", ""}},
    {"gotowy_zestaw[6]", "preset_6", {"preset 6: 9 km, 800 km/h, 20 t fuel", ""}},
    {"gotowy_zestaw[7]", "preset_7", {"preset 7: 9 km, 800 km/h, 13 t fuel", ""}},
    {"gotowy_zestaw[8]", "preset_8", {"preset 8: 9 km, 800 km/h, 5 t fuel", ""}},
    {"gotowy_zestaw[9]", "preset_9", {"preset 9: 1 km, 800 km/h, 5 t fuel", ""}},
    // The single labels.
    {"Label1", "tick_interval_button", {"main tick's interval, a click toggles it", ""}},
    {"Label2", "joystick_left_right_window", {"joystick left-right as shown", ""}},
    {"Label3", "clear_maps_button", {"Clear maps button", ""}},
    {"Label4", "joystick_up_down_window", {"joystick up-down as shown", ""}},
    // The scroll bars: the setpoint each moves.
    {"VScroll1", "heading_bar", {"course setpoint", "deg"}},
    {"VScroll2", "bank_limit_bar", {"bank limit", "deg"}},
    {"VScroll3", "throttle_lever", {"throttle lever", "%"}},
    {"VScroll4", "speed_bar", {"speed setpoint", "km/h"}},
    {"VScroll5", "vertical_speed_bar", {"vertical-speed limit or setpoint", "m/s"}},
    {"VScroll6", "altitude_bar", {"altitude setpoint", "m"}},
    // The pictures.
    {"Picture1", "map", {"moving map", ""}},
    {"Picture2", "profile", {"vertical profile", ""}},
    {"Picture3", "attitude_indicator", {"attitude indicator", ""}},
    {"Picture4", "limiter_signs", {"vertical-speed limiter's signs", ""}},
    {"Picture5", "diagnostics", {"diagnostics tables", ""}},
    {"Picture6", "window_strip", {"windscreen and tower request", ""}},
    {"Picture7", "fuel_gauge", {"fuel gauge", ""}},
    // The timers.
    {"Timer2", "main_tick_timer", {"main tick", "ms"}},
    {"Timer3", "roll_right_timer", {"roll to the right while held", "ms"}},
    {"Timer4", "roll_left_timer", {"roll to the left while held", "ms"}},
    {"Timer5", "gear_timer", {"landing gear's travel", "ms"}},
    {"Timer6", "flap_timer", {"flaps' travel", "ms"}},
    {"Timer7", "autothrottle_timer", {"autothrottle step", "ms"}},
    {"Timer8", "joystick_timer", {"joystick poll", "ms"}},
};

}  // namespace

// Views the whole constant array in its own order, with a length the compiler counts from the
// initializer. The span points at static storage, so it and every element stay valid after return
// and for the whole run, and no entry can be changed through it. A row added to the array is seen
// at once by every lookup below, since each of them reads the same array.
std::span<const NameWords> name_table() { return kNames; }

// Finds the entry whose own spelling equals `own` exactly. The comparison is byte for byte and
// case sensitive with no trimming, so "WYSOKOSC" or "wysokosc " finds nothing, and an indexed
// control must carry its brackets, as in "Okno_wyswietlania[4]". The returned pointer aims into
// static storage and needs no freeing.
const NameWords* words_of_own(std::string_view own) {
  // Linear scan over every entry in table order, and the first match wins. If a spelling were ever
  // entered twice, only its earlier row could be found.
  for (const NameWords& n : kNames)
    if (n.own == own) return &n;
  // Null for any spelling the table lacks, so a caller that dereferences the result must test it
  // first.
  return nullptr;
}

// Same search as words_of_own but on the plain spelling, so "altitude" finds the row of
// `wysokosc`. For many rows the two spellings coincide, as for `time`, most score items and the
// gains, and either lookup finds those rows.
const NameWords* words_of_plain(std::string_view plain) {
  // First match in table order wins, and the comparison is exact and case sensitive, so "Altitude"
  // finds nothing.
  for (const NameWords& n : kNames)
    if (n.plain == plain) return &n;
  // Null when no plain spelling matches.
  return nullptr;
}

// Appends the unit to a number already written as text, without rounding or parsing it, so a
// script's "15" stays "15". Degrees and percent attach with no space ("15°", "40%"), an empty unit
// leaves the number bare, and any other unit follows after one space ("1200 m", "-3.6 m/s").
std::string with_unit(std::string_view number, std::string_view unit) {
  // Copies the view into an owned string first, so the result never refers to the caller's buffer.
  std::string text(number);
  // Only the exact spelling "deg" becomes the degree sign. Compound units such as "deg/kN" fall
  // through to the last case and read like "0.5 deg/kN".
  if (unit == "deg") return text + "°";
  // Only the bare "%" attaches without a space. "%/(km/h)" falls through and gets one.
  if (unit == "%") return text + "%";
  // Modes, texts and pure numbers carry an empty unit and come back as the number alone.
  if (unit.empty()) return text;
  // Every remaining unit, such as "m/s²", "map px" or "km/h", follows one space.
  return text + " " + std::string(unit);
}

// Writes `value` the way the panel's windows would. It picks a decimal count from the unit, rounds
// half away from zero at that count, removes a negative zero and appends the unit through
// with_unit. Only the text is rounded; the caller's value is untouched.
std::string amount_words(double value, std::string_view unit) {
  // Infinities and NaN are handled before any rounding, so such a value reads as a fixed word with
  // its unit, for example "-inf m" or "nan°".
  if (!std::isfinite(value))
    return with_unit(std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf", unit);
  // One decimal is the default, and it holds for degrees, m/s, kN, %, kg/m³ and any unit not
  // listed below.
  int decimals = 1;
  // Units the panel shows in whole numbers drop the decimals. The match is exact, so "m" gets none
  // while "m/s" keeps one. Example: 1199.6 in "m" rounds to 1200 and reads "1200 m".
  for (const std::string_view whole : {"m", "km/h", "kg", "N", "ms", "map px", "steps", "ticks"})
    if (unit == whole) decimals = 0;
  // A unitless value under 10 in magnitude, such as a gain or a mode, gets two decimals, so 0.456
  // reads "0.46" while 12.34 with no unit reads "12.3". Exactly 10 is not below 10 and keeps one
  // decimal.
  if (unit.empty() && std::abs(value) < 10) decimals = 2;
  // Scale is 1, 10 or 100 for zero, one or two decimals.
  const double scale = std::pow(10.0, decimals);
  // std::round rounds halves away from zero. With one decimal, -29.96 becomes round(-299.6) =
  // -300, then -30.0, which reads "-30.0°" in degrees; 2.25 becomes round(22.5) = 23, then 2.3.
  // Dividing back can leave a binary value near the decimal rather than on it, and the
  // fixed-precision formatting below absorbs that.
  double rounded = std::round(value * scale) / scale;
  // Rounding a small negative value yields negative zero, which compares equal to 0. Assigning 0
  // makes -0.04 in "m/s" read "0.0 m/s".
  if (rounded == 0) rounded = 0;  // never "-0.0"
  // The buffer fits the fixed form of any finite double. The largest has 309 integer digits, so
  // with a sign, a point and two decimals it needs 313 characters, well under 512.
  char text[512];
  // Fixed notation writes exactly `decimals` digits after the point, does not depend on the
  // locale, and never switches to exponent form, so 1200 with zero decimals reads "1200" and not
  // "1.2e+03".
  const auto end =
      std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, decimals);
  // end.ptr marks one past the last character written. The text carries no terminator, so its
  // length comes from that pointer. The buffer above is large enough that the conversion does not
  // run out of room.
  return with_unit(std::string_view(text, static_cast<std::size_t>(end.ptr - text)), unit);
}

// Tells in which unit a person reads the value held under own name `own`, and by what factor to
// multiply the held number. It matches own spellings only: the plain names "speed" or
// "horizontal_speed" fall to the default, so a caller holding a plain name must map it with
// words_of_plain first.
Reading reading_of(std::string_view own, std::string_view unit) {
  // For these three names the `unit` argument is ignored. A held `V` of 100 reads as 100 ×
  // kKmhPerMps km/h, which amount_words then rounds to whole km/h. `Vpionowa` is not listed and
  // stays in m/s.
  for (const std::string_view speed : {"V", "Vpozioma", "a"})
    if (own == speed) return {"km/h", kKmhPerMps};
  // The returned unit is the caller's own view, valid only while the string behind `unit` lives.
  // The speed case returns a literal that lives for the whole run.
  return {unit, 1};
}

// Returns only the `words` part of the entry, pointing into the static table, so its label and
// unit stay valid for the whole run.
const PlainLabel* state_label(std::string_view own) {
  // Looks up the own spelling only, so a plain spelling gives null here.
  const NameWords* n = words_of_own(own);
  // Null passes straight through for an unknown name.
  return n ? &n->words : nullptr;
}

}  // namespace fd
