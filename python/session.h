#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "deck/sim.h"
#include "names/names.h"
#include "script/batch_options.h"
#include "script/condition_in_force.h"
#include "script/lesson_report.h"

namespace fd {

class FlightHistory;
class ScriptCommands;

// One simulation driven from Python: the batch tool's fresh simulation and its script commands,
// kept alive between calls so that each call is a line of a script that never ends. Every input
// goes through the same commands as a script's line, so Python and the batch tool fly alike.
class Session {
 public:
  // A fresh flight started as the panel starts, then `preset` if given; or the saved flight
  // `flight_text` put in place of it (throws ScriptError with the reason it was refused).
  explicit Session(std::optional<int> preset = std::nullopt,
                   std::optional<std::string_view> flight_text = std::nullopt);

  // What a copy of this session needs beyond its saved flight: the lines it has read, and the
  // `when` and `whenever` lines in force.
  struct Lines {
    long long read = 0;
    std::vector<ConditionInForce> in_force;
  };
  Lines lines() const;
  // Carries `lines` into this session, fresh from the same saved flight: the copy's next line
  // has the original's next number, and its lines in force fire when the original's would.
  void take_lines(const Lines& lines);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Carries out one line of the script language and returns what it printed; throws
  // ScriptError with the reason when the line cannot be carried out.
  std::string run_line(std::string_view line);
  // Runs the clock as a `run` line does, without reading one.
  void run_for(std::int64_t ms);

  // The value of a name `print` takes (plain or own); throws ScriptError for an unknown one.
  Value value(std::string_view name);
  // The resolved name, kept for the next read of the same spelling.
  const NamedValue& named(std::string_view name);

  // The saved-flight text of the flight as it stands.
  std::string flight_text() const;

  std::int64_t now_ms() const;
  // Checks graded so far (`expect`, `run until … within`, a failed `when`).
  const LessonReport& report() const;
  Sim& sim() { return *sim_; }

 private:
  BatchOptions options_;
  std::ostringstream out_;
  std::unique_ptr<Sim> sim_;
  std::unique_ptr<ScriptCommands> commands_;
  std::unique_ptr<FlightHistory> history_;
  long long line_ = 0;
  // Names resolved before, by the spelling asked for: a read is then one call, with no text
  // made to look the spelling up.
  struct SpellingHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, NamedValue, SpellingHash, std::equal_to<>> names_;
};

}  // namespace fd
