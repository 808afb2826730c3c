#include "script/lesson_commands.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "core/name_table.h"
#include "core/text_codec.h"
#include "deck/approach_score.h"
#include "deck/script_error.h"
#include "deck/values.h"
#include "names/names.h"
#include "script/arguments.h"
#include "script/mistakes.h"
#include "script/student_script.h"

namespace fd {

namespace {

// A condition in words stays one readable line whatever its length.
constexpr std::size_t kWordsBytes = 400;
std::string condition_words(const Condition& c) { return excerpt(c.words(), kWordsBytes); }

bool may_follow_do(const CommandSpec& c) { return c.after_do; }

// The command of a `when` or `whenever` line, checked as far as it can be before it runs: its
// name, and its arguments up to the first whose check needs the flight as it will be then (a
// number within a bar's range, a control, a file). Names and texts are checked now.
const CommandSpec& check_ahead(std::string_view command, const BatchOptions& options,
                               Panel& panel) {
  Lexer lexer(command);
  const std::optional<Token> head = lexer.next();
  if (!head) throw mistake::missing_after("command", "do");
  const Token& first = *head;
  const CommandSpec* entry = read_command(lexer, first);
  std::vector<Token> words = lexer.words();
  if (first.quoted()) throw mistake::written_without_quotes("command");
  if (entry == nullptr || !entry->after_do)
    throw mistake::refused_command("do", command_list(&may_follow_do), first);
  if (entry->writes_files && !options.allow_files) throw mistake::writes_files(entry->word());
  using Kind = Argument::Kind;
  Arguments args(entry->arguments, std::move(words));
  for (;;) {
    const Argument* a = args.expected();
    if (a == nullptr) {
      args.done();
      return *entry;
    }
    if (a->kind != Kind::name && a->kind != Kind::state_name && a->kind != Kind::text)
      return *entry;
    if (!args.more() && args.may_end()) return *entry;
    const Token& word = args.next();
    if (a->kind == Kind::text) continue;
    const NamedValue name = find_name(word.text, panel);
    if (a->kind == Kind::state_name && name.field == nullptr)
      throw mistake::not_settable(name.name);
  }
}

}  // namespace

struct LessonCommands::Conditional {
  Condition condition;
  std::string command;
  long long line = 0;
  bool every_time = false;
  bool held = false;  // at the last event boundary, or when the line was read
  bool saves = false;
  std::optional<std::int64_t> saved_at_ms = {};  // the last save this line made

  // For messages: the condition and the command as excerpts.
  std::string written() const {
    return std::string(every_time ? "whenever " : "when ") + excerpt(condition.text()) + " do " +
           excerpt(command);
  }
};

struct LessonCommands::Waiting {
  Condition condition;
  long long line = 0;
  std::optional<std::int64_t> within;
  std::int64_t deadline = 0;
  bool met = false;
  bool handed = false;  // to a window's clock
};

LessonCommands::LessonCommands(Sim& sim, std::ostream& out, const BatchOptions& options,
                               RunCommand run)
    : sim_(sim), out_(out), options_(options), run_command_(std::move(run)) {
  sim_.add_observer(this);
  // A new script counts its own checks and grades by its own limits, whatever ran before it in
  // the same window.
  sim_.checks = {};
  sim_.score.limits() = {};
}

LessonCommands::~LessonCommands() {
  if (watcher_ != 0) sim_.p.timers.remove_watcher(watcher_);
  sim_.remove_observer(this);
}

void LessonCommands::run_line(const CommandSpec& command, Lexer& lexer, long long number) {
  switch (command.id) {
    case Command::run_until:
      return run_until(lexer, number);
    case Command::expect:
      return expect(lexer, number);
    case Command::when:
      return when(lexer, number, false);
    case Command::whenever:
      return when(lexer, number, true);
    case Command::say:
      return say(lexer);
    case Command::show:
      return show(lexer);
    case Command::score:
      return score(lexer);
    case Command::limit:
      return limit(lexer);
    case Command::if_do:
      return if_do(lexer, number);
    default:
      throw std::logic_error("not a lesson line");
  }
}

void LessonCommands::run_until(Lexer& lexer, long long number) {
  // The bound follows its word, `within`, which ends the condition.
  const Argument& bound = command_spec(Command::run_until).arguments[1];
  Condition condition = Condition::read(lexer, std::array{bound.after}, sim_.p);
  std::optional<std::int64_t> within;
  if (!condition.stop_word().empty()) {
    Arguments args({&bound, 1}, lexer.words());
    if (!args.more()) throw mistake::missing_after(bound.what, bound.after);
    within = parse_whole(args.next().text, 0, options_.max_run_ms, "within time in ms");
    args.done();
  }
  const std::int64_t now = sim_.p.timers.now();
  const std::int64_t span = within.value_or(options_.max_run_ms);
  if (now > std::numeric_limits<std::int64_t>::max() - span)
    throw ScriptError("the clock would overflow");
  // The deadline is the flight's: a rewind into this line gives the student the time again.
  const std::int64_t deadline = take_resumed_end().value_or(now + span);

  waiting_ = std::make_unique<Waiting>(Waiting{std::move(condition), number, within, deadline});
  if (waiting_->condition.holds(sim_)) {
    waiting_->met = true;
    return grade_waiting();
  }
  watched_.add(kWaitingId, waiting_->condition.names());
  watch();
  if (keeper_) {
    waiting_->handed = true;
    return keeper_->run_until(waiting_->deadline);
  }
  advance_to(waiting_->deadline, number);
  grade_waiting();
}

void LessonCommands::expect(Lexer& lexer, long long number) {
  const Condition condition = Condition::read(lexer, {}, sim_.p);
  CheckResult check{CheckResult::Kind::expect, number, excerpt(condition.text())};
  check.passed = condition.holds(sim_);
  check.at_ms = sim_.p.timers.now();
  if (!check.passed)
    check.message = "expected " + condition_words(condition) + "; " + condition.plain_values(sim_);
  grade(std::move(check));
}

void LessonCommands::when(Lexer& lexer, long long number, bool every_time) {
  // The command follows its word, `do`, which ends the condition.
  const Argument& action = command_spec(Command::when).arguments[1];
  Condition condition = Condition::read(lexer, std::array{action.after}, sim_.p);
  if (condition.stop_word().empty())
    throw mistake::missing_after(std::string(action.after) + " " + std::string(action.placeholder),
                                 "the condition");
  const std::string_view command = lexer.rest();
  if (command.empty()) throw mistake::missing_after(action.what, action.after);
  const CommandSpec& acting = check_ahead(command, options_, sim_.p);
  if (conditionals_.size() >= kMaxConditionals)
    throw ScriptError("at most " + std::to_string(kMaxConditionals) +
                      " when and whenever lines may be in force at once");
  // It acts when the condition becomes true: from here on, not because it holds already.
  const bool holds = condition.holds(sim_);
  const ConditionWatch::Id id = next_id_++;
  const Conditional& added =
      conditionals_
          .emplace(id, Conditional{std::move(condition), std::string(command), number, every_time,
                                   holds, acting.id == Command::save})
          .first->second;
  watched_.add(id, added.condition.names());
  watch();
}

void LessonCommands::if_do(Lexer& lexer, long long number) {
  // The command follows its word, `do`, which ends the condition.
  const Argument& action = command_spec(Command::if_do).arguments[1];
  const Condition condition = Condition::read(lexer, std::array{action.after}, sim_.p);
  if (condition.stop_word().empty())
    throw mistake::missing_after(std::string(action.after) + " " + std::string(action.placeholder),
                                 "the condition");
  const std::string_view command = lexer.rest();
  if (command.empty()) throw mistake::missing_after(action.what, action.after);
  check_ahead(command, options_, sim_.p);
  // Once, now: a line the script reaches, not one that waits.
  if (condition.holds(sim_)) run_command_(command, number);
}

void LessonCommands::say(Lexer& lexer) {
  Arguments args(command_spec(Command::say).arguments, lexer.words());
  const std::string text = printable_text(args.next().text);
  args.done();
  out_ << "say: " << text << "\n";
  if (options_.lesson) options_.lesson->said.notify(text);
}

void LessonCommands::show(Lexer& lexer) {
  Arguments args(command_spec(Command::show).arguments, lexer.words());
  const std::string word(args.next().text);
  args.done();
  // Only what the panel shows can be pointed at: a control by its plain name.
  const auto control = plain_control(word);
  if (!control || control->first == Control::Timer)
    throw ScriptError("show: " + excerpt(word) +
                      " is not a control on the panel: give its plain name as `names` lists it "
                      "(heading_bar, speed_bar, approach_letter, gear_down_button, map …)");
  if (options_.lesson) options_.lesson->shown.notify(word);
}

void LessonCommands::score(Lexer& lexer) {
  Arguments(command_spec(Command::score).arguments, lexer.words()).done();
  // In plain words, rounded; `print` gives the exact values. The stabilized-approach grading
  // follows once it has judged a gate or a touchdown.
  const bool graded = sim_.score.grading().graded();
  for (const ScoreItem& item : score_items()) {
    if (item.grading && !graded) continue;
    const PlainLabel* words = state_label(item.name);
    const Value v = item.read(sim_.score);
    std::string shown;
    if (const auto* d = std::get_if<double>(&v))
      shown = amount_words(*d, words->unit);
    else if (const auto* t = std::get_if<std::string>(&v))
      shown = *t;
    else if (const auto* yes = std::get_if<bool>(&v))
      shown = *yes ? "yes" : "no";
    else
      shown = "no value yet";
    out_ << words->label << ": " << shown << "\n";
  }
  if (options_.lesson) options_.lesson->scored.notify(sim_.score);
}

void LessonCommands::limit(Lexer& lexer) {
  Arguments args(command_spec(Command::limit).arguments, lexer.words());
  const Token& name = args.next();
  const LimitItem* item = find_limit_item(name.text);
  if (item == nullptr) {
    std::string names;
    for (const LimitItem& l : limit_items())
      names += (names.empty() ? "" : ", ") + std::string(l.name);
    throw ScriptError("unknown limit " + excerpt(name.text) + " (one of " + names + ")");
  }
  const double value = parse_number(args.next().text);
  args.done();
  if (!(value >= item->lowest && value <= item->highest))
    throw ScriptError(std::string(item->name) + " must lie within " +
                      exact_number_text(item->lowest) + " to " + exact_number_text(item->highest) +
                      ", not " + exact_number_text(value));
  sim_.score.limits().*(item->value) = value;
}

void LessonCommands::run_for(std::int64_t ms, long long line) {
  advance_to(sim_.p.timers.now() + ms, line);
}

void LessonCommands::advance_to(std::int64_t target, long long line) {
  Scheduler& timers = sim_.p.timers;
  const std::vector<StudentInput>* inputs = options_.student ? &options_.student->inputs : nullptr;
  for (;;) {
    std::int64_t stop = target;
    bool input_due = false;
    if (inputs != nullptr && next_input_ < inputs->size()) {
      const std::int64_t ahead = (*inputs)[next_input_].at_ms - student_ms_;
      if (ahead <= target - timers.now()) {
        stop = timers.now() + ahead;
        input_due = true;
      }
    }
    const std::int64_t from = timers.now();
    timers.advance_to(stop);
    student_ms_ += timers.now() - from;
    if ((waiting_ && waiting_->met) || !input_due) return;
    // Each after every event due at its instant, as a recording's input comes.
    while (next_input_ < inputs->size() && (*inputs)[next_input_].at_ms <= student_ms_) {
      const StudentInput& input = (*inputs)[next_input_++];
      try {
        // The student's hand, not the lesson's line that runs the clock.
        const InputsBy by(sim_, {});
        run_command_(input.text, input.line);
      } catch (const ScriptError& e) {
        // The mistake is the student's line; the lesson's line that ran the clock stops there.
        throw LineError(
            options_.student->name, input.line,
            e.what() + (" (while " + location(options_.script_name, line)) + " ran the clock)");
      }
      // The student rewound the flight, and the lesson went back with it: the line that ran
      // the clock is over, and the script goes on from where the lesson went back to.
      if (moved_back_) throw LessonMovedBack{};
    }
    if (timers.now() >= target) return;
  }
}

std::vector<std::string> LessonCommands::unplayed_inputs() const {
  std::vector<std::string> told;
  if (!options_.student) return told;
  const auto seconds = [](std::int64_t ms) {
    return ms % 1000 == 0 ? whole_number_text(ms / 1000) + " s" : whole_number_text(ms) + " ms";
  };
  const std::vector<StudentInput>& inputs = options_.student->inputs;
  for (std::size_t i = next_input_; i < inputs.size(); ++i)
    told.push_back(place(options_.student->name, inputs[i].line) + excerpt(inputs[i].text) +
                   " at " + seconds(inputs[i].at_ms) + " came after the lesson's end at " +
                   seconds(student_ms_) + ": not played");
  return told;
}

std::vector<ConditionInForce> LessonCommands::in_force() const {
  std::vector<ConditionInForce> lines;
  for (const auto& [id, c] : conditionals_)
    lines.push_back({std::string(c.every_time ? "whenever " : "when ") + c.condition.text() +
                         " do " + c.command,
                     c.line, c.held, c.saved_at_ms});
  return lines;
}

void LessonCommands::seen_as(const ConditionInForce& original) {
  if (conditionals_.empty()) return;
  Conditional& c = conditionals_.rbegin()->second;
  // It is checked at the next look whatever changed: as the original would be if a name it
  // reads changed, and with the same answer as the original's last one if none did.
  c.held = original.held;
  c.saved_at_ms = original.saved_at_ms;
}

void LessonCommands::event_boundary() {
  // The `when` and `whenever` lines in the order written, then the waiting `run until`: of
  // them, those that read a name that changed since they were last checked.
  watched_.look(sim_);
  bool acted = false;
  std::optional<ConditionWatch::Id> id = watched_.due_from(0);
  for (; id && *id != kWaitingId; id = watched_.due_from(*id + 1)) {
    const auto it = conditionals_.find(*id);
    Conditional& c = it->second;
    // Until a command acts, the flight is as the look found it.
    const bool holds = acted ? c.condition.holds(sim_) : c.condition.holds(watched_.seen_by(*id));
    watched_.checked(*id, !acted);
    const bool fires = holds && !c.held;
    c.held = holds;
    if (!fires) continue;
    if (c.every_time) {
      act(*id, c);
    } else {
      const Conditional once = std::move(c);
      conditionals_.erase(it);
      watched_.remove(*id);
      act(*id, once);
    }
    acted = true;
    // What the command changed may make a later line come true at this very boundary.
    watched_.look_again(sim_);
  }
  if (id && waiting_ && !waiting_->met) {
    const bool holds = acted ? waiting_->condition.holds(sim_)
                             : waiting_->condition.holds(watched_.seen_by(kWaitingId));
    watched_.checked(kWaitingId, !acted);
    if (holds) {
      waiting_->met = true;
      sim_.p.timers.end_advance_here();
      if (waiting_->handed) keeper_->until_met(sim_.p.timers.now());
    }
  }
  unwatch_if_idle();
}

void LessonCommands::act(ConditionWatch::Id id, const Conditional& c) {
  // The command may clear every line (a restart), `c` with them: what is needed is copied.
  const std::string command = c.command;
  const long long line = c.line;
  // A failure the report will only count needs no message.
  const std::string written = report_.keeps(line) ? c.written() : std::string();
  const std::int64_t now = sim_.p.timers.now();
  std::string failure;
  if (c.saves && c.saved_at_ms && now - *c.saved_at_ms < kMinSaveSpacing_ms) {
    failure = "skipped: the line saved " + whole_number_text(now - *c.saved_at_ms) +
              " ms ago, and a whenever line saves at most once every " +
              whole_number_text(kMinSaveSpacing_ms) + " ms";
  } else {
    if (const auto it = conditionals_.find(id); it != conditionals_.end() && c.saves)
      it->second.saved_at_ms = now;
    // Never let an error out into the clock: it is a failed line, and the script goes on.
    acting_ = true;
    try {
      // The line's doing, inside the clock's advance where no other line is being carried out.
      const InputsBy by(sim_, location(options_.script_name, line));
      run_command_(command, line);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    acting_ = false;
  }
  if (failure.empty()) return;
  if (!report_.keeps(line)) return grade({CheckResult::Kind::command, line, {}, false, now});
  grade({CheckResult::Kind::command, line, written, false, sim_.p.timers.now(),
         written + ": " + failure});
}

void LessonCommands::grade_waiting() {
  const std::unique_ptr<Waiting> w = std::move(waiting_);
  watched_.remove(kWaitingId);
  unwatch_if_idle();
  const std::int64_t now = sim_.p.timers.now();
  const std::string text = excerpt(w->condition.text());
  if (w->met) {
    if (w->within) grade({CheckResult::Kind::run_until, w->line, text, true, now, ""});
    return;
  }
  const std::int64_t span_ms = w->within.value_or(options_.max_run_ms);
  const std::string span = span_ms % 1000 == 0 ? whole_number_text(span_ms / 1000) + " s"
                                               : whole_number_text(span_ms) + " ms";
  grade({CheckResult::Kind::run_until, w->line, text, false, now,
         condition_words(w->condition) + " not reached within " + span +
             (w->within ? "" : ", the longest a line may run") + "; " +
             w->condition.plain_values(sim_)});
}

void LessonCommands::grade(CheckResult check) {
  ++(check.passed ? sim_.checks.passed : sim_.checks.failed);
  // Only what the report keeps is told: a line failing at every event is counted, not shown.
  if (report_.add(std::move(check)) && options_.lesson)
    options_.lesson->checked.notify(report_.checks.back());
}

void LessonCommands::watch() {
  if (watcher_ == 0) watcher_ = sim_.p.timers.add_watcher([this] { event_boundary(); });
}

void LessonCommands::unwatch_if_idle() {
  if (watcher_ == 0 || !conditionals_.empty() || waiting_) return;
  sim_.p.timers.remove_watcher(watcher_);
  watcher_ = 0;
}

void LessonCommands::clear_conditions() {
  for (const auto& [id, c] : conditionals_) watched_.remove(id);
  conditionals_.clear();
  unwatch_if_idle();
}

void LessonCommands::operator_input(const Sim&, const OperatorInput& input, std::int64_t) {
  if (input.kind == OperatorInput::Kind::restart || input.kind == OperatorInput::Kind::open)
    clear_conditions();
  // The student's rewind, not the script's own `rewind` line.
  if (input.kind == OperatorInput::Kind::rewind && follow_rewinds_ && sim_.inputs_by.empty() &&
      !acting_)
    move_back();
}

void LessonCommands::line_begun(long long number) {
  line_ = number;
  clock_end_.reset();
  // Only the line the lesson went back into goes on to its old end.
  if (resumed_end_ && number != resumed_line_) resumed_end_.reset();
  if (!follow_rewinds_ || sim_.history == nullptr || sim_.history == heard_) return;
  // The marks taken before the lesson's first line find it at its beginning.
  const bool first = heard_ == nullptr;
  heard_ = sim_.history;
  marks_heard_ = heard_->marked.subscribe([this](const FlightHistory::Mark& m) { note_mark(m); });
  if (!first) return;
  for (const FlightHistory::Mark& m : heard_->marks())
    marks_.note(m, {number, std::nullopt, in_force(), report_.tally(), sim_.checks},
                heard_->marks());
}

void LessonCommands::note_mark(const FlightHistory::Mark& mark) {
  LessonPosition at{line_ + 1, std::nullopt, in_force(), report_.tally(), sim_.checks};
  // Inside a line that runs the clock, that line goes on to its end; after any other (a
  // restart's own mark), the next line follows.
  const std::optional<std::int64_t> end = waiting_ ? waiting_->deadline : clock_end_;
  if (end) {
    at.line = line_;
    at.clock_end = end;
  }
  marks_.note(mark, std::move(at), heard_->marks());
}

void LessonCommands::move_back() {
  if (heard_ == nullptr || heard_ != sim_.history || heard_->marks().empty()) return;
  std::optional<LessonPosition> at = marks_.back_to(heard_->marks().back());
  if (!at) return;
  // What the lesson did after the mark is undone with the flight: its waiting line, its `when`
  // lines as they were then (one that fired since is in force again), its graded checks.
  if (waiting_) {
    watched_.remove(kWaitingId);
    waiting_.reset();
  }
  clear_conditions();
  const long long line = line_;
  for (const ConditionInForce& c : at->in_force) {
    run_command_(c.text, c.line);
    seen_as(c);
  }
  line_ = line;
  report_.rewind_to(at->report);
  sim_.checks = at->checks;
  if (options_.lesson) options_.lesson->moved_back.notify(report_.checks.size());
  clock_end_.reset();
  moved_back_ = MovedBack{at->line, at->clock_end};
  resumed_end_ = at->clock_end;
  resumed_line_ = at->line;
}

void LessonCommands::hand_time_to(TimeKeeper& keeper) {
  if (keeper_) throw std::logic_error("a lesson's time is handed to one keeper, once");
  keeper_ = &keeper;
}

void LessonCommands::end_run_until() {
  if (waiting_ && waiting_->handed) grade_waiting();
}

}  // namespace fd
