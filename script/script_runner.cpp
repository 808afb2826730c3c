#include "script/script_runner.h"

#include <deque>
#include <exception>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "deck/script_error.h"
#include "deck/startup.h"
#include "flights/flight_history.h"
#include "script/lesson_commands.h"
#include "script/line_reader.h"
#include "script/mistakes.h"
#include "script/script_commands.h"

namespace fd {

namespace {

constexpr std::string_view kProgram = "flightdeck-batch";
// The lines of a lesson kept for a rewind to go back to: far more than any lesson has.
constexpr std::size_t kMaxKeptScriptBytes = 16 << 20;

// A fresh simulation started as the panel starts, the commands over it, and the marks a
// `rewind` goes back to, kept from the start.
struct Runner {
  Runner(std::ostream& out, const BatchOptions& options)
      : sim(options.surfaces), commands(sim, out, options) {
    form_load(sim);
    form_activate(sim);
    history = std::make_unique<FlightHistory>(sim, options.surfaces);
  }
  Sim sim;
  ScriptCommands commands;
  std::unique_ptr<FlightHistory> history;
};

}  // namespace

ScriptEnd run_script_to_end(std::istream& script, std::ostream& out, const BatchOptions& options,
                            const std::function<void(Sim&)>& at_end) {
  const auto failed = [&out](std::string message) {
    out.flush();
    return ScriptEnd{2, std::move(message)};
  };
  std::unique_ptr<Runner> runner;
  try {
    runner = std::make_unique<Runner>(out, options);
  } catch (const std::exception& e) {
    return failed(std::string("start-up failed: ") + e.what());
  }
  // A scripted student may rewind, and the lesson goes back with the flight: its lines are
  // kept from the earliest a rewind may go back to, within a bound.
  const bool follows = options.student != nullptr;
  if (follows) runner->commands.follow_rewinds();
  std::deque<std::string> kept;
  long long first_kept = 1;
  std::size_t kept_bytes = 0;
  std::string line;
  for (long long number = 1;; ++number) {
    const long long next_unread = first_kept + static_cast<long long>(kept.size());
    LineStatus status = LineStatus::Line;
    if (number < next_unread) {
      line = kept[static_cast<std::size_t>(number - first_kept)];
    } else {
      status = read_line(script, line, kMaxLineBytes);
      if (status == LineStatus::End) break;
      if (follows && status == LineStatus::Line) {
        kept.push_back(line);
        kept_bytes += line.size();
      }
    }
    if (follows) {
      // Lines no rewind can go back to any more, and beyond the bound the oldest, go.
      const long long needed = runner->commands.earliest_line(number);
      while (!kept.empty() && (first_kept < needed || kept_bytes > kMaxKeptScriptBytes) &&
             first_kept < number) {
        kept_bytes -= kept.front().size();
        kept.pop_front();
        ++first_kept;
      }
      runner->commands.forget_before(first_kept);
    }
    const std::string where = place(options.script_name, number);
    try {
      if (status == LineStatus::Unreadable) throw mistake::unreadable();
      if (status == LineStatus::TooLong) throw mistake::too_long(kMaxLineBytes);
      runner->commands.run_line(line, number);
    } catch (const LessonMovedBack&) {
      // On from the line the lesson went back to (the loop counts on by one).
      number = runner->commands.take_moved_back().value().line - 1;
      continue;
    } catch (const LineError& e) {
      return failed(e.message());
    } catch (const ScriptError& e) {
      return failed(where + e.what());
    } catch (const std::exception& e) {
      return failed(where + "internal error: " + e.what());
    }
    out.flush();
    if (!out) return failed("cannot write the output");
  }
  try {
    runner->commands.finish();
  } catch (const LineError& e) {
    return failed(e.message());
  } catch (const ScriptError& e) {
    return failed(e.what());
  }
  out.flush();
  if (at_end) at_end(runner->sim);
  ScriptEnd end;
  end.report = runner->commands.report();
  end.notes = runner->commands.unplayed_inputs();
  if (!end.report.passed()) end.status = 1;
  return end;
}

int run_script(std::istream& script, std::ostream& out, std::ostream& err,
               const BatchOptions& options) {
  BatchOptions reporting = options;
  if (!reporting.lesson) reporting.lesson = std::make_shared<LessonEvents>();
  // Beside whatever else hears the lesson.
  const Subscription failures = reporting.lesson->checked.subscribe([&](const CheckResult& check) {
    if (check.passed) return;
    out.flush();  // so that a terminal shows it after what the lines before printed
    err << kProgram << ": " << place(options.script_name, check.line) << check.message << "\n";
    err.flush();
  });
  const ScriptEnd end = run_script_to_end(script, out, reporting, options.at_end);
  for (const std::string& note : end.notes) err << kProgram << ": " << note << "\n";
  if (end.status == 2) {
    err << kProgram << ": " << end.error << "\n";
  } else if (end.report.total() > 0) {
    // Failures past what the report keeps were counted, not shown: each line's count once.
    for (const LessonReport::NotKept& n : end.report.not_kept)
      err << kProgram << ": " << place(options.script_name, n.line) << n.failed
          << " more failed checks not shown\n";
    if (end.report.not_kept_elsewhere > 0)
      err << kProgram << ": " << end.report.not_kept_elsewhere
          << " more failed checks on other lines not shown\n";
    // A graded run ends with one line, passed or not.
    const auto failed = end.report.failures();
    err << kProgram << ": " << (failed > 0 ? failed : end.report.total()) << " of "
        << end.report.total() << " checks " << (failed > 0 ? "failed" : "passed") << "\n";
  }
  err.flush();
  return end.status;
}

}  // namespace fd
