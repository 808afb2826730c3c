#pragma once

#include "core/sim_state.h"

namespace fd {

// What the flap and gear steps drive besides the state: their motion timers and the
// indications that a move has come to rest.
class FlapGearMotion {
 public:
  virtual void run_flap_motion(bool running) = 0;
  virtual void run_gear_motion(bool running) = 0;
  virtual void show_flaps_at_rest(bool down) = 0;
  virtual void show_gear_at_rest(bool down) = 0;

 protected:
  ~FlapGearMotion() = default;
};

inline constexpr int kFlapsUp_deg = 0;
inline constexpr int kFlapsDown_deg = 40;

void fuel_burn_step(SimState& s);
// Flap request with a target of 0 or 40.
void request_flaps(SimState& s, FlapGearMotion& motion, int target);
void request_gear(SimState& s, FlapGearMotion& motion, bool down);
// The flap motion timer's event.
void flap_motion_step(SimState& s, FlapGearMotion& motion);
// The gear motion timer's event.
void gear_motion_step(SimState& s, FlapGearMotion& motion);

}  // namespace fd
