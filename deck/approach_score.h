#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/sim_state.h"
#include "deck/approach_grading.h"
#include "deck/values.h"

namespace fd {

// How well an ILS approach was flown, judged beside the main tick from the state it leaves: it
// only reads the state, so it never changes the flight. From the first tick that ends with the
// approach engaged (the beam captured, since the beam check drops the approach outside it) to
// the first that ends on the ground, every tick's distance from the localizer centre line and
// from the glide path, in metres; then the vertical speed, the distance past the threshold and
// the verdict of the touchdown. An approach that drops out above the autothrottle's let-go
// height is lost: its score stops there, with no touchdown. A capture after a touchdown or a
// loss starts a new score; a restart or an opened flight starts with none.
class ApproachScore {
 public:
  // After every main tick.
  void after_tick(const SimState& s);
  // Another flight: nothing scored or graded; the lesson's grading limits stay.
  void reset();

  // The approach graded against the stabilized-approach criteria, from the whole flight, not
  // only from the capture.
  const ApproachGrading& grading() const { return grading_; }
  StabilizedLimits& limits() { return grading_.limits(); }

  bool captured() const { return phase_ != Phase::none; }
  bool landed() const { return phase_ == Phase::landed; }
  bool lost() const { return phase_ == Phase::lost; }

  // The last tick's distances: from the centre line, positive toward growing map y; from the
  // glide path, positive above it.
  double localizer_m() const { return localizer_m_; }
  double glide_path_m() const { return glide_path_m_; }
  double localizer_rms_m() const;
  double glide_path_rms_m() const;
  double localizer_max_m() const { return localizer_max_m_; }
  double glide_path_max_m() const { return glide_path_max_m_; }
  std::int64_t ticks() const { return ticks_; }

  // At touchdown: the vertical speed last flown (m/s, negative descending), how far past the
  // threshold (m, negative short of it) and the verdict the panel shows.
  double touchdown_vs() const { return touchdown_vs_; }
  double touchdown_distance_m() const { return touchdown_distance_m_; }
  std::string_view verdict() const { return verdict_; }

 private:
  enum class Phase { none, approach, landed, lost };
  void sample(const SimState& s);

  Phase phase_ = Phase::none;
  std::int64_t ticks_ = 0;
  double localizer_m_ = 0;
  double glide_path_m_ = 0;
  double localizer_sum_sq_ = 0;
  double glide_path_sum_sq_ = 0;
  double localizer_max_m_ = 0;
  double glide_path_max_m_ = 0;
  double touchdown_vs_ = 0;
  double touchdown_distance_m_ = 0;
  std::string_view verdict_;
  ApproachGrading grading_;
};

// One item of the score as scripts read it (`score_glide_path_rms`); its words for tables and
// pictures are in the table of names (core/name_table.h).
struct ScoreItem {
  std::string_view name;
  ValueKind kind;
  // Empty before the beam is captured, or for a touchdown item before the touchdown.
  Value (*read)(const ApproachScore&);
  // An item of the stabilized-approach grading rather than of the beam's score.
  bool grading = false;
};

// Every item, in the order `score` prints them.
std::span<const ScoreItem> score_items();
const ScoreItem* find_score_item(std::string_view name);

}  // namespace fd
