#include "script/session_recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "deck/gain_inputs.h"
#include "deck/inputs.h"
#include "deck/startup.h"
#include "flights/flight_file.h"
#include "flights/flight_inputs.h"
#include "panel/model/controls.h"
#include "script/arguments.h"
#include "script/command_table.h"
#include "script/lexer.h"
#include "script/script_commands.h"
#include "script/script_limits.h"
#include "script/script_runner.h"
#include "script/script_writer.h"
#include "tests/support/files.h"

namespace fd {
namespace {

using testing::read_file;

std::string dump_of(Sim& sim) {
  std::ostringstream out;
  const BatchOptions options;
  ScriptCommands commands(sim, out, options);
  commands.run_line("dump", 1);
  return out.str();
}

// A temporary folder of the test's own.
struct Folder {
  Folder()
      : path(std::filesystem::temp_directory_path() / ("fd-record-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

using Session = std::function<void(Sim&)>;

// Sessions driven straight through the input routing and the clock, as the window drives them,
// with the clock moved as the window's wall clock moves it: to an instant, every event due there.
const std::vector<std::pair<const char*, Session>> kSessions = {
    {"nothing but time", [](Sim& sim) { sim.p.timers.advance(12'345); }},
    {"modes, bars, a held roll and flaps",
     [](Sim& sim) {
       sim.p.timers.advance(700);
       click_display_window(sim, ctl::kCourseLetter);
       operator_scroll(sim, ctl::kCourseBar, 90);
       sim.p.timers.advance(1300);
       press_caption_label(sim, ctl::kRollRightLabel);
       sim.p.timers.advance(350);
       release_caption_label(sim, ctl::kRollRightLabel);
       click_caption_label(sim, ctl::kRollRightLabel);
       click_display_window(sim, ctl::kFlaps40Button);
       click_label1(sim);
       sim.p.timers.advance(4000);
       click_label3(sim);
       sim.p.timers.advance(10);
     }},
    {"steps, one of them between two events of one instant",
     [](Sim& sim) {
       bool between = false;
       for (int n = 0; n < 40 && !between; ++n) {
         ASSERT_TRUE(operator_step(sim));
         between = sim.p.timers.next_due() == sim.p.timers.now();
       }
       ASSERT_TRUE(between);
       click_display_window(sim, ctl::kAltitudeLetter);
       operator_step(sim);
       sim.p.timers.advance(0);  // the window resumes at once: the rest of the instant runs
       click_display_window(sim, ctl::kSpeedLetter);
       sim.p.timers.advance(777);
     }},
    {"the student's gains tuned, kept over a restart and given back",
     [](Sim& sim) {
       sim.p.timers.advance(1500);
       ASSERT_EQ(operator_tune(sim, *find_gain_slot(TunedLoop::altitude, GainParam::kp), 0.7), "");
       operator_scroll(sim, ctl::kAltitudeBar, 1300);
       sim.p.timers.advance(4000);
       ASSERT_EQ(operator_tune(sim, *find_gain_slot(TunedLoop::heading, GainParam::ti), 90), "");
       operator_restart(sim, 2);
       sim.p.timers.advance(2200);
       operator_untune_loop(sim, "altitude");
       sim.p.timers.advance(900);
     }},
    {"restarts with and without a preset, and a preset label",
     [](Sim& sim) {
       sim.p.timers.advance(2500);
       operator_restart(sim, 3);
       sim.p.timers.advance(900);
       click_preset_label(sim, 8);
       sim.p.timers.advance(1100);
       operator_restart(sim, std::nullopt);
       sim.p.timers.advance(600);
     }},
};

TEST(SessionRecorder, EverySessionReplaysInTheBatchToolToTheSameDump) {
  Folder folder;
  for (const auto& [what, session] : kSessions) {
    SCOPED_TRACE(what);
    Sim sim;
    form_load(sim);
    form_activate(sim);
    const auto script = folder.path / "session.fds";
    {
      SessionRecorder recorder(sim, script.string(), {.how = "preset 4 at launch"}, "test");
      ASSERT_EQ(recorder.error(), "");
      session(sim);
    }  // stopping writes the time up to now
    EXPECT_TRUE(sim.observers.empty());
    std::istringstream replay(read_file(script) + "dump\n");
    std::ostringstream out, err;
    ASSERT_EQ(run_script(replay, out, err), 0) << err.str() << read_file(script);
    EXPECT_EQ(out.str(), dump_of(sim)) << read_file(script);
  }
}

// What a script does is recorded too, whoever hears it: its values set, its handlers run by
// hand (a run of them one line), its inputs, and what its `when` lines do between two events of
// one instant; each after a comment naming the line. The recording replays to the same state.
TEST(SessionRecorder, AScriptsChangesAreRecordedAndReplay) {
  Folder folder;
  Sim sim;
  form_load(sim);
  form_activate(sim);
  const auto script = folder.path / "script.fds";
  const char* const lines[] = {
      "set wysokosc 700",
      "tick 3",
      "fire Timer7 2",
      "whenever time >= 1000 and time <= 3000 do set Ti_regulatora_predkosci 16",
      "when time >= 1200 do click Okno_wyswietlania 17",
      "run 4000",
      "scroll VScroll1 40",
      "restart 2",
      "run 1234",
  };
  {
    SessionRecorder recorder(sim, script.string(), {.how = "launch"}, "test");
    std::ostringstream out;
    BatchOptions options;
    options.script_name = "play.fds";
    ScriptCommands commands(sim, out, options);
    long long number = 0;
    for (const char* line : lines) commands.run_line(line, ++number);
    sim.p.timers.advance(500);  // and the operator's time after it
    click_display_window(sim, ctl::kSpeedLetter);
  }
  const std::string text = read_file(script);
  for (const std::string expected :
       {"# by play.fds:1\nset wysokosc 700\n", "# by play.fds:2\ntick 3\n",
        "# by play.fds:3\nfire Timer7 2\n", "# by play.fds:4\nset Ti_regulatora_predkosci 16\n",
        "# by play.fds:5\nclick Okno_wyswietlania 17\n", "# by play.fds:8\nrestart 2\n",
        "run 999\nstep\n# by play.fds:4\n", "run 1734\nclick Okno_wyswietlania 15\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  std::istringstream replay(text + "dump\n");
  std::ostringstream out, err;
  ASSERT_EQ(run_script(replay, out, err), 0) << err.str() << text;
  EXPECT_EQ(out.str(), dump_of(sim)) << text;
}

// A saved flight opened during the session is loaded from its full path, so the replay finds it
// from any folder; a file refused is no input and is not written.
TEST(SessionRecorder, OpenedFlightsAreLoadedByTheirFullPath) {
  Folder folder;
  Sim sim;
  form_load(sim);
  form_activate(sim);
  sim.p.timers.advance(3000);
  const auto flight = folder.path / "mid.flight";
  ASSERT_EQ(save_flight(sim, flight.string()), "");
  const auto script = folder.path / "open.fds";
  {
    SessionRecorder recorder(sim, script.string(), {.how = "launch"}, "test");
    sim.p.timers.advance(1000);
    EXPECT_NE(operator_open(sim, (folder.path / "missing.flight").string()), "");
    EXPECT_EQ(operator_open(sim, flight.string()), "");
    sim.p.timers.advance(2000);
  }
  const std::string text = read_file(script);
  EXPECT_NE(text.find("run 1000\nload \"" + flight.string() + "\"\nrun 2000\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("missing.flight"), std::string::npos) << text;
}

// A saved flight's name may hold line breaks, quotes and what a terminal takes as commands; the
// recording writes it quoted, one line each, and the replay reads it back and opens that file.
// Nothing the name holds becomes a line of its own.
TEST(SessionRecorder, NoFileNameAddsALineToARecording) {
  Folder folder;
  const std::string name = "x\nsave INJECTED.flight\n# \"\\\x1b[2J\r.flight";
  const auto flight = folder.path / name;
  Sim sim;
  form_load(sim);
  form_activate(sim);
  sim.p.timers.advance(1500);
  ASSERT_EQ(save_flight(sim, flight.string()), "");
  const auto script = folder.path / "record.fds";
  {
    SessionRecorder recorder(sim, script.string(),
                             {.kind = RecordingStart::Kind::flight,
                              .path = flight.string(),
                              .how = "the saved flight " + flight.string()},
                             "test");
    ASSERT_EQ(recorder.error(), "");
    sim.p.timers.advance(1000);
    EXPECT_EQ(operator_open(sim, flight.string()), "");
    sim.p.timers.advance(500);
  }
  const std::string text = read_file(script);
  // Two comments, the load it started from, a run, the load, a run and the closing comment.
  EXPECT_EQ(testing::lines_of(text).size(), 7u) << text;
  EXPECT_EQ(text.find("\nsave"), std::string::npos) << text;
  std::istringstream replay(text + "dump\n");
  std::ostringstream out, err;
  ASSERT_EQ(run_script(replay, out, err), 0) << err.str() << text;
  EXPECT_EQ(out.str(), dump_of(sim));
  EXPECT_FALSE(std::filesystem::exists("INJECTED.flight"));
}

TEST(SessionRecorder, AFileThatCannotBeOpenedIsNamedAndNothingListens) {
  Sim sim;
  SessionRecorder recorder(sim, "/no/such/folder/x.fds", {}, "test");
  EXPECT_NE(recorder.error().find("/no/such/folder/x.fds"), std::string::npos);
  EXPECT_TRUE(sim.observers.empty());
}

// The recorder writes exactly the commands the table marks as recorded inputs, each a line the
// reader takes back as that command with every argument in place.
TEST(SessionRecorder, WritesTheTablesRecordedCommands) {
  using Kind = OperatorInput::Kind;
  std::vector<OperatorInput> inputs;
  for (const Kind kind :
       {Kind::click_display_window, Kind::press_caption_label, Kind::release_caption_label,
        Kind::click_caption_label, Kind::click_preset_label, Kind::click_label1, Kind::click_label3,
        Kind::scroll, Kind::restart, Kind::open, Kind::step, Kind::rewind}) {
    OperatorInput input;
    input.kind = kind;
    input.n = 5;
    input.value = 90;
    input.path = "a \"b\".flight";
    input.back_ms = 10000;
    inputs.push_back(input);
  }
  OperatorInput preset;  // a restart with a preset takes its argument
  preset.kind = Kind::restart;
  preset.preset = 3;
  inputs.push_back(preset);
  // What only a script does: a value set, the main tick and another handler run by hand.
  inputs.push_back({.kind = Kind::set, .name = "kurs", .text = "270"});
  inputs.push_back({.kind = Kind::set, .name = "stan_wiazki_ILS", .text = "\"a \\\"b\\\"\""});
  inputs.push_back({.kind = Kind::fire, .n = ctl::kMainTickTimer});
  inputs.push_back({.kind = Kind::fire, .n = 7});
  // The instructor's conditions, each as its line.
  for (const char* line :
       {"wind 270 20 at 1000 300 40", "turbulence light seed 3", "fail engine 1", "repair all"})
    inputs.push_back({.kind = Kind::conditions, .text = line});
  // The student's gain given, and given back.
  inputs.push_back({.kind = Kind::tune, .n = 11, .text = "20"});
  inputs.push_back({.kind = Kind::tune, .n = 11});
  std::vector<std::string> lines;
  for (const OperatorInput& input : inputs) lines.push_back(input_line(input));
  for (const std::string& run : run_lines(kMaxRunMs + 1)) lines.push_back(run);

  std::set<Command> written;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    Lexer lexer(line);
    const Token first = *lexer.next();
    const CommandSpec* command = read_command(lexer, first);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->recorded);
    Arguments args(command->arguments, lexer.words());
    while (args.more()) args.next();
    EXPECT_TRUE(args.may_end());
    written.insert(command->id);
  }
  std::set<Command> recorded;
  for (const CommandSpec& c : command_table())
    if (c.recorded) recorded.insert(c.id);
  EXPECT_EQ(written, recorded);
}

}  // namespace
}  // namespace fd
