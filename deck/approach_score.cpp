#include "deck/approach_score.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "approach/ils.h"
#include "approach/stall_touchdown.h"
#include "core/units.h"

namespace fd {

void ApproachScore::after_tick(const SimState& s) {
  const bool engaged = s.stan_auto_reg_ILS_wysokosci == Mode::Auto;
  if (phase_ != Phase::approach) {
    if (!engaged || s.wysokosc <= 0) return;
    reset();
    phase_ = Phase::approach;
  }
  // Over the threshold the beam ends a few metres up, as the autothrottle lets go: the approach
  // goes on to the ground. Dropped higher up, it was lost.
  if (!engaged && s.wysokosc >= kIlsLetGoAltitude_m) {
    phase_ = Phase::lost;
    return;
  }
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
  return ticks_ == 0 ? 0 : std::sqrt(localizer_sum_sq_ / static_cast<double>(ticks_));
}

double ApproachScore::glide_path_rms_m() const {
  return ticks_ == 0 ? 0 : std::sqrt(glide_path_sum_sq_ / static_cast<double>(ticks_));
}

namespace {

template <double (ApproachScore::*Get)() const>
Value while_scored(const ApproachScore& a) {
  if (!a.captured()) return std::monostate{};
  return (a.*Get)();
}

template <double (ApproachScore::*Get)() const>
Value at_touchdown(const ApproachScore& a) {
  if (!a.landed()) return std::monostate{};
  return (a.*Get)();
}

Value verdict(const ApproachScore& a) {
  if (!a.landed()) return std::monostate{};
  return std::string(a.verdict());
}

constexpr ValueKind kNumber = ValueKind::number;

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
};

}  // namespace

std::span<const ScoreItem> score_items() { return kItems; }

const ScoreItem* find_score_item(std::string_view name) {
  for (const ScoreItem& item : kItems)
    if (item.name == name) return &item;
  return nullptr;
}

}  // namespace fd
