// The lesson lines in the batch tool: what each does, how a failed check is reported, what the
// lines of `when` and `whenever` may do and when they stop, and the scripted student.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/name_table.h"
#include "deck/script_error.h"
#include "script/mistakes.h"
#include "script/script_runner.h"
#include "script/student_script.h"
#include "tests/support/files.h"
#include "tests/support/in_process_script.h"

namespace fd {
namespace {

using testing::lines_of;
using testing::Outcome;
using testing::read_file;
using testing::run;
using testing::ScratchFolder;

constexpr int kChecksFailed = 1;
constexpr int kLineError = 2;

// The value `print` shows for a name after `script`.
std::string printed(const std::string& script, const std::string& name) {
  const Outcome o = run(script + "print " + name + "\n");
  const std::vector<std::string> lines = lines_of(o.out);
  return lines.empty() ? "" : lines.back().substr(name.size() + 1);
}

// Whoever runs the script hears what is said, every graded line and the score, as they come,
// beside the batch tool, which still reports the failed line.
TEST(LessonLines, HooksHearSaysChecksAndTheScore) {
  std::string heard;
  BatchOptions hooked;
  hooked.lesson = std::make_shared<LessonEvents>();
  const Subscription says = hooked.lesson->said.subscribe(
      [&](const std::string& text) { heard += "say " + text + "\n"; });
  const Subscription checks = hooked.lesson->checked.subscribe([&](const CheckResult& c) {
    heard += "check " + std::to_string(c.line) + " " + c.what + (c.passed ? " passed" : " failed") +
             " at " + std::to_string(c.at_ms) + "\n";
  });
  const Subscription scores = hooked.lesson->scored.subscribe([&](const ApproachScore& s) {
    heard += std::string("score ") + (s.captured() ? "captured" : "none") + "\n";
  });
  const Outcome o =
      run("when time >= 300 do say \"late\"\nexpect time == 0\nrun until time >= 500 within 600\n"
          "run until time > 500\nwhen time >= 1000 do scroll VScroll1 400\nrun 500\nscore\n",
          hooked);
  EXPECT_EQ(o.status, kChecksFailed);
  EXPECT_EQ(heard,
            "check 2 time == 0 passed at 0\nsay late\ncheck 3 time >= 500 passed at 500\n"
            "check 5 when time >= 1000 do scroll VScroll1 400 failed at 1000\nscore none\n");
  EXPECT_NE(o.err.find("when time >= 1000 do scroll VScroll1 400"), std::string::npos)
      << "the batch tool hears the failed line beside them: " << o.err;
}

TEST(LessonLines, SayPrintsItsTextUnquoted) {
  const Outcome o = run("say \"Wiązka aktywna: engage \\\"A\\\"\"\n");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "say: Wiązka aktywna: engage \"A\"\n");
}

// `show` points at a control by its plain name: heard by whoever frames it, silent in the
// batch tool's output and without effect on the flight; a word that names no control on the
// panel is an error naming it.
TEST(LessonLines, ShowPointsAtAControlAndChangesNothing) {
  std::string heard;
  BatchOptions hooked;
  hooked.lesson = std::make_shared<LessonEvents>();
  const Subscription shows = hooked.lesson->shown.subscribe(
      [&](const std::string& control) { heard += "show " + control + "\n"; });
  const std::string flight = "scroll heading_bar 90\nrun 20000\n";
  const Outcome shown = run("show heading_bar\n" + flight +
                                "when time >= 25000 do show gear_down_button\nrun 6000\nshow map\n"
                                "dump\n",
                            hooked);
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(heard, "show heading_bar\nshow gear_down_button\nshow map\n");
  const Outcome plain = run(flight + "run 6000\ndump\n");
  EXPECT_EQ(shown.out, plain.out);
  for (const char* wrong : {"show heading", "show Timer1", "show", "show heading_bar speed_bar"}) {
    SCOPED_TRACE(wrong);
    const Outcome o = run(std::string(wrong) + "\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("<stdin>:1:"), std::string::npos) << o.err;
  }
  EXPECT_NE(run("show heading\n").err.find("not a control on the panel"), std::string::npos);
}

TEST(LessonLines, AFailedCheckNamesItsLineConditionAndValuesAndTheScriptGoesOn) {
  const std::string altitude = printed("run 1000\n", "wysokosc");
  const Outcome o = run(
      "run 1000\nexpect wysokosc > 2000 and kurs == 180 or wysokosc > 3000\nexpect kurs == 180\n"
      "run until VScroll1.value == 90 within 500\nprint time\n");
  EXPECT_EQ(o.status, kChecksFailed);
  EXPECT_EQ(o.out, "time=1500\n");
  // In an instructor's words: what each name is, the values rounded as the panel shows them.
  EXPECT_EQ(o.err,
            "flightdeck-batch: <stdin>:2: expected (altitude above 2000 m and course at 180°) or "
            "altitude above 3000 m; altitude was " +
                amount_words(std::stod(altitude), "m") +
                " and course 180.0°\n"
                "flightdeck-batch: <stdin>:4: course setpoint at 90° not reached within 500 ms; it "
                "was 180.0°\n"
                "flightdeck-batch: 2 of 3 checks failed\n");
}

TEST(LessonLines, ALineErrorAfterAFailedCheckStillEndsTheRunWithStatusTwo) {
  const Outcome o = run("expect time > 0\nbogus\n");
  EXPECT_EQ(o.status, kLineError);
  EXPECT_EQ(o.err,
            "flightdeck-batch: <stdin>:1: expected time above 0 ms; it was 0 ms\n"
            "flightdeck-batch: <stdin>:2: unknown command bogus\n");
}

// Without `within` a run until may run as long as a `run` line may; not met by then, it fails.
TEST(LessonLines, RunUntilIsBoundedByTheLongestRun) {
  BatchOptions quick;
  quick.max_run_ms = 10000;
  const Outcome o = run("run until wysokosc > 5000\nprint time\n", quick);
  EXPECT_EQ(o.status, kChecksFailed);
  EXPECT_EQ(o.out, "time=10000\n");
  EXPECT_NE(o.err.find("<stdin>:1: altitude above 5000 m not reached within 10 s, the longest a "
                       "line may run; it was "),
            std::string::npos)
      << o.err;
}

TEST(LessonLines, ScoreIsEmptyWithoutAnApproach) {
  const Outcome o = run("run 5000\nscore\n");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out,
            "distance from the localizer centre line: no value yet\n"
            "distance from the glide path: no value yet\n"
            "RMS distance from the localizer centre line: no value yet\n"
            "largest distance from the localizer centre line: no value yet\n"
            "RMS distance from the glide path: no value yet\n"
            "largest distance from the glide path: no value yet\n"
            "vertical speed at touchdown: no value yet\n"
            "distance past the threshold at touchdown: no value yet\n"
            "touchdown verdict: no value yet\n");
}

// Pressing "Course [deg]" enables Timer3 until the release: `when` acts the first time the
// condition becomes true, `whenever` each time, both at the first event after the input (the
// joystick poll's, every 100 ms).
TEST(LessonLines, WhenActsOnceAndWheneverEachTime) {
  const Outcome o =
      run("when Timer3.enabled == true do say \"first press\"\n"
          "whenever Timer3.enabled == true do print time\n"
          "press Etykietka 5\nrun 300\nrelease Etykietka 5\nrun 300\n"
          "press Etykietka 5\nrun 300\nrelease Etykietka 5\nrun 300\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "say: first press\ntime=100\ntime=700\n");
}

// A condition that holds already when its line is read has not become true: it acts only after
// it has not held at some event.
TEST(LessonLines, AConditionHoldingAlreadyWaitsToBecomeTrueAgain) {
  const Outcome o =
      run("whenever Timer3.enabled == false do print time\nrun 1000\n"
          "press Etykietka 5\nrun 300\nrelease Etykietka 5\nrun 300\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "time=1400\n");
}

// A `when` at Timer7's 250 ms event, where no other event is due, does what the same line does
// placed after a `run` to that instant.
TEST(LessonLines, WhenCommandsActAsTheSameLinesAfterARun) {
  const std::vector<std::string> commands = {
      "click Okno_wyswietlania 20", "click Okno_wyswietlania 4",
      "press Etykietka 6",          "release Etykietka 6",
      "scroll VScroll1 90",         "set zapas_paliwa 5000",
      "print time wysokosc",        "say \"now\""};
  for (const std::string& command : commands) {
    const Outcome inline_line = run("run 250\n" + command + "\nrun 3000\ndump\n");
    const Outcome when_line = run("when time >= 250 do " + command + "\nrun 3250\ndump\n");
    ASSERT_EQ(inline_line.status, 0) << inline_line.err;
    EXPECT_EQ(when_line.status, 0) << command << when_line.err;
    EXPECT_EQ(when_line.out, inline_line.out) << command;
  }
}

TEST(LessonLines, WhenCommandsSaveAndTrace) {
  ScratchFolder dir("fd_lesson_files");
  ASSERT_TRUE(dir.made());
  const std::string saved = (dir / "when.flight").string();
  const std::string traced = (dir / "when.csv").string();
  const Outcome o = run("when time >= 250 do save \"" + saved + "\"\nwhen time >= 250 do trace \"" +
                        traced + "\" 500 time wysokosc\nrun 1500\n");
  ASSERT_EQ(o.status, 0) << o.err;
  const Outcome reference = run("run 250\nsave \"" + (dir / "run.flight").string() + "\"\n");
  ASSERT_EQ(reference.status, 0) << reference.err;
  EXPECT_EQ(read_file(saved), read_file(dir / "run.flight"));
  const std::vector<std::string> rows = lines_of(read_file(traced));
  ASSERT_EQ(rows.size(), 4u) << read_file(traced);
  EXPECT_EQ(rows[0], "time,time,wysokosc");
  EXPECT_EQ(rows[1].substr(0, 4), "250,");
  EXPECT_EQ(rows[3].substr(0, 5), "1250,");
}

// What a command cannot do when its condition comes true is a failure of its line; the clock
// and the script go on.
TEST(LessonLines, AFailingWhenCommandIsAFailedLine) {
  const Outcome o = run("when time >= 250 do scroll VScroll4 900\nrun 1000\nprint time\n");
  EXPECT_EQ(o.status, kChecksFailed);
  EXPECT_EQ(o.out, "time=1000\n");
  EXPECT_EQ(
      o.err,
      "flightdeck-batch: <stdin>:1: when time >= 250 do scroll VScroll4 900: VScroll4 value must "
      "be a whole number from 40 to 870, not 900\n"
      "flightdeck-batch: 1 of 1 checks failed\n");
}

TEST(LessonLines, RestartAndLoadClearTheWhenLines) {
  ScratchFolder dir("fd_lesson_clear");
  ASSERT_TRUE(dir.made());
  const std::string saved = (dir / "start.flight").string();
  ASSERT_EQ(run("save \"" + saved + "\"\n").status, 0);
  for (const std::string& clear :
       std::vector<std::string>{"restart", "restart 2", "load \"" + saved + "\""}) {
    const Outcome o = run("when time >= 250 do print time\nwhenever time >= 0 do print time\n" +
                          clear + "\nrun 1000\nwhen time >= 1250 do say \"after\"\nrun 1000\n");
    EXPECT_EQ(o.status, 0) << clear << o.err;
    EXPECT_EQ(o.out, "say: after\n") << clear;
  }
}

// Looking at the flight never changes it: the same approach with and without `when` lines that
// print ends in the same state.
TEST(LessonLines, ConditionsNeverChangeTheFlight) {
  const std::string approach =
      "set xp 150\nset yp 251\nset kurs 270\nscroll VScroll1 270\nset wysokosc 600\n"
      "scroll VScroll6 600\nset V 69.44444444444444\nscroll VScroll4 250\nrun 1000\n"
      "click Okno_wyswietlania 4\n";
  const std::string watching =
      "whenever wysokosc < 300 or Vpionowa < -5 do print time wysokosc Etykietka[1].caption\n"
      "when stan_auto_reg_ILS_wysokosci == \"M\" do print time\n"
      "whenever score_glide_path > 5 do print score_glide_path\n";
  const Outcome plain = run(approach + "run 600000\ndump\n");
  const Outcome watched = run(approach + watching + "run 600000\ndump\n");
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(watched.status, 0) << watched.err;
  ASSERT_GT(watched.out.size(), plain.out.size() + 100) << "the when lines printed nothing";
  EXPECT_EQ(watched.out.substr(watched.out.size() - plain.out.size()), plain.out);
}

// The student's inputs come at the instants its run lines give, as the same lines written into
// the script would.
TEST(Student, InputsComeWhereTheirRunLinesPutThem) {
  auto student = std::make_shared<StudentScript>();
  std::istringstream in(
      "# the student\nrun 250\nclick Okno_wyswietlania 20\nrun 1000\nscroll VScroll1 90\n"
      "press Etykietka 5\nrun 300\nrelease Etykietka 5\nrun 1000000\n");
  *student = read_student_script(in, "student.fds");
  BatchOptions with_student;
  with_student.student = student;
  const Outcome lesson = run("run 5000\ndump\n", with_student);
  const Outcome inline_lines =
      run("run 250\nclick Okno_wyswietlania 20\nrun 1000\nscroll VScroll1 90\npress Etykietka 5\n"
          "run 300\nrelease Etykietka 5\nrun 3450\ndump\n");
  ASSERT_EQ(inline_lines.status, 0) << inline_lines.err;
  EXPECT_EQ(lesson.status, 0) << lesson.err;
  EXPECT_EQ(lesson.out, inline_lines.out);
}

// The student's time passes only while the lesson runs the clock, whatever restarts it makes;
// a run until that the student's input satisfies ends at the event after it.
TEST(Student, TimePassesWithTheLessonsRuns) {
  auto student = std::make_shared<StudentScript>();
  std::istringstream in("run 1500\nscroll VScroll1 90\nrun 1700\nscroll VScroll2 10\n");
  *student = read_student_script(in, "student.fds");
  BatchOptions with_student;
  with_student.student = student;
  const Outcome lesson =
      run("restart 4\nrun 1000\nrestart\nprint VScroll1.value\nrun until VScroll1.value == 90\n"
          "print time\nrun until VScroll2.value == 10 within 5000\nprint time VScroll2.value\n",
          with_student);
  EXPECT_EQ(lesson.status, 0) << lesson.err;
  EXPECT_EQ(lesson.out, "VScroll1.value=180\ntime=600\ntime=2250\nVScroll2.value=10\n");
}

TEST(Student, AnInputThatCannotBeMadeStopsTheLessonLine) {
  auto student = std::make_shared<StudentScript>();
  std::istringstream in("run 700\nclick Okno_wyswietlania 26\n");
  *student = read_student_script(in, "student.fds");
  BatchOptions with_student;
  with_student.student = student;
  const Outcome o = run("print time\nrun 1000\nprint time\n", with_student);
  EXPECT_EQ(o.status, kLineError);
  EXPECT_EQ(o.out, "time=0\n");
  EXPECT_EQ(o.err,
            "flightdeck-batch: student.fds:2: Okno_wyswietlania has no member 26 (while <stdin>:2 "
            "ran the clock)\n");
}

TEST(Student, ScriptsHoldOnlyRunsAndInputs) {
  const struct {
    std::string script;
    std::string error;  // empty: read
  } cases[] = {
      {"\xEF\xBB\xBF# a comment\n\nrun 5\r\nclick Label3\npress Etykietka 5\nrelease Etykietka 5\n"
       "scroll VScroll1 5\n",
       ""},
      {"run 5\nset V 5\n",
       "student.fds:2: a student's script takes run, click, press, release, scroll, rewind, tune "
       "or untune, not set"},
      {"restart\n",
       "student.fds:1: a student's script takes run, click, press, release, scroll, rewind, tune "
       "or untune"},
      {"fly\n",
       "student.fds:1: a student's script takes run, click, press, release, scroll, rewind, tune "
       "or untune"},
      {"\"click\" Label3\n", "student.fds:1: command is written without quotes"},
      {"run\n", "student.fds:1: missing time in ms"},
      {"run 5 6\n", "student.fds:1: extra argument 6"},
      {"run \"5\"\n", "student.fds:1: time in ms is written without quotes"},
      {"run -5\n",
       "student.fds:1: run time in ms must be a whole number from 0 to 1000000000, not -5"},
      {"click \"Label3\n", "student.fds:1: unterminated quote"},
      {"run 5\n\x01\n", "student.fds:2: control byte at column 1"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.script);
    try {
      read_student_script(in, "student.fds");
      EXPECT_EQ(c.error, "") << c.script;
    } catch (const LineError& e) {
      EXPECT_NE(c.error, "") << c.script << ": " << e.message();
      EXPECT_EQ(e.message().rfind(c.error, 0), 0u) << e.message();
    }
  }
}

TEST(Student, InputsKeepTheirInstants) {
  std::istringstream in("run 5\nclick Label3\nclick Label3\nrun 10\n# x\nscroll VScroll1 5\n");
  const StudentScript s = read_student_script(in, "student.fds");
  ASSERT_EQ(s.inputs.size(), 3u);
  EXPECT_EQ(s.inputs[0].at_ms, 5);
  EXPECT_EQ(s.inputs[1].at_ms, 5);
  EXPECT_EQ(s.inputs[2].at_ms, 15);
  EXPECT_EQ(s.inputs[2].line, 6);
  EXPECT_EQ(s.inputs[2].text, "scroll VScroll1 5");
}

}  // namespace
}  // namespace fd
