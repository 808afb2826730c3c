#include "script/script_runner.h"

#include <exception>
#include <istream>
#include <memory>
#include <ostream>
#include <string_view>

#include "deck/script_error.h"
#include "deck/startup.h"
#include "script/line_reader.h"
#include "script/script_commands.h"

namespace fd {

namespace {

constexpr std::string_view kProgram = "flightdeck-batch";

// A fresh simulation started as the panel starts, and the commands over it.
struct Runner {
  Runner(std::ostream& out, const BatchOptions& options)
      : sim(options.surfaces), commands(sim, out, options) {
    form_load(sim);
    form_activate(sim);
  }
  Sim sim;
  ScriptCommands commands;
};

void report(std::ostream& out, std::ostream& err, std::string_view message) {
  out.flush();
  err << kProgram << ": " << message << "\n";
  err.flush();
}

}  // namespace

int run_script(std::istream& script, std::ostream& out, std::ostream& err,
               const BatchOptions& options) {
  std::unique_ptr<Runner> runner;
  try {
    runner = std::make_unique<Runner>(out, options);
  } catch (const std::exception& e) {
    report(out, err, std::string("start-up failed: ") + e.what());
    return 2;
  }
  std::string line;
  for (long long number = 1;; ++number) {
    const LineStatus status = read_line(script, line, kMaxLineBytes);
    if (status == LineStatus::End) break;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (status == LineStatus::Unreadable) {
      report(out, err, "cannot read the script at " + where.substr(0, where.size() - 2));
      return 2;
    }
    try {
      if (status == LineStatus::TooLong)
        throw ScriptError("longer than " + std::to_string(kMaxLineBytes) + " bytes");
      runner->commands.run_line(line, number);
    } catch (const ScriptError& e) {
      report(out, err, where + e.what());
      return 2;
    } catch (const std::exception& e) {
      report(out, err, where + "internal error: " + e.what());
      return 2;
    }
    out.flush();
    if (!out) {
      report(out, err, "cannot write the output");
      return 2;
    }
  }
  try {
    runner->commands.finish();
  } catch (const ScriptError& e) {
    report(out, err, e.what());
    return 2;
  }
  out.flush();
  return 0;
}

}  // namespace fd
