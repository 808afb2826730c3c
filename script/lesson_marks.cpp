/*
 * Keeps a lesson position beside each flight-history mark, oldest first, with a running byte
 * estimate in bytes_ that every removal must subtract. note trims what the history has dropped,
 * appends the new position, then evicts the oldest entries past kMaxBytes, but never the newest.
 * back_to discards the entries after a rewound-to mark. forget_before drops positions earlier than
 * a given line.
 */
#include "script/lesson_marks.h"

#include <algorithm>
#include <utility>

namespace fd {

namespace {
// Marks match only when time, events, changes and keyframe all agree.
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
  while (!noted_.empty() && !in_history(noted_.front())) pop_front();
  // For example, two conditions with texts of 40 and 60 bytes add 2 × sizeof(ConditionInForce) +
  // 100 to sizeof(Noted).
  std::size_t bytes =
      sizeof(Noted) + position.report.not_kept.size() * sizeof(LessonReport::NotKept);
  for (const ConditionInForce& c : position.in_force) bytes += sizeof(c) + c.text.size();
  noted_.push_back({mark, std::move(position), bytes});
  bytes_ += bytes;
  while (bytes_ > kMaxBytes && noted_.size() > 1) pop_front();
}

void LessonMarks::pop_front() {
  bytes_ -= noted_.front().bytes;
  noted_.pop_front();
}

std::optional<LessonPosition> LessonMarks::back_to(const FlightHistory::Mark& mark) {
  // A mark that matches nothing empties the whole deque and yields none.
  while (!noted_.empty() && !same(noted_.back().mark, mark)) {
    bytes_ -= noted_.back().bytes;
    noted_.pop_back();
  }
  if (noted_.empty()) return std::nullopt;
  return noted_.back().position;
}

long long LessonMarks::earliest_line(long long now) const {
  long long earliest = now;
  for (const Noted& n : noted_) earliest = std::min(earliest, n.position.line);
  return earliest;
}

void LessonMarks::forget_before(long long line) {
  while (!noted_.empty() && noted_.front().position.line < line) pop_front();
  std::erase_if(noted_, [&](const Noted& n) {
    if (n.position.line >= line) return false;
    bytes_ -= n.bytes;
    return true;
  });
}

}  // namespace fd
