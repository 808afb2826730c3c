#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "deck/sim.h"
#include "flights/flight_history.h"
#include "script/condition_in_force.h"
#include "script/lesson_report.h"

namespace fd {

// Where a lesson stood at one mark of the flight's history: a rewind to the mark puts the lesson
// back there with the flight, so that its own inputs and `when` lines happen again as the clock
// passes them and a deadline gives the student the time again.
struct LessonPosition {
  long long line = 1;  // the line carried out next, counted from 1
  // That line was running the clock (`run`, `run until`) to this instant of the flight: it goes
  // on to it, not from the start.
  std::optional<std::int64_t> clock_end;
  std::vector<ConditionInForce> in_force;  // the `when` and `whenever` lines, as they were
  LessonReport::Tally report;
  Sim::CheckCounts checks;
};

// The lesson's position at every mark the flight's history keeps, dropped with the marks.
class LessonMarks {
 public:
  // What the positions may hold together: a lesson keeps a few kB a mark, but a thousand long
  // `when` lines in force would make each mark megabytes. Past it the oldest positions go, and
  // a rewind that far back moves the flight without the lesson.
  static constexpr std::size_t kMaxBytes = 32 << 20;

  // Notes `position` at `mark`, just taken; `kept` is the history's marks, so that what it has
  // dropped (too old, or before a restart) goes here too.
  void note(const FlightHistory::Mark& mark, LessonPosition position,
            const std::deque<FlightHistory::Mark>& kept);
  // The position at `mark`, the one a rewind went to, dropping those after it; none when the
  // lesson had not begun then (or its lines were let go).
  std::optional<LessonPosition> back_to(const FlightHistory::Mark& mark);
  // The earliest line a rewind may go back to; `now` when none is noted.
  long long earliest_line(long long now) const;
  // Lines before `line` are no longer kept: a mark that needs them is forgotten.
  void forget_before(long long line);
  std::size_t size() const { return noted_.size(); }

 private:
  struct Noted {
    FlightHistory::Mark mark;
    LessonPosition position;
    std::size_t bytes = 0;
  };
  void pop_front();
  std::deque<Noted> noted_;
  std::size_t bytes_ = 0;
};

}  // namespace fd
