#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck/input_observer.h"
#include "deck/sim.h"
#include "script/batch_options.h"
#include "script/command_table.h"
#include "script/condition.h"
#include "script/condition_in_force.h"
#include "script/condition_watch.h"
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

  // A restart or an opened flight clears the `when` and `whenever` lines.
  void operator_input(const Sim& sim, const OperatorInput& input, std::int64_t at_ms) override;

 private:
  struct Conditional;
  struct Waiting;

  void run_until(Lexer& lexer, long long number);
  void expect(Lexer& lexer, long long number);
  void when(Lexer& lexer, long long number, bool every_time);
  void say(Lexer& lexer);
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
};

}  // namespace fd
