#include "script/lesson_commands.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "core/text_codec.h"
#include "deck/approach_score.h"
#include "deck/script_error.h"
#include "deck/values.h"
#include "names/names.h"
#include "script/student_script.h"
#include "script/tokenizer.h"

namespace fd {

namespace {

constexpr std::array<std::string_view, 4> kLessonCommands = {"expect", "when", "whenever", "say"};
// What a `when` or `whenever` line may do: inputs, settings, output and files, but nothing that
// runs the clock, starts the flight again or waits.
constexpr std::array<std::string_view, 9> kConditionalCommands = {
    "print", "say", "set", "click", "press", "release", "scroll", "save", "trace"};
constexpr std::array<std::string_view, 1> kWithin = {"within"};
constexpr std::array<std::string_view, 1> kDo = {"do"};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The first word of a line and what follows it.
std::pair<std::string_view, std::string_view> first_word(std::string_view s) {
  s = trimmed(s);
  std::size_t end = 0;
  while (end < s.size() && !is_blank(s[end])) ++end;
  return {s.substr(0, end), s.substr(end)};
}

template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

std::string list_of(std::span<const std::string_view> words) {
  std::string list;
  for (std::size_t i = 0; i < words.size(); ++i)
    list += std::string(i == 0                  ? ""
                        : i + 1 == words.size() ? " or "
                                                : ", ") +
            std::string(words[i]);
  return list;
}

std::string where(long long line) { return "line " + std::to_string(line) + ": "; }

// The text of a `say` line.
std::string said_text(std::string_view rest) {
  const std::vector<Token> words = tokenize(rest);
  if (words.empty()) throw ScriptError("missing text");
  if (!words[0].quoted)
    throw ScriptError("say takes a text in double quotes, not " + words[0].text);
  if (words.size() > 1) {
    const Token& t = words[1];
    throw ScriptError("extra argument " + (t.quoted ? quote_text(t.text) : t.text));
  }
  return words[0].text;
}

}  // namespace

struct LessonCommands::Conditional {
  Condition condition;
  std::string command;
  long long line = 0;
  bool every_time = false;
  bool held = false;  // at the last event boundary, or when the line was read

  std::string written() const {
    return std::string(every_time ? "whenever " : "when ") + condition.text() + " do " + command;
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
}

LessonCommands::~LessonCommands() {
  if (watcher_ != 0) sim_.p.timers.remove_watcher(watcher_);
  sim_.remove_observer(this);
}

bool LessonCommands::takes(std::string_view line) {
  const auto [command, rest] = first_word(line);
  if (command == "run") return first_word(rest).first == "until";
  return command == "score" || one_of(kLessonCommands, command);
}

void LessonCommands::run_line(std::string_view line, long long number) {
  const auto [command, rest] = first_word(line);
  if (command == "run") return run_until(first_word(rest).second, number);
  if (command == "expect") return expect(rest, number);
  if (command == "when") return when(rest, number, false);
  if (command == "whenever") return when(rest, number, true);
  if (command == "say") return say(rest);
  return score(rest);
}

void LessonCommands::run_until(std::string_view rest, long long number) {
  Condition condition = Condition::read(rest, kWithin, sim_.p);
  std::optional<std::int64_t> within;
  if (condition.length() < rest.size()) {
    const std::vector<Token> words = tokenize(rest.substr(condition.length()));
    if (words.size() < 2) throw ScriptError("missing time in ms after within");
    if (words[1].quoted) throw ScriptError("time in ms is written without quotes");
    within = parse_whole(words[1].text, 0, options_.max_run_ms, "within time in ms");
    if (words.size() > 2) {
      const Token& t = words[2];
      throw ScriptError("extra argument " + (t.quoted ? quote_text(t.text) : t.text));
    }
  }
  const std::int64_t now = sim_.p.timers.now();
  const std::int64_t span = within.value_or(options_.max_run_ms);
  if (now > std::numeric_limits<std::int64_t>::max() - span)
    throw ScriptError("the clock would overflow");

  waiting_ = std::make_unique<Waiting>(Waiting{std::move(condition), number, within, now + span});
  if (waiting_->condition.holds(sim_)) {
    waiting_->met = true;
    return grade_waiting();
  }
  watch();
  if (keeper_) {
    waiting_->handed = true;
    return keeper_->run_until(waiting_->deadline);
  }
  advance_to(waiting_->deadline);
  grade_waiting();
}

void LessonCommands::expect(std::string_view rest, long long number) {
  const Condition condition = Condition::read(rest, {}, sim_.p);
  CheckResult check{CheckResult::Kind::expect, number, condition.text()};
  check.passed = condition.holds(sim_);
  check.at_ms = sim_.p.timers.now();
  if (!check.passed)
    check.message =
        where(number) + "expected " + condition.text() + " (" + condition.values(sim_) + ")";
  grade(std::move(check));
}

void LessonCommands::when(std::string_view rest, long long number, bool every_time) {
  Condition condition = Condition::read(rest, kDo, sim_.p);
  if (condition.length() == rest.size())
    throw ScriptError("missing do COMMAND after the condition");
  const std::string_view command = trimmed(rest.substr(condition.length() + kDo[0].size()));
  if (command.empty()) throw ScriptError("missing command after do");

  // Checked now, as far as it can be before it runs: the command, its words and its names.
  const std::vector<Token> words = tokenize(command);
  const Token& first = words.front();
  if (first.quoted || !one_of(kConditionalCommands, first.text))
    throw ScriptError("do takes " + list_of(kConditionalCommands) + ", not " + first.text);
  if ((first.text == "save" || first.text == "trace") && !options_.allow_files)
    throw ScriptError(first.text + " writes files, which this run does not allow");
  if (first.text == "say") said_text(first_word(command).second);
  if (first.text == "print" || first.text == "set") {
    if (words.size() < 2) throw ScriptError("missing name");
    const std::size_t last = first.text == "print" ? words.size() : 2;
    for (std::size_t i = 1; i < last; ++i) {
      if (words[i].quoted) throw ScriptError("name is written without quotes");
      const NamedValue name = find_name(words[i].text, sim_.p);
      if (first.text == "set" && name.field == nullptr)
        throw ScriptError(name.name + " cannot be set: only state variables can");
    }
  }
  // It acts when the condition becomes true: from here on, not because it holds already.
  const bool holds = condition.holds(sim_);
  conditionals_.push_back(
      Conditional{std::move(condition), std::string(command), number, every_time, holds});
  watch();
}

void LessonCommands::say(std::string_view rest) {
  const std::string text = said_text(rest);
  out_ << "say: " << text << "\n";
  if (options_.lesson) options_.lesson->said.notify(text);
}

void LessonCommands::score(std::string_view rest) {
  const std::vector<Token> words = tokenize(rest);
  if (!words.empty()) {
    const Token& t = words[0];
    throw ScriptError("extra argument " + (t.quoted ? quote_text(t.text) : t.text));
  }
  for (const ScoreItem& item : score_items())
    out_ << item.name << "=" << format_value(item.read(sim_.score)) << "\n";
  if (options_.lesson) options_.lesson->scored.notify(sim_.score);
}

void LessonCommands::run_for(std::int64_t ms) { advance_to(sim_.p.timers.now() + ms); }

void LessonCommands::advance_to(std::int64_t target) {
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
        run_command_(input.text, input.line);
      } catch (const ScriptError& e) {
        throw ScriptError("the student's line " + std::to_string(input.line) + ": " + e.what());
      }
    }
    if (timers.now() >= target) return;
  }
}

void LessonCommands::event_boundary() {
  // The `when` and `whenever` lines in the order written, then the waiting `run until`.
  for (std::size_t i = 0; i < conditionals_.size();) {
    const bool holds = conditionals_[i].condition.holds(sim_);
    const bool fires = holds && !conditionals_[i].held;
    conditionals_[i].held = holds;
    if (!fires) {
      ++i;
      continue;
    }
    const std::string command = conditionals_[i].command;
    const long long line = conditionals_[i].line;
    const std::string written = conditionals_[i].written();
    if (!conditionals_[i].every_time)
      conditionals_.erase(conditionals_.begin() + i);
    else
      ++i;
    // Never let an error out into the clock: it is a failed line, and the script goes on.
    std::string failure;
    acting_ = true;
    try {
      run_command_(command, line);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    acting_ = false;
    if (!failure.empty())
      grade({CheckResult::Kind::command, line, written, false, sim_.p.timers.now(),
             where(line) + written + ": " + failure});
  }
  if (waiting_ && !waiting_->met && waiting_->condition.holds(sim_)) {
    waiting_->met = true;
    sim_.p.timers.end_advance_here();
    if (waiting_->handed) keeper_->until_met(sim_.p.timers.now());
  }
  unwatch_if_idle();
}

void LessonCommands::grade_waiting() {
  const std::unique_ptr<Waiting> w = std::move(waiting_);
  unwatch_if_idle();
  const std::int64_t now = sim_.p.timers.now();
  const std::string& text = w->condition.text();
  if (w->met) {
    if (w->within) grade({CheckResult::Kind::run_until, w->line, text, true, now, ""});
    return;
  }
  const std::string span = whole_number_text(w->within.value_or(options_.max_run_ms));
  grade({CheckResult::Kind::run_until, w->line, text, false, now,
         where(w->line) + text + " not met within " + span + " ms" +
             (w->within ? "" : ", the longest a line may run") + " (" + w->condition.values(sim_) +
             ")"});
}

void LessonCommands::grade(CheckResult check) {
  report_.checks.push_back(std::move(check));
  if (options_.lesson) options_.lesson->checked.notify(report_.checks.back());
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
  conditionals_.clear();
  unwatch_if_idle();
}

void LessonCommands::operator_input(const Sim&, const OperatorInput& input, std::int64_t) {
  if (input.kind == OperatorInput::Kind::restart || input.kind == OperatorInput::Kind::open)
    clear_conditions();
}

void LessonCommands::hand_time_to(TimeKeeper& keeper) {
  if (keeper_) throw std::logic_error("a lesson's time is handed to one keeper, once");
  keeper_ = &keeper;
}

void LessonCommands::end_run_until() {
  if (waiting_ && waiting_->handed) grade_waiting();
}

}  // namespace fd
