/*
 * Answers, for any tuning slot, which gain the law would use on its own and which gain is in
 * force. law_gain takes the loop and parameter of the slot and returns the matching constant,
 * except the autothrottle's Kp, which it schedules on the current speed. gain_in_force returns the
 * student's value where one is set.
 */
#include "autopilot/law_gains.h"

#include "autopilot/autothrottle.h"
#include "autopilot/heading.h"
#include "autopilot/speed_law.h"
#include "autopilot/trim.h"
#include "autopilot/trim_law.h"
#include "autopilot/vertical.h"

namespace fd {

double law_gain(const SimState& s, std::size_t slot) {
  const GainSlot& g = gain_slots()[slot];
  using P = GainParam;
  switch (g.loop) {
    case TunedLoop::heading:
      // In the heading loop, any parameter other than kp reads as Ti.
      return g.param == P::kp ? kHeadingStartKp : kHeadingStartTi_ticks;
    case TunedLoop::speed:
      if (g.param == P::kp) return autothrottle_law_kp(s.V);
      if (g.param == P::ti) return kAutothrottleTi_steps;
      // Slots of the speed loop past kp and ti are the command limits, and any parameter other
      // than min reads as max; the trim loop below works the same way.
      return g.param == P::min ? speed_law_detail::kCommandMin_pct
                               : speed_law_detail::kCommandMax_pct;
    case TunedLoop::trim:
      if (g.param == P::kp) return kTrimKp_deg_per_kN;
      if (g.param == P::ti) return kTrimTi_ticks;
      return g.param == P::min ? trim_law_detail::kMinAngle_deg : trim_law_detail::kMaxAngle_deg;
    case TunedLoop::altitude:
      return g.param == P::kp ? kAltitudeKp : kAltitudeTi_ticks;
    case TunedLoop::vertical_speed:
      return g.param == P::kp ? kVerticalSpeedKp : kVerticalSpeedTi_ticks;
  }
  // Reached only for a loop value outside the enumerators.
  return 0;
}

double gain_in_force(const SimState& s, std::size_t slot) {
  const GainSlot& g = gain_slots()[slot];
  // The heading loop is read from state because apply_heading_overrides writes the student's gains
  // there and the law flies on them.
  if (g.loop == TunedLoop::heading)
    return g.param == GainParam::kp ? s.Kp_regulatora_kursu : s.Ti_regulatora_kursu;
  // value_or takes its argument eagerly, so law_gain is evaluated even when an override is set.
  return s.tuning.value[slot].value_or(law_gain(s, slot));
}

}  // namespace fd
