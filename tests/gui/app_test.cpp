#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/icon.h"

namespace {

struct Outcome {
  int exit_code;
  std::string out;
  std::string err;
};

// Runs a program with the display variables removed and `extra` added (a null value removes
// the variable).
Outcome run(const QString& program, const QStringList& args,
            const QList<std::pair<QString, QString>>& extra) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  for (const auto& [name, value] : extra) {
    if (value.isNull())
      env.remove(name);
    else
      env.insert(name, value);
  }
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(FD_SOURCE_DIR);
  process.start(program, args);
  if (!process.waitForStarted() || !process.waitForFinished(60000)) return {-1, "", ""};
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

TEST(App, RunsAndClosesOffscreen) {
  const Outcome r = run(FD_APP_EXE, {"--quit-after", "700"}, {{"QT_QPA_PLATFORM", "offscreen"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

// A session without a runtime folder (XDG_RUNTIME_DIR unset or empty, as under su or cron) gets
// none of the toolkit's warnings about it; the panel starts and quits as usual.
TEST(App, StartsQuietlyWithoutARuntimeFolder) {
  for (const QString& given : {QStringLiteral(""), QString()}) {
    const Outcome r = run(FD_APP_EXE, {"--quit-after", "300"},
                          {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", given}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err.find("XDG_RUNTIME_DIR"), std::string::npos) << r.err;
    if (!QFile::exists("/dev/input/js0")) {
      EXPECT_EQ(r.err, "");
    }
  }
}

// A joystick named on the command line that is missing or no joystick is one warning line, and
// the panel goes on (and quits on time) without it.
TEST(App, AJoystickThatCannotServeIsOneWarningAndThePanelGoesOn) {
  QTemporaryDir dir;
  struct Case {
    QString device;
    std::string why;
  };
  const Case cases[] = {
      {"/dev/zero", "not a joystick device"},
      {"/dev/urandom", "not a joystick device"},
      {"/no/such/joystick", "No such file or directory"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(FD_APP_EXE, {"--joystick", c.device, "--quit-after", "1500"},
                          {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", dir.path()}});
    EXPECT_EQ(r.exit_code, 0) << c.device.toStdString() << ": " << r.err;
    EXPECT_EQ(r.err, "flightdeck: warning: the joystick " + c.device.toStdString() + ": " + c.why +
                         "; going on without it\n");
  }
  // The default device is looked for quietly: most machines have none.
  const Outcome quiet = run(FD_APP_EXE, {"--quit-after", "300"},
                            {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", dir.path()}});
  EXPECT_EQ(quiet.exit_code, 0);
  if (!QFile::exists("/dev/input/js0")) {
    EXPECT_EQ(quiet.err, "");
  }
}

// Runs `script` with `flightdeck --play` and the other arguments, offscreen.
Outcome play(const QTemporaryDir& dir, const std::string& script, const QStringList& more) {
  const QString path = dir.filePath("lesson.fds");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {-1, "", "cannot write the script"};
  file.write(script.data(), static_cast<qint64>(script.size()));
  file.close();
  return run(FD_APP_EXE, QStringList{"--play", path} + more,
             {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", dir.path()}});
}

// A played script with long lines leaves the window its turn: a timed quit comes on time, long
// before the lines could have run (twenty million main ticks take the better part of a minute).
TEST(App, APlayWithLongLinesQuitsOnTime) {
  QTemporaryDir dir;
  std::string script;
  for (int n = 0; n < 10; ++n) script += "tick 2000000\n";
  script += "print time\n";
  const Outcome r = play(dir, script, {"--quit-after", "1000"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "") << "the play should not have reached its end";
}

// A played script that fails makes the program's status 2 when it quits, as the batch tool's;
// a trace that cannot be written too.
TEST(App, AFailedPlayOrTraceEndsWithStatus2) {
  QTemporaryDir dir;
  const Outcome failed = play(dir, "run 100\nbogus 3\n", {"--quit-after", "1500"});
  EXPECT_EQ(failed.exit_code, 2);
  EXPECT_NE(failed.err.find("lesson.fds:2: unknown command bogus"), std::string::npos)
      << failed.err;
  const Outcome finished = play(dir, "run 100\nprint time\n", {"--quit-after", "1500"});
  EXPECT_EQ(finished.exit_code, 0) << finished.err;
  EXPECT_EQ(finished.out, "time=100\n");

  const QString full = dir.filePath("full.csv");
  ASSERT_TRUE(QFile::link("/dev/full", full));
  const Outcome trace = run(FD_APP_EXE, {"--trace", full, "--quit-after", "2000"},
                            {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", dir.path()}});
  EXPECT_EQ(trace.exit_code, 2);
  EXPECT_NE(trace.err.find("flightdeck: cannot write " + full.toStdString()), std::string::npos)
      << trace.err;
}

// A saved flight whose name is not UTF-8 opens from the command line: its bytes are kept.
TEST(App, OpensAFlightWhoseNameIsNotUtf8) {
  QTemporaryDir dir;
  QFile script(dir.filePath("save.fds"));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("run 1000\nsave plain.flight\n");
  script.close();
  // The shell names the file in Latin-1 and hands the bytes on: no text conversion on the way.
  QProcess shell;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", dir.path());
  env.insert("BATCH", FD_BATCH_EXE);
  env.insert("APP", FD_APP_EXE);
  shell.setProcessEnvironment(env);
  shell.setWorkingDirectory(dir.path());
  shell.start("/bin/sh", {"-c",
                          "\"$BATCH\" save.fds && f=$(printf 'caf\\351.flight') && "
                          "mv plain.flight \"$f\" && \"$APP\" --open \"$f\" --quit-after 500"});
  ASSERT_TRUE(shell.waitForFinished(60000));
  EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
  EXPECT_EQ(shell.readAllStandardError().toStdString(), "");
}

// The program, wherever it is installed, names itself; the build's script names `make run`.
TEST(App, WithoutADisplaySaysHowToRunIt) {
  struct Case {
    QString program;
    QStringList args;
    std::string how;
  };
  const Case cases[] = {
      {FD_APP_EXE, {}, "flightdeck"},
      {"scripts/run-panel.sh", {FD_BUILD_DIR}, "make run"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.program, c.args, {});
    EXPECT_EQ(r.exit_code, 1) << c.program.toStdString();
    EXPECT_NE(r.err.find("    xvfb-run " + c.how + "\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("    QT_QPA_PLATFORM=offscreen " + c.how + "\n"), std::string::npos)
        << r.err;
  }
}

TEST(App, RunPanelStartsTheWindow) {
  const Outcome r = run("scripts/run-panel.sh", {FD_BUILD_DIR, "--quit-after", "300"},
                        {{"QT_QPA_PLATFORM", "offscreen"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST(App, RejectsUnknownArguments) {
  for (const QStringList& args :
       {QStringList{"--bogus"}, QStringList{"--quit-after"}, QStringList{"--quit-after", "-5"},
        QStringList{"--quit-after", "12x"}, QStringList{"--joystick"}}) {
    const Outcome r = run(FD_APP_EXE, args, {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(r.exit_code, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.ends_with("\nTry 'flightdeck --help' for more information.\n")) << r.err;
  }
}

TEST(CommandLine, ReadsWhatItIsGiven) {
  using Action = fd::CommandLine::Action;
  struct Case {
    std::vector<std::string_view> args;
    Action action;
    std::optional<int> quit_after_ms;
    std::string_view error_part;
  };
  const Case cases[] = {
      {{}, Action::run, std::nullopt, ""},
      {{"--quit-after", "500"}, Action::run, 500, ""},
      {{"--quit-after=0"}, Action::run, 0, ""},
      {{"--quit-after", "5", "--quit-after", "7"},
       Action::error,
       std::nullopt,
       "--quit-after is given twice"},
      {{"--help"}, Action::help, std::nullopt, ""},
      {{"-h"}, Action::help, std::nullopt, ""},
      {{"--paused", "-h"}, Action::help, std::nullopt, ""},
      {{"--quit-after", "5", "--version"}, Action::version, std::nullopt, ""},
      {{"--version", "--bogus"}, Action::version, std::nullopt, ""},
      {{"--bogus"}, Action::error, std::nullopt, "unrecognized option '--bogus'"},
      {{"-x"}, Action::error, std::nullopt, "invalid option -- 'x'"},
      {{"a.fds", "b.fds"}, Action::error, std::nullopt, "one file at a time, not 2"},
      {{"--", "--paused"}, Action::run, std::nullopt, ""},
      {{"a.fds", "--help"}, Action::help, std::nullopt, ""},
      {{"--quit-after"}, Action::error, std::nullopt, "option '--quit-after' requires an argument"},
      {{"--quit-after", "-5"}, Action::error, std::nullopt, "--quit-after \"-5\": wants"},
      {{"--quit-after", "12x"}, Action::error, std::nullopt, "\"12x\""},
      {{"--quit-after="}, Action::error, std::nullopt, "--quit-after \"\""},
      {{"--quit-after", "99999999999"}, Action::error, std::nullopt, "whole number"},
      {{"--help=yes"}, Action::error, std::nullopt, "option '--help' doesn't allow an argument"},
      {{"--joystick", "/dev/input/js1"}, Action::run, std::nullopt, ""},
      {{"--joystick="}, Action::error, std::nullopt, "--joystick \"\": wants the path"},
  };
  for (const Case& c : cases) {
    const fd::CommandLine line = fd::parse_command_line(c.args);
    std::string shown;
    for (std::string_view a : c.args) shown += std::string(a) + " ";
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.options.quit_after_ms, c.quit_after_ms) << shown;
    EXPECT_NE(line.error.find(c.error_part), std::string::npos) << shown << "-> " << line.error;
    EXPECT_EQ(line.error.empty(), c.action != Action::error) << shown;
  }
}

// The options that choose the flight, the clock and the scripts, each read into its field.
TEST(CommandLine, ReadsTheFlightTheClockAndTheScripts) {
  using Action = fd::CommandLine::Action;
  struct Case {
    std::vector<std::string_view> args;
    std::optional<int> preset;
    std::string open;
    bool paused;
    int speed;
    std::string record;
    std::string play;
    std::string_view error_part;  // empty: accepted
  };
  const Case cases[] = {
      {{}, std::nullopt, "", false, 1, "", "", ""},
      {{"--preset", "0"}, 0, "", false, 1, "", "", ""},
      {{"--preset=9", "--paused"}, 9, "", true, 1, "", "", ""},
      {{"--open", "beam.flight", "--speed", "16"},
       std::nullopt,
       "beam.flight",
       false,
       16,
       "",
       "",
       ""},
      {{"--speed=max"}, std::nullopt, "", false, 0, "", "", ""},
      {{"--speed", "2", "--speed", "8"},
       std::nullopt,
       "",
       false,
       1,
       "",
       "",
       "--speed is given twice"},
      {{"--preset", "1", "--preset", "2"}, std::nullopt, "", false, 1, "", "", "--preset is given"},
      {{"--paused", "--paused"}, std::nullopt, "", false, 1, "", "", "--paused is given twice"},
      // As in every GNU tool, an option that takes a value takes the next argument.
      {{"--speed", "--paused"}, std::nullopt, "", false, 1, "", "", "--speed \"--paused\": wants"},
      {{"--record", "-h"}, std::nullopt, "", false, 1, "-h", "", ""},
      // A file given alone: a saved flight opens, a script plays.
      {{"beam.flight", "--paused"}, std::nullopt, "beam.flight", true, 1, "", "", ""},
      {{"demo.fds"}, std::nullopt, "", false, 1, "", "demo.fds", ""},
      {{"--open", "a.flight", "b.flight"},
       std::nullopt,
       "",
       false,
       1,
       "",
       "",
       "each open a flight"},
      {{"--open=--odd.flight"}, std::nullopt, "--odd.flight", false, 1, "", "", ""},
      {{"--quit-after", "-5"}, std::nullopt, "", false, 1, "", "", "--quit-after \"-5\": wants"},
      {{"--record", "s.fds", "--play", "lesson.fds"},
       std::nullopt,
       "",
       false,
       1,
       "s.fds",
       "lesson.fds",
       ""},
      {{"--preset", "10"}, std::nullopt, "", false, 1, "", "", "--preset \"10\": wants a preset"},
      {{"--preset", "-1"}, std::nullopt, "", false, 1, "", "", "from 0 to 9"},
      {{"--preset", "four"}, std::nullopt, "", false, 1, "", "", "--preset \"four\""},
      {{"--preset"}, std::nullopt, "", false, 1, "", "", "'--preset' requires an argument"},
      {{"--speed", "3"}, std::nullopt, "", false, 1, "", "", "wants 1, 2, 4, 8, 16 or max"},
      {{"--speed", "MAX"}, std::nullopt, "", false, 1, "", "", "--speed \"MAX\""},
      {{"--paused=yes"},
       std::nullopt,
       "",
       false,
       1,
       "",
       "",
       "'--paused' doesn't allow an argument"},
      {{"--open="}, std::nullopt, "", false, 1, "", "", "--open \"\": wants the path"},
      {{"--record", ""}, std::nullopt, "", false, 1, "", "", "--record \"\""},
      {{"--play"}, std::nullopt, "", false, 1, "", "", "'--play' requires an argument"},
      {{"--lesson"}, std::nullopt, "", false, 1, "", "", "'--lesson' requires an argument"},
      {{"--lesson="}, std::nullopt, "", false, 1, "", "", "--lesson \"\": wants the path"},
      {{"--play", "a.fds", "--lesson", "b.fds"},
       std::nullopt,
       "",
       false,
       1,
       "",
       "",
       "--play and --lesson each play a script: give one of them"},
      {{"--preset", "2", "--open", "a.flight"},
       std::nullopt,
       "",
       false,
       1,
       "",
       "",
       "give one of them"},
  };
  for (const Case& c : cases) {
    const fd::CommandLine line = fd::parse_command_line(c.args);
    std::string shown;
    for (std::string_view a : c.args) shown += std::string(a) + " ";
    if (!c.error_part.empty()) {
      EXPECT_EQ(line.action, Action::error) << shown;
      EXPECT_NE(line.error.find(c.error_part), std::string::npos) << shown << "-> " << line.error;
      continue;
    }
    ASSERT_EQ(line.action, Action::run) << shown << "-> " << line.error;
    EXPECT_EQ(line.options.preset, c.preset) << shown;
    EXPECT_EQ(line.options.open, c.open) << shown;
    EXPECT_EQ(line.options.paused, c.paused) << shown;
    EXPECT_EQ(line.options.speed, c.speed) << shown;
    EXPECT_EQ(line.options.record, c.record) << shown;
    EXPECT_EQ(line.options.play, c.play) << shown;
  }
  const fd::CommandLine lesson = fd::parse_command_line({"--lesson", "approach.fds", "--speed=4"});
  ASSERT_EQ(lesson.action, Action::run) << lesson.error;
  EXPECT_EQ(lesson.options.lesson, "approach.fds");
  EXPECT_EQ(lesson.options.play, "");
  // A lesson given alone starts as a lesson: it grades what is flown.
  const std::string shipped = FD_SOURCE_DIR "/docs/lessons/heading.fds";
  const fd::CommandLine plain = fd::parse_command_line({shipped});
  ASSERT_EQ(plain.action, Action::run) << plain.error;
  EXPECT_EQ(plain.options.lesson, shipped);
  EXPECT_EQ(plain.options.play, "");
}

// A saved flight the window cannot open stops it before it shows: one line naming the file and
// the reason, status 2, as for any other bad argument.
TEST(App, ASavedFlightItCannotOpenIsOneLineAndStatus2) {
  QTemporaryDir dir;
  const QString bad = dir.filePath("bad.flight");
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("flightdeck-flight 99\n");
  file.close();
  for (const QString& path : {bad, dir.filePath("missing.flight"), dir.path()}) {
    // A runtime folder of its own, so that Qt has no notice of its own to add.
    const Outcome r = run(FD_APP_EXE, {"--open", path},
                          {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", dir.path()}});
    EXPECT_EQ(r.exit_code, 2) << path.toStdString();
    EXPECT_TRUE(r.err.starts_with("flightdeck: ")) << r.err;
    EXPECT_NE(r.err.find(path.toStdString()), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// A device or a named pipe is no file to open or play: /dev/zero never ends, a pipe with no
// writer never starts. Each is refused at once, before the window shows.
TEST(App, SpecialFilesAreRefusedAtOnce) {
  QTemporaryDir dir;
  const QString pipe = dir.filePath("pipe");
  ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
  for (const QString option : {"--open", "--play", "--lesson"}) {
    for (const QString& path : {QString("/dev/zero"), QString("/dev/urandom"), pipe}) {
      const Outcome r = run(FD_APP_EXE, {option, path},
                            {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", dir.path()}});
      const std::string shown = option.toStdString() + " " + path.toStdString();
      EXPECT_EQ(r.exit_code, 2) << shown;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << ": " << r.err;
      EXPECT_NE(r.err.find(path.toStdString() + ": is a "), std::string::npos) << r.err;
    }
  }
}

// A lesson from the command line: what it says and prints on standard output as the batch tool
// prints it, a failed check on standard error as it is graded; failed checks are the student's,
// so the status stays 0, while a line that cannot be carried out makes it 2.
TEST(App, PlaysALessonFromTheCommandLine) {
  QTemporaryDir dir;
  const std::string lesson =
      "restart 4\nsay \"Hold 1000 m.\"\nrun until time >= 1000 within 5000\n"
      "expect wysokosc > 100000\nprint time\n";
  struct Case {
    std::string script;
    int status;
    std::string out;
    std::string err_part;
  };
  const Case cases[] = {
      {lesson, 0, "say: Hold 1000 m.\ntime=1000\n",
       "lesson.fds:4: expected altitude above 100000 m; it was 1000 m\n"},
      {lesson + "bogus\n", 2, "say: Hold 1000 m.\ntime=1000\n",
       "lesson.fds:6: unknown command bogus"},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath("lesson.fds");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.script.c_str());
    file.close();
    const Outcome r = run(FD_APP_EXE, {"--lesson", path, "--speed", "max", "--quit-after", "1500"},
                          {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", dir.path()}});
    EXPECT_EQ(r.exit_code, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_NE(r.err.find(c.err_part), std::string::npos) << r.err;
  }
}

// `--report` keeps the lesson's row at its end, the batch tool's row for the same run byte for
// byte; a lesson stopped by an error keeps none.
TEST(App, ALessonsRowGoesToTheGradebookAsTheBatchToolWritesIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath("lesson.fds");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("restart 4\nrun until time >= 1000 within 5000\nexpect wysokosc > 100000\nscore\n");
  file.close();
  const QList<std::pair<QString, QString>> env = {{"QT_QPA_PLATFORM", "offscreen"},
                                                  {"XDG_RUNTIME_DIR", dir.path()},
                                                  {"SOURCE_DATE_EPOCH", "86400"}};
  const QString window_book = dir.filePath("window.csv");
  const Outcome window = run(FD_APP_EXE,
                             {"--lesson", path, "--report", window_book, "--name", "Ann Lee",
                              "--speed", "max", "--quit-after", "1500"},
                             env);
  ASSERT_EQ(window.exit_code, 0) << window.err;
  const QString batch_book = dir.filePath("batch.csv");
  const Outcome batch = run(FD_BATCH_EXE, {"--report", batch_book, "--name", "Ann Lee", path}, env);
  ASSERT_EQ(batch.exit_code, 1) << batch.err;  // the check failed
  QFile from_window(window_book);
  QFile from_batch(batch_book);
  ASSERT_TRUE(from_window.open(QIODevice::ReadOnly));
  ASSERT_TRUE(from_batch.open(QIODevice::ReadOnly));
  const QByteArray row = from_batch.readAll();
  EXPECT_TRUE(row.contains("Ann Lee,1970-01-02,failed,1,1,")) << row.toStdString();
  EXPECT_EQ(from_window.readAll(), row);

  const Outcome no_lesson = run(FD_APP_EXE, {"--report", window_book}, env);
  EXPECT_EQ(no_lesson.exit_code, 2);
  EXPECT_NE(no_lesson.err.find("--report keeps a lesson's row: give --lesson too"),
            std::string::npos)
      << no_lesson.err;
}

// The options together, as a person would give them: a preset, paused, as fast as possible, a
// recording and a played script whose output is the batch tool's.
TEST(App, PlaysAScriptFromTheCommandLineAsTheBatchToolRunsIt) {
  QTemporaryDir dir;
  const QString script = dir.filePath("lesson.fds");
  QFile file(script);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("restart 6\nrun 2000\nclick Okno_wyswietlania 17\nrun 3000\nprint time kurs\ndump\n");
  file.close();
  const Outcome batch = run(FD_BATCH_EXE, {script}, {});
  ASSERT_EQ(batch.exit_code, 0) << batch.err;
  const Outcome window =
      run(FD_APP_EXE,
          {"--preset", "3", "--speed", "max", "--play", script, "--record", dir.filePath("r.fds"),
           "--trace", dir.filePath("loops.csv"), "--plots", "--quit-after", "8000"},
          {{"QT_QPA_PLATFORM", "offscreen"}});
  EXPECT_EQ(window.exit_code, 0) << window.err;
  EXPECT_EQ(window.out, batch.out);
  QFile recording(dir.filePath("r.fds"));
  ASSERT_TRUE(recording.open(QIODevice::ReadOnly));
  const QByteArray recorded = recording.readAll();
  EXPECT_TRUE(recorded.contains("# started from preset 3\nrestart 3\n")) << recorded.constData();
  // The played script's lines, each after the comment that names it.
  const QByteArray by = "# by " + QFile::encodeName(script) + ":";
  EXPECT_TRUE(
      recorded.contains(by + "1\nrestart 6\nrun 2000\n" + by + "3\nclick Okno_wyswietlania 17\n"))
      << recorded.constData();
  QFile trace(dir.filePath("loops.csv"));
  ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
  const QList<QByteArray> rows = trace.readAll().split('\n');
  ASSERT_GT(rows.size(), 10);  // a header and a row every 500 ms of at least 5 s
  EXPECT_TRUE(rows[0].startsWith("time,predkosc_wartosc_zadana,V,")) << rows[0].constData();
}

// Tens of thousands of lines that do not run the clock take turns with the window, and the clock
// stands while they do: the play ends where the batch tool's run of the same script ends.
TEST(App, ALongStretchOfLinesTakesTurnsAndEndsAsTheBatchTool) {
  QTemporaryDir dir;
  const QString script = dir.filePath("long.fds");
  QFile file(script);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  std::string lines = "run 1700\n";
  for (int n = 0; n < 40'000; ++n)
    lines += "set kurs_wartosc_zadana " + std::to_string(n % 360) + "\n";
  lines += "restart 2\nrun 300\n";
  for (int n = 0; n < 40'000; ++n) lines += "scroll VScroll1 " + std::to_string(n % 360) + "\n";
  lines += "run 1300\ndump\n";
  file.write(lines.data(), static_cast<qint64>(lines.size()));
  file.close();
  const Outcome batch = run(FD_BATCH_EXE, {script}, {});
  ASSERT_EQ(batch.exit_code, 0) << batch.err;
  const Outcome window = run(FD_APP_EXE, {"--play", script, "--quit-after", "8000"},
                             {{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", dir.path()}});
  EXPECT_EQ(window.exit_code, 0) << window.err;
  EXPECT_EQ(window.out, batch.out);
}

// Every option the help lists is one the command line takes, and every one it takes is listed.
TEST(CommandLine, HelpListsTheOptionsThatExist) {
  const std::string help = fd::help_text();
  std::vector<std::string> listed;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
    // An option's own line: "  -h, --help ...", "      --preset=N ...".
    const std::size_t start = line.find("--");
    if (start == std::string::npos || start > 6 || line.find_first_not_of(" -h,") < start) continue;
    listed.push_back(line.substr(start, line.find_first_of(" =", start) - start));
  }
  EXPECT_EQ(listed,
            (std::vector<std::string>{"--preset", "--open", "--paused", "--speed", "--record",
                                      "--play", "--lesson", "--report", "--name", "--trace",
                                      "--plots", "--serve", "--serve-token-file", "--classroom",
                                      "--joystick", "--quit-after", "--help", "--version"}))
      << help;
  for (const std::string& option : listed) {
    const bool takes_value = help.find(option + "=") != std::string::npos;
    const std::string value = option == "--trace" ? "t.csv" : "1";
    // The gradebook keeps a lesson's row: it comes with one.
    const fd::CommandLine line = option == "--report"
                                     ? fd::parse_command_line({"--lesson", "l.fds", option, value})
                                 : takes_value ? fd::parse_command_line({option, value})
                                               : fd::parse_command_line({option});
    EXPECT_NE(line.action, fd::CommandLine::Action::error) << option << ": " << line.error;
  }
}

// --help and --version need no display: none, or one that cannot be reached.
TEST(App, HelpAndVersionAnswerWithoutADisplay) {
  const QList<std::pair<QString, QString>> displays[] = {{}, {{"DISPLAY", ":97"}}};
  struct Case {
    QString program;
    QString option;
    std::string expected_start;
  };
  const Case cases[] = {
      {FD_APP_EXE, "--help", "Usage: flightdeck [OPTION]... [FILE.flight | SCRIPT.fds]\n"},
      {FD_APP_EXE, "--version", "flightdeck " FD_PROJECT_VERSION "\n"},
      {FD_BATCH_EXE, "--version", "flightdeck-batch " FD_PROJECT_VERSION "\n"},
      {FD_BATCH_EXE, "--help", "Usage: flightdeck-batch"},
  };
  for (const auto& display : displays) {
    for (const Case& c : cases) {
      const Outcome r = run(c.program, {c.option}, display);
      EXPECT_EQ(r.exit_code, 0) << c.option.toStdString() << r.err;
      EXPECT_TRUE(r.out.starts_with(c.expected_start)) << r.out;
      EXPECT_EQ(r.err, "");
    }
  }
}

// A display that cannot be opened stops the window with one line naming it and status 1.
TEST(App, ADisplayThatCannotBeOpenedGivesOneLine) {
  struct Case {
    QList<std::pair<QString, QString>> env;
    std::string expected;
  };
  const Case cases[] = {
      {{{"DISPLAY", ":97"}}, "flightdeck: cannot open the panel window on the X display \":97\"\n"},
      {{{"QT_QPA_PLATFORM", "nowhere"}},
       "flightdeck: cannot open the panel window on the Qt platform \"nowhere\"\n"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(FD_APP_EXE, {}, c.env);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_EQ(r.err, c.expected);
    EXPECT_EQ(r.out, "");
  }
}

// The window's icon is drawn from the program's own picture: the yellow aircraft symbol sits
// in the middle of a dark face.
TEST(App, IconIsTheProgramsOwn) {
  const QIcon icon = fd::flightdeck_icon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
  const QImage image = icon.pixmap(64, 64).toImage();
  ASSERT_EQ(image.size(), QSize(64, 64));
  const QColor centre = image.pixelColor(32, 32);
  EXPECT_GT(centre.red(), 200);
  EXPECT_GT(centre.green(), 160);
  EXPECT_LT(centre.blue(), 80);
  const QColor face = image.pixelColor(8, 8);  // the dark face around the dial
  EXPECT_LT(face.lightness(), 60);
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // a rounded corner
}

}  // namespace

int main(int argc, char** argv) {
  // The icon is drawn in this process; the programs under test get their own environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The programs keep settings under the build, not in the user's own.
  qputenv("XDG_CONFIG_HOME", FD_BUILD_DIR "/gui-test-config");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
