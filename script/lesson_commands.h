#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "deck/input_observer.h"
#include "deck/sim.h"
#include "script/batch_options.h"
#include "script/command_table.h"
#include "script/condition.h"
#include "script/condition_in_force.h"
#include "script/condition_watch.h"
#include "script/lesson_marks.h"
#include "script/lesson_report.h"
#include "script/lexer.h"
#include "script/time_keeper.h"

namespace fd {

// The lesson lines of the script language: `run until COND [within MS]`, `expect COND`,
// `when COND do COMMAND`, `whenever COND do COMMAND`, `say "TEXT"` and `score`. Conditions are
// checked at each event boundary of the virtual clock, after the event and never inside it; a
// failed check is graded into the report and the script goes on. It also runs the clock for
// `run`, so that a scripted student's inputs come on the way.
class LessonCommands final : public InputObserver {
 public:
  // How many `when` and `whenever` lines may be in force at once: far more than a lesson
  // writes, few enough that a flight that changes what they all read stays quick.
  static constexpr std::size_t kMaxConditionals = 1000;
  // A `whenever` line that saves writes its file at most once in this much virtual time; a save
  // that comes sooner is a failed check of its line.
  static constexpr std::int64_t kMinSaveSpacing_ms = 10'000;

  // Carries out a command of a `when` or `whenever` line, as the script would (its line number).
  using RunCommand = std::function<void(std::string_view command, long long line)>;

  LessonCommands(Sim& sim, std::ostream& out, const BatchOptions& options, RunCommand run);
  ~LessonCommands();
  LessonCommands(const LessonCommands&) = delete;
  LessonCommands& operator=(const LessonCommands&) = delete;

  // Carries out a lesson line (`command.lesson`) whose command has been read from `lexer`;
  // throws ScriptError when it cannot be read.
  void run_line(const CommandSpec& command, Lexer& lexer, long long number);

  // Runs the clock `ms` forward, as `run` does on `line`, with the student's inputs on the way.
  void run_for(std::int64_t ms, long long line);

  // A `run until` whose condition does not hold already hands its time to `keeper` (see
  // ScriptCommands); given once, a second throws std::logic_error.
  void hand_time_to(TimeKeeper& keeper);
  void end_run_until();

  // The `when` and `whenever` lines in force end (the end of a script).
  void clear_conditions();

  // The lines in force, in the order written.
  std::vector<ConditionInForce> in_force() const;
  // The line read last (by `when`) takes what the original saw.
  void seen_as(const ConditionInForce& original);

  const LessonReport& report() const { return report_; }
  // The scripted student's inputs that the lesson's clock never reached, one message each
  // ("poor.fds:7: ..."): an input after the lesson's end is told, never dropped unseen.
  std::vector<std::string> unplayed_inputs() const;
  // True while the command of a `when` or `whenever` line runs: its inputs are the script's.
  bool acting() const { return acting_; }

  // A restart or an opened flight clears the `when` and `whenever` lines; a rewind by the
  // student moves the lesson back with the flight, once asked to (follow_rewinds).
  void operator_input(const Sim& sim, const OperatorInput& input, std::int64_t at_ms) override;

  // From now on a rewind by the student (not one of the script's own lines) puts the lesson
  // back where it stood at the mark the flight went back to. The batch tool with a scripted
  // student and the window playing a lesson ask for it.
  void follow_rewinds() { follow_rewinds_ = true; }
  // A line of the script itself begins (not a `when`'s command, nor the student's input).
  void line_begun(long long number);
  // The line begun last runs the clock to `end_ms` (a `run`).
  void clock_runs_to(std::int64_t end_ms) { clock_end_ = end_ms; }
  // Where the lesson went back to at the student's latest rewind, if it went back: the line to
  // carry out next; once taken, the next `run` or `run until` goes on to the instant it had.
  struct MovedBack {
    long long line = 1;
    std::optional<std::int64_t> clock_end;
  };
  std::optional<MovedBack> take_moved_back() { return std::exchange(moved_back_, std::nullopt); }
  // The end the next clock line runs to, set by a rewind into the middle of it.
  std::optional<std::int64_t> take_resumed_end() {
    return std::exchange(resumed_end_, std::nullopt);
  }
  // The earliest line a rewind may still go back to (`now` when none); lines before `line` are
  // no longer kept by whoever reads the script.
  long long earliest_line(long long now) const { return marks_.earliest_line(now); }
  void forget_before(long long line) { marks_.forget_before(line); }

 private:
  struct Conditional;
  struct Waiting;

  void run_until(Lexer& lexer, long long number);
  void expect(Lexer& lexer, long long number);
  void when(Lexer& lexer, long long number, bool every_time);
  void say(Lexer& lexer);
  void show(Lexer& lexer);
  void score(Lexer& lexer);
  void limit(Lexer& lexer);
  void if_do(Lexer& lexer, long long number);

  // After each event the clock runs.
  void event_boundary();
  void watch();
  void unwatch_if_idle();
  // Runs the clock to `target` or until the waiting condition holds, with the student's inputs;
  // `line` is the lesson's line that runs it.
  void advance_to(std::int64_t target, long long line);
  void grade_waiting();
  void grade(CheckResult check);
  // The command of the `when` or `whenever` line `id` that came true; a failure is graded.
  void act(ConditionWatch::Id id, const Conditional& c);

  // Where the lesson stands now, noted at each mark of the flight's history.
  void note_mark(const FlightHistory::Mark& mark);
  void move_back();

  Sim& sim_;
  std::ostream& out_;
  const BatchOptions& options_;
  RunCommand run_command_;
  // The `when` and `whenever` lines in force, by the order they were read in.
  std::map<ConditionWatch::Id, Conditional> conditionals_;
  ConditionWatch::Id next_id_ = 1;
  // The waiting `run until` is checked after every `when` and `whenever`.
  static constexpr ConditionWatch::Id kWaitingId = ~ConditionWatch::Id{0};
  ConditionWatch watched_;
  std::unique_ptr<Waiting> waiting_;  // the `run until` in progress
  int watcher_ = 0;
  bool acting_ = false;
  LessonReport report_;
  TimeKeeper* keeper_ = nullptr;  // none: `run until` runs the clock itself
  // The student's time: the virtual ms the lesson's clock has run, and the next input.
  std::int64_t student_ms_ = 0;
  std::size_t next_input_ = 0;
  // Moving back with the flight: the line begun last, the end of the clock it runs, the
  // lesson's position at each mark, and where the latest rewind put it.
  bool follow_rewinds_ = false;
  long long line_ = 0;
  std::optional<std::int64_t> clock_end_;
  LessonMarks marks_;
  FlightHistory* heard_ = nullptr;
  Subscription marks_heard_;
  std::optional<MovedBack> moved_back_;
  std::optional<std::int64_t> resumed_end_;
  long long resumed_line_ = 0;
};

// Thrown out of the clock's run when the student's rewind moved the lesson back: whoever reads
// the script goes on from the line the lesson went back to (LessonCommands::take_moved_back).
struct LessonMovedBack {};

}  // namespace fd
