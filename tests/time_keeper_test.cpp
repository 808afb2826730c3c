// A script's time handed to a keeper, as the window takes it: what the keeper is handed for each
// line that passes time, that the clock is then the keeper's to run, and that a script has one
// keeper, given once.
#include "script/time_keeper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "deck/sim.h"
#include "deck/startup.h"
#include "script/script_commands.h"

namespace fd {
namespace {

struct Keeper final : TimeKeeper {
  void run(std::int64_t ms) override { heard += "run " + std::to_string(ms) + "\n"; }
  void run_until(std::int64_t deadline_ms) override {
    heard += "run until " + std::to_string(deadline_ms) + "\n";
  }
  void until_met(std::int64_t at_ms) override { heard += "met at " + std::to_string(at_ms) + "\n"; }
  void repeat(Repeat repetitions) override {
    heard += "repeat " + std::to_string(repetitions.count) + "\n";
    held = std::move(repetitions);
  }
  std::string heard;
  Repeat held;
};

class KeptTime : public ::testing::Test {
 protected:
  KeptTime() {
    form_load(sim);
    form_activate(sim);
    commands.hand_time_to(keeper);
  }
  Sim sim;
  std::ostringstream out;
  BatchOptions options;
  Keeper keeper;
  ScriptCommands commands{sim, out, options};
};

TEST_F(KeptTime, TheLinesThatPassTimeHandItToTheKeeper) {
  struct Case {
    const char* line;
    const char* handed;
  };
  const Case cases[] = {
      {"run 500", "run 500\n"},
      {"tick 3", "repeat 3\n"},
      {"fire Timer7 2", "repeat 2\n"},
      {"step", "repeat 1\n"},
      {"run until time >= 1000 within 2000", "run until 2000\n"},
      {"run until time >= 0", ""},  // holds already: nothing to wait for
      {"print time", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    keeper.heard.clear();
    commands.run_line(c.line, 1);
    commands.end_run_until();
    EXPECT_EQ(keeper.heard, c.handed);
    EXPECT_EQ(sim.p.timers.now(), 0) << "the clock is the keeper's to run";
  }
}

// Run by the keeper, the repetitions do what the line does when the commands run it at once.
TEST_F(KeptTime, TheKeeperRunsTheRepetitionsItIsHanded) {
  Sim alone;
  form_load(alone);
  form_activate(alone);
  std::ostringstream alone_out;
  ScriptCommands at_once(alone, alone_out, options);
  for (const char* line : {"tick 3", "step 2", "fire Timer7 2"}) {
    SCOPED_TRACE(line);
    alone_out.str("");
    at_once.run_line(line, 1);
    at_once.run_line("dump", 2);

    out.str("");
    commands.run_line(line, 1);
    ASSERT_GT(keeper.held.count, 0);
    for (std::int64_t n = 0; n < keeper.held.count; ++n) keeper.held.once();
    if (keeper.held.after) keeper.held.after();
    commands.run_line("dump", 2);
    EXPECT_EQ(out.str(), alone_out.str());
  }
}

// The condition comes true inside the keeper's advance: the advance ends there, the keeper is
// told the instant, and the line is graded where the clock stands.
TEST_F(KeptTime, ARunUntilMetInsideTheKeepersAdvanceEndsItThere) {
  commands.run_line("run until time >= 1000 within 5000", 7);
  EXPECT_EQ(keeper.heard, "run until 5000\n");
  sim.p.timers.advance_to(5000);
  EXPECT_EQ(keeper.heard, "run until 5000\nmet at 1000\n");
  EXPECT_EQ(sim.p.timers.now(), 1000);
  commands.end_run_until();
  ASSERT_EQ(commands.report().checks.size(), 1u);
  EXPECT_TRUE(commands.report().checks[0].passed);
  EXPECT_EQ(commands.report().checks[0].line, 7);
}

TEST_F(KeptTime, AScriptHasOneKeeperGivenOnce) {
  Keeper second;
  EXPECT_THROW(commands.hand_time_to(second), std::logic_error);
  commands.run_line("run 250", 1);
  EXPECT_EQ(keeper.heard, "run 250\n");
  EXPECT_EQ(second.heard, "");
}

}  // namespace
}  // namespace fd
