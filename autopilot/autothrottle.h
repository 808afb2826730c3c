#pragma once

#include <array>

#include "core/sim_state.h"

namespace fd {

// The autothrottle timer's event: the speed law moves the throttle lever; by hand the engines
// follow the lever.
void autothrottle_step(SimState& s);

// Every number autothrottle_step writes (a test holds it to that), all of the wide range: after
// the step the clock keeps only these within their ranges, the rest being as the last main tick
// left them.
inline constexpr std::array kAutothrottleNumbers = {&SimState::Ti_regulatora_predkosci,
                                                    &SimState::Kp_regulatora_predkosci,
                                                    &SimState::wy_I_regulatora_predkosci,
                                                    &SimState::uchyb_stary_reg_predkosci,
                                                    &SimState::dodatek_dk,
                                                    &SimState::Wy_reg_predkosci,
                                                    &SimState::moc_do_wyswietlania,
                                                    &SimState::moc_silnik_lewy_wzgledna,
                                                    &SimState::moc_silnik_prawy_wzgledna};

// The gains the autothrottle's law writes, before the student's (core/gain_overrides.h): the
// proportional gain is scheduled on the speed, higher below 300 m/s (1080 km/h).
double autothrottle_law_kp(double speed_mps);
inline constexpr double kAutothrottleTi_steps = 15;

}  // namespace fd
