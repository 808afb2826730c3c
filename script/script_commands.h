#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "deck/sim.h"
#include "script/script_runner.h"

namespace fd {

// The batch language's commands over a simulation that someone else owns: the batch tool's
// fresh one, or the window's while a script is played in it.
class ScriptCommands {
 public:
  ScriptCommands(Sim& sim, std::ostream& out, const BatchOptions& options);
  ~ScriptCommands();
  ScriptCommands(const ScriptCommands&) = delete;
  ScriptCommands& operator=(const ScriptCommands&) = delete;

  // Carries out one line of a script (its `number` counts from 1; the first may start with a
  // byte-order mark). Blank lines and comments do nothing. Throws ScriptError with the reason
  // when the line cannot be carried out.
  void run_line(std::string_view line, long long number);

  // Closes every trace still open; throws ScriptError when one could not be written, its
  // message starting with the line that opened that trace ("line 3: cannot write ...").
  void finish();

  // With a handler, a checked `run MS` is handed to it instead of advancing the clock, so that
  // a window can let the time pass at its own pace.
  void on_run(std::function<void(std::int64_t ms)> handler);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fd
