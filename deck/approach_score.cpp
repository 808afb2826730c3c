/*
 * Scores an ILS approach as a state machine stepped after each tick: none, approach, then landed
 * or lost, where a capture in the air starts a fresh score from either end state. While the
 * approach lasts, sample adds each tick's localizer and glide-path distances to sums of squares
 * and maxima, from which the RMS values come. The embedded ApproachGrading sees every tick and is
 * moved out and back across each fresh score. kItems lets scripts read every value by name, empty
 * while it means nothing yet.
 */
#include "deck/approach_score.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "approach/ils.h"
#include "approach/stall_touchdown.h"
#include "core/units.h"

namespace fd {

void ApproachScore::reset() {
  // Reset first so the grading drops its results but keeps its limits; moving it out then spares
  // it from the fresh ApproachScore's assignment.
  grading_.reset();
  ApproachGrading graded = std::move(grading_);
  *this = ApproachScore();
  grading_ = std::move(graded);
}

void ApproachScore::after_tick(const SimState& s) {
  // Called before the phase check, so the grading also sees the ticks before a capture and after a
  // landing or loss.
  grading_.after_tick(s);
  const bool engaged = s.stan_auto_reg_ILS_wysokosci == Mode::Auto;
  if (phase_ != Phase::approach) {
    // From none, landed or lost, only a tick that ends engaged and in the air begins an approach;
    // an engaged tick on the ground stays in the old phase.
    if (!engaged || s.wysokosc <= 0) return;
    // A new approach's score; the grading follows the whole flight.
    ApproachGrading graded = std::move(grading_);
    *this = ApproachScore();
    grading_ = std::move(graded);
    phase_ = Phase::approach;
  }
  // Over the threshold the beam ends a few metres up, as the autothrottle lets go: the approach
  // goes on to the ground. Dropped higher up, it was lost.
  if (!engaged && s.wysokosc >= kIlsLetGoAltitude_m) {
    // A lost score keeps its samples, so the while_scored items still read the values up to the
    // loss.
    phase_ = Phase::lost;
    return;
  }
  // The touchdown tick is sampled too, so its distances enter the sums and maxima.
  sample(s);
  if (s.wysokosc <= 0) {
    phase_ = Phase::landed;
    touchdown_vs_ = s.touchdown_vs;
    touchdown_distance_m_ = (kBeamOriginX_px - map_x(s)) * kMetresPerMapPixel;
    verdict_ = touchdown_verdict(s.touchdown_vs);
  }
}

void ApproachScore::sample(const SimState& s) {
  localizer_m_ = (map_y(s) - kCentreLineY_px) * kMetresPerMapPixel;
  glide_path_m_ = s.wysokosc - glide_slope_altitude(map_x(s));
  ++ticks_;
  localizer_sum_sq_ += localizer_m_ * localizer_m_;
  glide_path_sum_sq_ += glide_path_m_ * glide_path_m_;
  localizer_max_m_ = std::max(localizer_max_m_, std::fabs(localizer_m_));
  glide_path_max_m_ = std::max(glide_path_max_m_, std::fabs(glide_path_m_));
}

double ApproachScore::localizer_rms_m() const {
  // Example: 3 m and 4 m off over two ticks give sqrt((9 + 16) / 2), about 3.54 m; with no tick
  // sampled, 0 instead of a division by zero.
  return ticks_ == 0 ? 0 : std::sqrt(localizer_sum_sq_ / static_cast<double>(ticks_));
}

double ApproachScore::glide_path_rms_m() const {
  return ticks_ == 0 ? 0 : std::sqrt(glide_path_sum_sq_ / static_cast<double>(ticks_));
}

namespace {

template <double (ApproachScore::*Get)() const>
Value while_scored(const ApproachScore& a) {
  // Empty before any capture; a landed or lost score still reads, since captured holds in both.
  if (!a.captured()) return std::monostate{};
  return (a.*Get)();
}

template <double (ApproachScore::*Get)() const>
Value at_touchdown(const ApproachScore& a) {
  // A capture after a landing returns the phase to approach, so touchdown items are empty again
  // until the next landing.
  if (!a.landed()) return std::monostate{};
  return (a.*Get)();
}

Value verdict(const ApproachScore& a) {
  if (!a.landed()) return std::monostate{};
  return std::string(a.verdict());
}

constexpr ValueKind kNumber = ValueKind::number;

// The stabilized-approach grading: the gate's items once the gate is passed, the touchdown's
// once on the ground.
template <auto Member>
Value at_gate(const ApproachScore& a) {
  const auto& gate = a.grading().gate();
  if (!gate) return std::monostate{};
  // The Value holds a number or a flag as the member is a double or a bool.
  return Value((*gate).*Member);
}

Value stabilized(const ApproachScore& a) {
  const auto& gate = a.grading().gate();
  if (!gate) return std::monostate{};
  return gate->stabilized();
}

template <auto Member>
Value on_the_ground(const ApproachScore& a) {
  const auto& touchdown = a.grading().touchdown();
  if (!touchdown) return std::monostate{};
  return Value((*touchdown).*Member);
}

Value grade(const ApproachScore& a) {
  if (!a.grading().graded()) return std::monostate{};
  return std::string(a.grading().grade());
}

using Gate = ApproachGrading::Gate;
using Touchdown = ApproachGrading::Touchdown;
constexpr ValueKind kFlag = ValueKind::flag;

// The trailing true marks the grading's items; the rest belong to the beam's score.
constexpr std::array kItems{
    ScoreItem{"score_localizer", kNumber, &while_scored<&ApproachScore::localizer_m>},
    ScoreItem{"score_glide_path", kNumber, &while_scored<&ApproachScore::glide_path_m>},
    ScoreItem{"score_localizer_rms", kNumber, &while_scored<&ApproachScore::localizer_rms_m>},
    ScoreItem{"score_localizer_max", kNumber, &while_scored<&ApproachScore::localizer_max_m>},
    ScoreItem{"score_glide_path_rms", kNumber, &while_scored<&ApproachScore::glide_path_rms_m>},
    ScoreItem{"score_glide_path_max", kNumber, &while_scored<&ApproachScore::glide_path_max_m>},
    ScoreItem{"score_touchdown_vs", kNumber, &at_touchdown<&ApproachScore::touchdown_vs>},
    ScoreItem{"score_touchdown_distance", kNumber,
              &at_touchdown<&ApproachScore::touchdown_distance_m>},
    ScoreItem{"score_verdict", ValueKind::text, &verdict},
    ScoreItem{"score_gate_localizer", kNumber, &at_gate<&Gate::localizer_dots>, true},
    ScoreItem{"score_gate_glide_path", kNumber, &at_gate<&Gate::glide_path_dots>, true},
    ScoreItem{"score_gate_speed", kNumber, &at_gate<&Gate::speed_kmh>, true},
    ScoreItem{"score_gate_sink", kNumber, &at_gate<&Gate::sink_ms>, true},
    ScoreItem{"score_on_localizer", kFlag, &at_gate<&Gate::on_localizer>, true},
    ScoreItem{"score_on_glide_path", kFlag, &at_gate<&Gate::on_glide_path>, true},
    ScoreItem{"score_speed_in_band", kFlag, &at_gate<&Gate::speed_in_band>, true},
    ScoreItem{"score_gear_down", kFlag, &at_gate<&Gate::gear_down>, true},
    ScoreItem{"score_landing_flaps", kFlag, &at_gate<&Gate::landing_flaps>, true},
    ScoreItem{"score_sink_in_limit", kFlag, &at_gate<&Gate::sink_rate>, true},
    ScoreItem{"score_stabilized", kFlag, &stabilized, true},
    ScoreItem{"score_on_runway", kFlag, &on_the_ground<&Touchdown::on_runway>, true},
    ScoreItem{"score_in_touchdown_zone", kFlag, &on_the_ground<&Touchdown::in_zone>, true},
    ScoreItem{"score_below_firm_sink", kFlag, &on_the_ground<&Touchdown::below_firm_sink>, true},
    ScoreItem{"score_wings_level", kFlag, &on_the_ground<&Touchdown::wings_level>, true},
    ScoreItem{"score_landed_gear_down", kFlag, &on_the_ground<&Touchdown::gear_down>, true},
    ScoreItem{"score_grade", ValueKind::text, &grade, true},
};

}  // namespace

std::span<const ScoreItem> score_items() { return kItems; }

const ScoreItem* find_score_item(std::string_view name) {
  for (const ScoreItem& item : kItems)
    if (item.name == name) return &item;
  return nullptr;
}

}  // namespace fd
