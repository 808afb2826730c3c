#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "script/script_runner.h"
#include "tests/support/files.h"

namespace fd {
namespace {

using testing::lines_of;
using testing::read_file;

namespace fs = std::filesystem;

struct Process {
  bool exited = false;  // false when it died by a signal
  int status = -1;
  std::string out;
  std::string err;
};

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Runs the real flightdeck-batch in its own scratch folder.
class BatchExe : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.made()); }

  // `args` are already quoted for the shell; stdin comes from `input` (a file in the folder).
  Process run(const std::string& args, const std::string& input = "/dev/null",
              const std::string& env = "LC_ALL=C") {
    const std::string command = "cd " + quoted(dir_.path().string()) + " && " + env + " " +
                                quoted(FD_BATCH_EXE) + " " + args + " < " + quoted(input) +
                                " > out.txt 2> err.txt";
    const int raw = std::system(command.c_str());
    Process p;
    p.exited = WIFEXITED(raw);
    p.status = p.exited ? WEXITSTATUS(raw) : -1;
    p.out = read_file(dir_ / "out.txt");
    p.err = read_file(dir_ / "err.txt");
    return p;
  }
  fs::path file(const std::string& name, const std::string& text) {
    write_file(dir_ / name, text);
    return dir_ / name;
  }

  testing::ScratchFolder dir_{"fd-batch"};
};

const std::string kShortScript = "print time\nrun 1000\nprint time\n";
const std::string kShortOutput = "time=0\ntime=1000\n";

// A few simulated minutes with the operator at work, then every variable and the panel's texts.
std::string long_script() {
  std::string s =
      "run 60000\n"
      "scroll VScroll1 90\n"
      "click Okno_wyswietlania 20\n"
      "run 60000\n"
      "scroll VScroll6 1500\n"
      "click Okno_wyswietlania 28\n"
      "press Etykietka 5\n"
      "run 700\n"
      "release Etykietka 5\n"
      "run 120000\n"
      "dump\n";
  for (int n = 0; n <= 36; ++n)
    if (n != 26) s += "print Okno_wyswietlania[" + std::to_string(n) + "].caption\n";
  for (int n : {0, 1, 16, 17})
    s += "print Etykietka[" + std::to_string(n) + "].caption Etykietka[" + std::to_string(n) +
         "].visible\n";
  for (int r = 0; r <= 20; ++r)
    s += "print diag_left[" + std::to_string(r) + "].value diag_right[" + std::to_string(r) +
         "].value\n";
  return s;
}

// A script file that reads no picture runs with the pictures drawing nothing, as the headless
// build runs it; through a pipe, where the tool cannot look ahead, the pictures draw. Both print
// the same, and so does a script that does read a picture.
TEST_F(BatchExe, PicturesDrawnOrNotTheScriptPrintsTheSame) {
  for (const std::string& script :
       {long_script(), long_script() + "pixel Picture3 50 40\npixel Picture1 240 147\n"}) {
    file("s.fds", script);
    const Process whole = run("s.fds");
    const Process redirected = run("-", (dir_ / "s.fds").string());
    const std::string pipe = "cd " + quoted(dir_.path().string()) + " && cat s.fds | " +
                             quoted(FD_BATCH_EXE) + " - > piped.txt";
    ASSERT_EQ(std::system(pipe.c_str()), 0);
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(redirected.out, whole.out);
    EXPECT_EQ(read_file(dir_ / "piped.txt"), whole.out);
  }
}

TEST_F(BatchExe, ReadsTheScriptFile) {
  file("short.fds", kShortScript);
  const Process p = run("short.fds");
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.out, kShortOutput);
  EXPECT_EQ(p.err, "");
}

TEST_F(BatchExe, ReadsStandardInputWithoutAnArgumentOrWithADash) {
  const fs::path script = file("short.fds", kShortScript);
  for (const std::string args : {"", "-"}) {
    SCOPED_TRACE("args: " + args);
    const Process p = run(args, script.string());
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.out, kShortOutput);
  }
}

TEST_F(BatchExe, AMissingFileIsReportedWithStatus2) {
  const Process p = run("no-such-script.fds");
  EXPECT_TRUE(p.exited);
  EXPECT_EQ(p.status, 2);
  EXPECT_EQ(p.out, "");
  EXPECT_NE(p.err.find("cannot read no-such-script.fds"), std::string::npos) << p.err;
}

TEST_F(BatchExe, AFolderIsReportedWithStatus2) {
  fs::create_directory(dir_ / "folder");
  const Process p = run("folder");
  EXPECT_EQ(p.status, 2);
  EXPECT_NE(p.err.find("cannot read folder"), std::string::npos) << p.err;
}

TEST_F(BatchExe, EndlessInputEndsWithAnError) {
  for (const auto& [args, input] :
       {std::pair<std::string, std::string>{"-", "/dev/zero"}, {"", "/dev/zero"}}) {
    SCOPED_TRACE(args + " < " + input);
    const Process p = run(args, input);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(p.err, "flightdeck-batch: <stdin>:1: longer than 65536 bytes\n");
  }
}

TEST_F(BatchExe, AScriptFileMustBeARegularFile) {
  // Standard input may be a pipe or a device; a script named on the command line is a file. A
  // named pipe with no writer would wait for ever, a device might never end.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.fds").c_str(), 0600), 0);
  for (const auto& [args, reason] :
       {std::pair<std::string, std::string>{"/dev/zero", "/dev/zero: is a device, not a file"},
        {"pipe.fds", "pipe.fds: is a named pipe, not a file"}}) {
    const Process p = run(args, "/dev/null", "LC_ALL=C timeout 10");
    EXPECT_EQ(p.status, 2) << args;
    EXPECT_EQ(p.err, "flightdeck-batch: cannot read " + reason + "\n");
  }
}

TEST_F(BatchExe, AnUnreadableStandardInputIsReportedWithStatus2) {
  fs::create_directory(dir_ / "folder");
  const Process folder = run("-", (dir_ / "folder").string());
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.err, "flightdeck-batch: cannot read standard input: it is a directory\n");

  for (const std::string args : {"", "-"}) {
    const std::string command = "cd " + quoted(dir_.path().string()) + " && " +
                                quoted(FD_BATCH_EXE) + " " + args + " <&- > out.txt 2> err.txt";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2) << "closed standard input, args: " << args;
    const std::string err = read_file(dir_ / "err.txt");
    // Refused when looked at, or when its first line is read.
    EXPECT_TRUE(err.starts_with("flightdeck-batch: cannot read standard input: ") ||
                err == "flightdeck-batch: <stdin>:1: cannot read this line\n")
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

TEST_F(BatchExe, TwoScriptsAreAUsageError) {
  const Process p = run("a.fds b.fds");
  EXPECT_EQ(p.status, 2);
  EXPECT_EQ(p.err,
            "flightdeck-batch: one script at a time, not 2\n"
            "Try 'flightdeck-batch --help' for more information.\n");
}

// The command line as GNU tools read theirs: help anywhere, `--` ends the options, one wording
// for a mistake, the version with its licence.
TEST_F(BatchExe, TheCommandLineBehavesAsGnuToolsDo) {
  file("d.fds", "print time\n");
  file("-d.fds", "print wysokosc\n");
  const std::string kTry = "Try 'flightdeck-batch --help' for more information.\n";
  const struct {
    const char* args;
    int status;
    const char* out_start;  // what standard output starts with
    std::string err;
  } cases[] = {
      {"--help", 0, "Usage: flightdeck-batch", ""},
      {"-h", 0, "Usage: flightdeck-batch", ""},
      {"d.fds --help", 0, "Usage: flightdeck-batch", ""},
      {"--studnet x --help", 0, "Usage: flightdeck-batch", ""},
      {"--version", 0, "flightdeck-batch ", ""},
      {"-- d.fds", 0, "time=0\n", ""},
      {"-- -d.fds", 0, "wysokosc=", ""},
      {"d.fds", 0, "time=0\n", ""},
      {"--studnet x", 2, "", "flightdeck-batch: unrecognized option '--studnet'\n" + kTry},
      {"-x", 2, "", "flightdeck-batch: invalid option -- 'x'\n" + kTry},
      {"--student", 2, "", "flightdeck-batch: option '--student' requires an argument\n" + kTry},
      {"--names=all", 2, "",
       "flightdeck-batch: option '--names' doesn't allow an argument\n" + kTry},
      {"d.fds d.fds", 2, "", "flightdeck-batch: one script at a time, not 2\n" + kTry},
      {"--names", 0, "Every name", ""},
  };
  for (const auto& c : cases) {
    const Process p = run(c.args);
    EXPECT_EQ(p.status, c.status) << c.args;
    EXPECT_EQ(p.out.rfind(c.out_start, 0), 0u) << c.args << ": " << p.out.substr(0, 200);
    EXPECT_EQ(p.err, c.err) << c.args;
  }
  // Help within 80 columns; the version in GNU form.
  std::istringstream help(run("--help").out);
  for (std::string line; std::getline(help, line);) EXPECT_LE(line.size(), 80u) << line;
  const std::string version = run("--version").out;
  EXPECT_NE(version.find("\nCopyright (C) "), std::string::npos) << version;
  EXPECT_NE(version.find("\nLicense Expat"), std::string::npos) << version;
}

TEST_F(BatchExe, HelpPrintsTheUsage) {
  const Process p = run("--help");
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.out.rfind("Usage: flightdeck-batch [--student=STUDENT.fds] [SCRIPT]\n", 0), 0u)
      << p.out;
}

// The lessons shipped in docs/lessons/, each played with its good and its poor student: the
// good one passes every check, the poor one fails exactly the checks named, on their lines.
TEST_F(BatchExe, LessonsPassWithTheGoodStudentAndNameWhatThePoorOneFailed) {
  const struct {
    const char* lesson;
    int checks;
    std::vector<std::string> poor_failures;  // the poor student's messages, in order
  } lessons[] = {
      {"heading",
       7,
       {":15: expected bank limit at most 15°; it was 30.0°",
        ":19: expected bank between -15° and 15°; it was -30.0°"}},
      {"climb",
       7,
       {":11: expected vertical-speed limit or setpoint at 3 m/s; it was 5.0 m/s",
        ":15: expected vertical speed between 2.5 m/s and 3.2 m/s; it was 5.0 m/s"}},
      {"approach",
       10,
       {":23: expected speed setpoint at most 250 km/h; it was 350 km/h",
        ":29: expected stabilized at the gate; it was not",
        ":39: expected gear down at touchdown; it was not",
        ":42: expected touched down softer than a firm landing; it was not",
        ":43: expected approach grade \"stabilized, landed in the zone\"; it was \"gear up\""}},
      {"speed",
       4,
       {":11: expected autothrottle mode \"A\"; it was \"M\"",
        ":15: expected speed between 245 km/h and 255 km/h; it was 352 km/h"}},
      {"altitude",
       5,
       {":11: expected altitude mode \"A\"; it was \"M\"",
        ":14: altitude below 805 m not reached within 180 s; it was 1013 m",
        ":16: expected altitude between 795 m and 805 m; it was 1015 m"}},
      {"flaps",
       6,
       {":13: expected speed at most 260 km/h; it was 350 km/h",
        ":16: expected speed at most 260 km/h; it was 348 km/h",
        ":21: expected speed between 245 km/h and 255 km/h; it was 240 km/h"}},
      {"tower",
       4,
       {":17: course setpoint at 201° not reached within 60 s; it was 230.0°",
        ":19: course between 200° and 202° not reached within 120 s; it was 230.1°",
        ":21: expected course between 200° and 202°; it was 230.1°"}},
      {"tuning",
       13,
       {":31: expected altitude hold's overshoot, % of the step below 10%; it was 30.4%"}},
      {"stall",
       8,
       {":16: autothrottle mode \"A\" not reached within 10 s; it was \"M\"",
        ":19: altitude mode \"A\" not reached within 60 s; it was \"M\"",
        ":23: altitude above 990 m not reached within 180 s; it was 0 m",
        ":25: expected altitude between 990 m and 1010 m; it was 0 m",
        ":26: expected speed between 340 km/h and 360 km/h; it was 0 km/h"}},
  };
  const std::string docs = std::string(FD_SOURCE_DIR) + "/docs/lessons/";
  for (const auto& l : lessons) {
    const std::string lesson_path = docs + l.lesson + ".fds";
    const std::string lesson = quoted(lesson_path);
    const Process good = run("--student " + quoted(docs + l.lesson + "-good.fds") + " " + lesson);
    EXPECT_EQ(good.status, 0) << l.lesson << "\n" << good.err;
    EXPECT_EQ(good.err, "flightdeck-batch: " + std::to_string(l.checks) + " of " +
                            std::to_string(l.checks) + " checks passed\n")
        << l.lesson;
    EXPECT_NE(good.out.find("say: "), std::string::npos) << l.lesson;

    const Process poor = run("--student=" + quoted(docs + l.lesson + "-poor.fds") + " " + lesson);
    EXPECT_EQ(poor.status, 1) << l.lesson << "\n" << poor.err;
    std::string expected;
    for (const std::string& failure : l.poor_failures)
      expected += "flightdeck-batch: " + lesson_path + failure + "\n";
    expected += "flightdeck-batch: " + std::to_string(l.poor_failures.size()) + " of " +
                std::to_string(l.checks) + " checks failed\n";
    EXPECT_EQ(poor.err, expected) << l.lesson;
  }
}

// The approach lesson fails each student for what an instructor would name: a landing gear up,
// one short of the runway, an approach unstabilized at the 300 m gate; no praise for any of them.
TEST_F(BatchExe, TheApproachLessonNamesWhyAnApproachFailed) {
  const struct {
    const char* student;
    std::vector<std::string> failures;
    const char* grade;
  } students[] = {
      {"gear-up",
       {":29: expected stabilized at the gate; it was not",
        ":39: expected gear down at touchdown; it was not"},
       "gear up"},
      {"short",
       {":29: expected stabilized at the gate; it was not",
        ":40: expected touched down on the runway; it was not",
        ":41: expected touched down in the touchdown zone; it was not"},
       "landed short of the runway"},
      {"late", {":29: expected stabilized at the gate; it was not"}, "unstabilized"},
  };
  const std::string docs = std::string(FD_SOURCE_DIR) + "/docs/lessons/";
  const std::string lesson_path = docs + "approach.fds";
  for (const auto& s : students) {
    const Process p = run("--student " + quoted(docs + "approach-" + s.student + ".fds") + " " +
                          quoted(lesson_path));
    EXPECT_EQ(p.status, 1) << s.student << "\n" << p.err;
    std::string expected;
    for (const std::string& failure : s.failures)
      expected += "flightdeck-batch: " + lesson_path + failure + "\n";
    expected += "flightdeck-batch: " + lesson_path +
                ":43: expected approach grade \"stabilized, landed in the zone\"; it was \"" +
                s.grade + "\"\n";
    expected +=
        "flightdeck-batch: " + std::to_string(s.failures.size() + 1) + " of 10 checks failed\n";
    EXPECT_EQ(p.err, expected) << s.student;
    EXPECT_NE(p.out.find("approach grade: " + std::string(s.grade) + "\n"), std::string::npos)
        << s.student;
    EXPECT_EQ(p.out.find("well flown"), std::string::npos) << s.student;
    EXPECT_NE(p.out.find("say: Not yet"), std::string::npos) << s.student;
  }
}

// An input the student's script times after the lesson's clock stopped is told, not dropped.
TEST_F(BatchExe, AStudentsInputAfterTheLessonsEndIsReported) {
  file("lesson.fds", "run 2000\nexpect time == 2000\n");
  file("late.fds", "run 1000\nscroll VScroll1 90\nrun 2500\nscroll VScroll6 1500\n");
  const Process p = run("--student late.fds lesson.fds");
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.err,
            "flightdeck-batch: late.fds:4: scroll VScroll6 1500 at 3500 ms came after the "
            "lesson's end at 2 s: not played\n"
            "flightdeck-batch: 1 of 1 checks passed\n");
}

// A student who turns with the bank limit left at 30 fails a check, rewinds to the lesson's
// start, flies it well and passes: the failure after the mark is undone with the flight.
TEST_F(BatchExe, AStudentWhoRewindsAndThenFliesWellPasses) {
  const std::string lesson = std::string(FD_SOURCE_DIR) + "/docs/lessons/heading.fds";
  file("rewound.fds",
       "run 3000\nscroll VScroll1 90\nrun 9000\nrewind 10000\nrun 4000\nscroll VScroll2 15\n"
       "run 3000\nscroll VScroll1 90\n");
  const Process p = run("--student rewound.fds " + quoted(lesson));
  EXPECT_EQ(p.status, 0) << p.err;
  const Process good =
      run("--student " + quoted(std::string(FD_SOURCE_DIR) + "/docs/lessons/heading-good.fds") +
          " " + quoted(lesson));
  ASSERT_EQ(good.status, 0) << good.err;
  // Told as it happened, then undone: the count is the good student's.
  EXPECT_EQ(p.err, "flightdeck-batch: " + lesson +
                       ":15: expected bank limit at most 15°; it was 30.0°\n" + good.err);
  // What the lesson said up to the rewind, then all of it again as the good student hears it.
  EXPECT_TRUE(p.out.ends_with(good.out)) << p.out;
  // The gradebook's row holds the checks that stand, as the good student's does.
  const std::string env = "SOURCE_DATE_EPOCH=0";
  ASSERT_EQ(
      run("--report rewound.csv --name x --student rewound.fds " + quoted(lesson), "/dev/null", env)
          .status,
      0);
  ASSERT_EQ(run("--report good.csv --name x --student " +
                    quoted(std::string(FD_SOURCE_DIR) + "/docs/lessons/heading-good.fds") + " " +
                    quoted(lesson),
                "/dev/null", env)
                .status,
            0);
  EXPECT_EQ(read_file(dir_ / "rewound.csv"), read_file(dir_ / "good.csv"));
}

// The gradebook: a row a run, the header once; the date from SOURCE_DATE_EPOCH so that two books
// compare byte for byte; ten runs side by side leave the same rows as ten one after another.
TEST_F(BatchExe, TheGradebookKeepsARowForEachRun) {
  const std::string docs = std::string(FD_SOURCE_DIR) + "/docs/lessons/";
  const std::string lesson = quoted(docs + "heading.fds");
  const std::string env = "LC_ALL=C SOURCE_DATE_EPOCH=86400";
  const Process good =
      run("--report book.csv --student " + quoted(docs + "heading-good.fds") + " " + lesson,
          "/dev/null", env);
  ASSERT_EQ(good.status, 0) << good.err;
  const Process poor = run("--report=book.csv --name \"Ann Lee\" --student " +
                               quoted(docs + "heading-poor.fds") + " " + lesson,
                           "/dev/null", env);
  ASSERT_EQ(poor.status, 1) << poor.err;
  const std::vector<std::string> rows = lines_of(read_file(dir_ / "book.csv"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].rfind("lesson,student,date,result,checks passed,checks failed,each check,"
                          "distance from the localizer centre line [m],",
                          0),
            0u)
      << rows[0];
  EXPECT_NE(rows[0].find(",stabilized at the gate,"), std::string::npos);
  const std::string heading = docs + "heading.fds";
  EXPECT_EQ(
      rows[1].rfind(
          heading + ",heading-good,1970-01-02,passed,7,0,line 14 passed; line 15 passed; ", 0),
      0u)
      << rows[1];
  EXPECT_EQ(rows[2].rfind(heading + ",Ann Lee,1970-01-02,failed,5,2,", 0), 0u) << rows[2];
  EXPECT_NE(rows[2].find("line 19 failed"), std::string::npos) << rows[2];
  for (const std::string& row : rows)
    EXPECT_EQ(std::count(row.begin(), row.end(), ','),
              std::count(rows[0].begin(), rows[0].end(), ','))
        << row;

  // Ten students one after another, then side by side.
  std::string one_by_one;
  std::string side_by_side;
  for (int i = 0; i < 10; ++i) {
    const std::string student = docs + (i % 2 == 0 ? "heading-good.fds" : "heading-poor.fds");
    const auto command = [&](const std::string& book) {
      return env + " " + quoted(FD_BATCH_EXE) + " --report " + book + " --name s" +
             std::to_string(i) + " --student " + quoted(student) + " " + lesson +
             " > /dev/null 2>&1";
    };
    one_by_one += command("one.csv") + "; ";
    side_by_side += command("side.csv") + " & ";
  }
  const std::string cd = "cd " + quoted(dir_.path().string()) + " && ";
  ASSERT_EQ(std::system((cd + one_by_one + "true").c_str()), 0);
  ASSERT_EQ(std::system((cd + "{ " + side_by_side + "wait; }").c_str()), 0);
  std::vector<std::string> one = lines_of(read_file(dir_ / "one.csv"));
  std::vector<std::string> side = lines_of(read_file(dir_ / "side.csv"));
  ASSERT_EQ(one.size(), 11u);
  ASSERT_EQ(side.size(), 11u);
  EXPECT_EQ(side.front(), one.front());  // the header, once, first
  std::sort(one.begin() + 1, one.end());
  std::sort(side.begin() + 1, side.end());
  EXPECT_EQ(side, one);
}

TEST_F(BatchExe, StudentScriptMistakesAreReportedBeforeTheLessonRuns) {
  file("lesson.fds", "print time\n");
  file("bad.fds", "run 100\nset V 5\n");
  const Process bad = run("--student bad.fds lesson.fds");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err,
            "flightdeck-batch: bad.fds:2: a student's script takes run, click, press, release, "
            "scroll, rewind, tune or untune, not set\n");
  const Process missing = run("--student nowhere.fds lesson.fds");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err.rfind("flightdeck-batch: cannot read nowhere.fds: ", 0), 0u) << missing.err;
  for (const char* args : {"--student", "--student a.fds --student b.fds lesson.fds"}) {
    const Process usage = run(args);
    EXPECT_EQ(usage.status, 2) << args;
    EXPECT_TRUE(usage.err.ends_with("Try 'flightdeck-batch --help' for more information.\n"))
        << args << ": " << usage.err;
  }
  // The lesson may come on standard input.
  file("student.fds", "run 100\nscroll VScroll1 90\n");
  const Process piped = run("--student student.fds", (dir_ / "lesson.fds").string());
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, "time=0\n");
}

TEST_F(BatchExe, AFailingLineKeepsTheOutputBeforeIt) {
  file("bad.fds", "print time\nrun 500\nbogus\nprint time\n");
  const Process p = run("bad.fds");
  EXPECT_EQ(p.status, 2);
  EXPECT_EQ(p.out, "time=0\n");
  EXPECT_EQ(p.err, "flightdeck-batch: bad.fds:3: unknown command bogus\n");
}

TEST_F(BatchExe, BinaryGarbageEndsWithAnErrorNotACrash) {
  std::mt19937 random(99);
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(random() % 256);
  file("garbage.bin", bytes);
  const Process p = run("garbage.bin");
  EXPECT_TRUE(p.exited);
  EXPECT_EQ(p.status, 2);
  EXPECT_EQ(p.err.rfind("flightdeck-batch: garbage.bin:", 0), 0u) << p.err;
}

TEST_F(BatchExe, TheSameScriptGivesByteIdenticalOutput) {
  file("long.fds", long_script());
  const Process first = run("long.fds");
  const Process second = run("long.fds");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_GT(first.out.size(), 1000u);
  EXPECT_EQ(first.out, second.out);

  // The library gives the same bytes in-process.
  std::istringstream in(long_script());
  std::ostringstream out, err;
  EXPECT_EQ(run_script(in, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), first.out);
}

// Shown texts take the locale's decimal comma; the script's own numbers keep the point.
TEST_F(BatchExe, ShownTextsFollowTheLocaleButScriptNumbersDoNot) {
  std::string env;
  for (const char* name : {"pl_PL.UTF-8", "pl_PL.utf8"}) {
    if (std::setlocale(LC_NUMERIC, name)) {
      env = std::string("LC_ALL=") + name;
      break;
    }
  }
  std::setlocale(LC_NUMERIC, "C");
  if (env.empty()) {
    // Build the Polish locale for this test alone when the system has none installed.
    fs::create_directory(dir_ / "locale");
    const std::string build = "localedef -i pl_PL -f UTF-8 " +
                              quoted((dir_ / "locale" / "pl_PL.UTF-8").string()) +
                              " > /dev/null 2>&1";
    if (std::system(build.c_str()) != 0) GTEST_SKIP() << "no Polish locale available";
    env = "LOCPATH=" + quoted((dir_ / "locale").string()) + " LC_ALL=pl_PL.UTF-8";
  }
  file("locale.fds",
       "set V 1.5\nprint V\ntrace t.csv 500 V Okno_wyswietlania[6].caption\nrun 500\n"
       "print Okno_wyswietlania[6].caption\n");
  const Process p = run("locale.fds", "/dev/null", env);
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.out, "V=1.5\nOkno_wyswietlania[6].caption=\"30,0\"\n");
  // A trace keeps the point in numbers and quotes the shown text with its comma.
  const std::string trace = read_file(dir_ / "t.csv");
  EXPECT_NE(trace.find("\n0,1.5,"), std::string::npos) << trace;
  EXPECT_NE(trace.find("\n500,2.9"), std::string::npos) << trace;
  EXPECT_NE(trace.find(",\"30,0\"\n"), std::string::npos) << trace;
}

TEST_F(BatchExe, ATraceThatCannotBeWrittenAtTheEndNamesItsLine) {
  // Files of the process may grow to 1 KB: the trace's rows, held until it is closed at the end
  // of the script, do not fit.
  file("t.fds", "print time\ntrace t.csv 1 V\nrun 200\n");
  const Process p = run("t.fds", "/dev/null", "trap '' XFSZ; ulimit -f 1; LC_ALL=C");
  EXPECT_EQ(p.status, 2);
  EXPECT_EQ(p.err, "flightdeck-batch: t.fds:2: cannot write \"t.csv\": File too large\n");
}

TEST_F(BatchExe, EveryFailureIsOneLineAndStatus2) {
  // What used to abort with an uncaught exception or hang ends with one line.
  fs::create_directory(dir_ / "folder.flight");
  ASSERT_EQ(::mkfifo((dir_ / "pipe.flight").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir_ / "pipe.csv").c_str(), 0600), 0);
  for (const std::string script :
       {"load folder.flight\n", "load pipe.flight\n", "load /dev/zero\n", "load /dev/urandom\n",
        "save pipe.flight\n", "trace pipe.csv 10 V\n"}) {
    file("s.fds", script);
    const Process p = run("s.fds", "/dev/null", "LC_ALL=C timeout 20");
    EXPECT_EQ(p.status, 2) << script;
    EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
    EXPECT_EQ(p.err.rfind("flightdeck-batch: s.fds:1: ", 0), 0u) << p.err;
  }
}

TEST_F(BatchExe, TheDemoScriptRuns) {
  const Process p = run(quoted(std::string(FD_SOURCE_DIR) + "/scripts/demo.fds"));
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_FALSE(p.out.empty());
}

}  // namespace
}  // namespace fd
