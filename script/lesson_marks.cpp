#include "script/lesson_marks.h"

#include <algorithm>
#include <utility>

namespace fd {

namespace {
bool same(const FlightHistory::Mark& a, const FlightHistory::Mark& b) {
  return a.time == b.time && a.events == b.events && a.changes == b.changes &&
         a.keyframe == b.keyframe;
}
}  // namespace

void LessonMarks::note(const FlightHistory::Mark& mark, LessonPosition position,
                       const std::deque<FlightHistory::Mark>& kept) {
  // The history drops its marks from the front (too old, or all of them at a restart), so what
  // it no longer has is found here at the front too.
  const auto in_history = [&](const Noted& n) {
    return std::any_of(kept.begin(), kept.end(),
                       [&](const FlightHistory::Mark& m) { return same(m, n.mark); });
  };
  while (!noted_.empty() && !in_history(noted_.front())) noted_.pop_front();
  noted_.push_back({mark, std::move(position)});
}

std::optional<LessonPosition> LessonMarks::back_to(const FlightHistory::Mark& mark) {
  while (!noted_.empty() && !same(noted_.back().mark, mark)) noted_.pop_back();
  if (noted_.empty()) return std::nullopt;
  return noted_.back().position;
}

long long LessonMarks::earliest_line(long long now) const {
  long long earliest = now;
  for (const Noted& n : noted_) earliest = std::min(earliest, n.position.line);
  return earliest;
}

void LessonMarks::forget_before(long long line) {
  std::erase_if(noted_, [line](const Noted& n) { return n.position.line < line; });
}

}  // namespace fd
