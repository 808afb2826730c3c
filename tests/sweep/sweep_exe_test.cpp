/*
 * Runs the flightdeck-sweep and flightdeck-batch programs as shell commands inside a scratch
 * folder and checks their tables, exit codes and error text. The fixture's run builds one shell
 * line that changes into the folder, sends stdout and stderr to files and reads them back, so each
 * test first writes its inputs with file() and then runs. The main test builds the expected CSV by
 * flying every combination through the batch tool one at a time and reshaping what it prints. It
 * then requires the sweep tool to give that same table for every job count, and when the table is
 * split into parts and joined again. The other tests cover option spellings, help and version
 * text, refusal of bad input and special files, and that the inputs are never overwritten.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/text_codec.h"
#include "tests/support/files.h"

namespace fd {
namespace {

using testing::read_file;

namespace fs = std::filesystem;

// Result of one command: status is the shell's exit code when it exited normally and -1 otherwise;
// out and err hold what it wrote.
struct Process {
  int status = -1;
  std::string out;
  std::string err;
};

// Single quotes make the shell take the text as one word without expanding anything in it.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

// A field as a spreadsheet expects it: quoted, quotes doubled, when it holds a comma or quote.
std::string field(const std::string& text) {
  // For example a,b becomes "a,b" and say "hi" becomes "say ""hi"""; text with no comma and no
  // double quote is returned unchanged.
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Each test gets its own scratch folder, and SetUp stops the test at once if the folder could not
// be made, so no command runs anywhere else.
class SweepExe : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.made()); }

  // LC_ALL=C fixes the locale so system messages such as "No such file or directory" read as the
  // expected strings do. out.txt and err.txt are overwritten by every call, so only the last
  // command's output is read back.
  Process run(const std::string& exe, const std::string& args, const std::string& input = "") {
    const std::string command =
        "cd " + quoted(dir_.path().string()) + " && LC_ALL=C " + quoted(exe) + " " + args +
        (input.empty() ? "" : " < " + quoted(input)) + " > out.txt 2> err.txt";
    // std::system returns a wait status; a command ended by a signal gives -1 rather than an exit
    // code.
    const int raw = std::system(command.c_str());
    Process p;
    p.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    p.out = read_file(dir_ / "out.txt");
    p.err = read_file(dir_ / "err.txt");
    return p;
  }
  void file(const std::string& name, const std::string& text) {
    // Binary mode writes the text byte for byte, with no newline conversion.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  testing::ScratchFolder dir_{"fd-sweep"};
};

// Two minutes of flight from a chosen altitude and speed; 900 km/h is beyond the speed bar, so
// those flights fail at their first line.
const std::string kTemplate =
    "scroll VScroll4 ${speed}\n"
    "set wysokosc ${alt}\n"
    "run 120000\n"
    "print time\n";
// Three altitudes (500, 600, 700) times two speeds (250, 900) give six flights. The table's
// columns are the placeholders in file order, then the collected names, then status.
const std::string kSweep =
    "alt = 500..700 step 100\n"
    "speed = [250, 900]\n"
    "collect = wysokosc, stan_auto_reg_prekosci, Okno_wyswietlania[25].caption\n";
// Same names and order as the collect line; used to pick out the values in the batch tool's
// printed lines.
const std::vector<std::string> kCollected{"wysokosc", "stan_auto_reg_prekosci",
                                          "Okno_wyswietlania[25].caption"};

// The table as the batch tool gives it, one flight at a time.
std::string table_flown_one_by_one(const std::function<Process(const std::string&)>& batch) {
  std::string table =
      "alt,speed,wysokosc,stan_auto_reg_prekosci,Okno_wyswietlania[25].caption,status\n";
  for (const char* alt : {"500", "600", "700"}) {
    for (const char* speed : {"250", "900"}) {
      // The lengths 8 and 6 are those of "${speed}" and "${alt}". Only the first occurrence is
      // replaced, and kTemplate holds each placeholder once.
      std::string script = kTemplate;
      script.replace(script.find("${speed}"), 8, speed);
      script.replace(script.find("${alt}"), 6, alt);
      // The extra print makes the last three lines of stdout the collected values, each written as
      // NAME=VALUE; lines before them come from "print time".
      script += "print wysokosc stan_auto_reg_prekosci Okno_wyswietlania[25].caption\n";
      const Process p = batch(script);
      std::string row = std::string(alt) + "," + speed;
      if (p.status == 0) {
        std::istringstream lines(p.out);
        std::vector<std::string> all;
        for (std::string l; std::getline(lines, l);) all.push_back(l);
        EXPECT_GE(all.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
          // Indexes from the end of the output, so earlier printed lines are skipped.
          const std::string& l = all[all.size() - 3 + i];
          EXPECT_EQ(l.substr(0, kCollected[i].size() + 1), kCollected[i] + "=");
          // The table holds a text as it stands, where `print` quotes it.
          const std::string printed = l.substr(kCollected[i].size() + 1);
          // A quoted printed text is unquoted first, then field quotes it again the CSV way.
          row += "," + field(printed.starts_with('"') ? unquote_text(printed).text : printed);
        }
        row += ",ok";
      } else {
        // The table names the template's line where the batch tool names its own script's.
        std::string err = p.err.substr(p.err.find(':', std::string("flightdeck-batch: ").size()));
        err.pop_back();
        row += ",,,," + field("t.fds" + err);
      }
      table += row + "\n";
    }
  }
  return table;
}

TEST_F(SweepExe, TableEqualsFlightsRunOneByOneWhateverTheJobsOrParts) {
  file("t.fds", kTemplate);
  file("s.sweep", kSweep);
  // one.fds is overwritten for each flight, and the batch tool reads the current copy.
  const std::string expected = table_flown_one_by_one([&](const std::string& script) {
    file("one.fds", script);
    return run(FD_BATCH_EXE, "one.fds");
  });
  // Both guards make sure the expected table holds a successful row and a refused one, so the
  // comparisons below cover both kinds of row.
  ASSERT_NE(expected.find(",ok\n"), std::string::npos);
  ASSERT_NE(expected.find("VScroll4 value must be"), std::string::npos);

  for (const char* jobs : {"1", "2", "3"}) {
    const Process p = run(FD_SWEEP_EXE, std::string("-j ") + jobs + " t.fds s.sweep");
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.out, expected) << "-j " << jobs;
    // stderr goes to err.txt here, not to a terminal, so a clean run must leave it empty.
    EXPECT_EQ(p.err, "") << "no progress when stderr is not a terminal";
  }

  // Four parts (one of them holds a single flight), joined with the header once.
  std::string joined;
  // Each part must start with the full table's header. Only the first part keeps its header, so
  // the joined text should equal the single-run table.
  for (int k = 1; k <= 4; ++k) {
    const std::string out = "part" + std::to_string(k) + ".csv";
    const Process p =
        run(FD_SWEEP_EXE, "-j 2 --part " + std::to_string(k) + "/4 -o " + out + " t.fds s.sweep");
    EXPECT_EQ(p.status, 0) << p.err;
    const std::string part = read_file(dir_ / out);
    // The index just past the first newline, where the header ends.
    const std::size_t header_end = part.find('\n') + 1;
    EXPECT_EQ(part.substr(0, header_end), expected.substr(0, expected.find('\n') + 1));
    joined += k == 1 ? part : part.substr(header_end);
  }
  EXPECT_EQ(joined, expected);
}

// A flight whose checks fail flies to its end: its values stand, its status names the failed
// lines, and the map draws it. A score without an approach is an empty field, which the map
// shows apart from the numbers.
TEST_F(SweepExe, FailedChecksKeepTheValuesAndEmptyValuesAreMapped) {
  file("t.fds", "set wysokosc ${alt}\nrun 1000\nexpect wysokosc > 550\nexpect time < ${t}\n");
  file("s.sweep",
       "alt = 500..700 step 100\nt = [500, 2000]\ncollect = wysokosc, score_glide_path_rms\n");
  const Process p = run(FD_SWEEP_EXE, "-o table.csv t.fds s.sweep");
  ASSERT_EQ(p.status, 0) << p.err;
  std::istringstream rows(read_file(dir_ / "table.csv"));
  std::string row;
  std::getline(rows, row);
  EXPECT_EQ(row, "alt,t,wysokosc,score_glide_path_rms,status");
  std::vector<std::string> statuses;
  while (std::getline(rows, row)) {
    std::vector<std::string> fields;
    std::istringstream split(row);
    // Splitting on commas is enough here because none of these fields holds a comma.
    for (std::string f; std::getline(split, f, ',');) fields.push_back(f);
    ASSERT_EQ(fields.size(), 5u) << row;
    EXPECT_FALSE(fields[2].empty()) << "the altitude stands: " << row;
    EXPECT_TRUE(fields[3].empty()) << "no approach, no score: " << row;
    statuses.push_back(fields[4]);
  }
  EXPECT_EQ(statuses, (std::vector<std::string>{
                          "failed checks on lines 3 4", "failed checks on lines 3",
                          "failed checks on lines 4", "ok", "failed checks on lines 4", "ok"}));
  for (const char* value : {"wysokosc", "score_glide_path_rms"}) {
    // The map subcommand takes the table, the x column, the y column, the value column and the
    // image to write. Only its exit status is checked, once with a column of numbers and once with
    // a column of empty fields.
    const Process map = run(FD_SWEEP_EXE, std::string("map table.csv alt t ") + value + " m.png");
    EXPECT_EQ(map.status, 0) << value << ": " << map.err;
  }
}

// Every spelling of the options with a value flies the same table into the named file.
TEST_F(SweepExe, OptionsTakeTheirValueGluedOrApart) {
  file("t.fds", kTemplate);
  file("s.sweep", kSweep);
  // The reference table is written to stdout; each spelling below must write the same bytes to
  // table.csv and nothing to stdout.
  const Process reference = run(FD_SWEEP_EXE, "-j 1 t.fds s.sweep");
  ASSERT_EQ(reference.status, 0) << reference.err;
  for (const char* options :
       {"-j1 -otable.csv", "-j 2 -o table.csv", "--jobs=2 --output=table.csv",
        "--jobs 1 --output table.csv --part 1/1", "--part=1/1 -o table.csv -- "}) {
    // Removing the file first means the comparison sees only what this run wrote.
    fs::remove(dir_ / "table.csv");
    const Process p = run(FD_SWEEP_EXE, std::string(options) + " t.fds s.sweep");
    EXPECT_EQ(p.status, 0) << options << ": " << p.err;
    EXPECT_EQ(p.out, "") << options;
    EXPECT_EQ(read_file(dir_ / "table.csv"), reference.out) << options;
  }
}

// Help must list each option both for -h and --help. The version check uses rfind at position 0 as
// a starts-with test.
TEST_F(SweepExe, HelpNamesEveryOptionAndVersionIsThePackages) {
  const Process help = run(FD_SWEEP_EXE, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* option : {"-j, --jobs=N", "--part=K/N", "-o, --output=FILE", "-h, --help",
                             "--version", "map [OPTIONS]", "map --help"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option << " in\n" << help.out;
  EXPECT_EQ(run(FD_SWEEP_EXE, "-h").out, help.out);
  const Process map_help = run(FD_SWEEP_EXE, "map --help");
  EXPECT_EQ(map_help.status, 0);
  for (const char* option : {"--title=TEXT", "--reverse-y", "--x-title=TEXT", "--x-origin=V",
                             "--x-scale=F", "--y-title=TEXT", "--y-origin=V", "--y-scale=F"})
    EXPECT_NE(map_help.out.find(option), std::string::npos) << option << " in\n" << map_help.out;

  const Process version = run(FD_SWEEP_EXE, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("flightdeck-sweep " FD_PROJECT_VERSION "\nCopyright (C) ", 0), 0u)
      << version.out;
  EXPECT_NE(version.out.find("\nLicense Expat"), std::string::npos) << version.out;
}

// What follows a mistake on the command line.
const std::string kTry = "Try 'flightdeck-sweep --help' for more information.\n";

// Each case rewrites s.sweep and adds -o table.csv, so a refused run must exit with 2 and leave no
// table behind. In "--jobs t.fds" the option takes the next word as its value.
TEST_F(SweepExe, BadInputIsRefusedBeforeAnyFlight) {
  file("t.fds", kTemplate);
  struct Case {
    std::string sweep;
    std::string args;
    std::string err;
  };
  const std::vector<Case> cases{
      {"alt = 1\nspeed = 0..9 step 0\n", "t.fds s.sweep",
       "flightdeck-sweep: s.sweep:2: a step of 0 never reaches the end\n"},
      {"alt = 1\n", "t.fds s.sweep",
       "flightdeck-sweep: t.fds:1: placeholder ${speed} is not given by the sweep file "
       "s.sweep\n"},
      {kSweep, "--part 5/4 t.fds s.sweep",
       "flightdeck-sweep: --part takes K/N with 1 <= K <= N, not 5/4\n" + kTry},
      {kSweep, "-j 0 t.fds s.sweep",
       "flightdeck-sweep: --jobs takes a number of jobs from 1 to 1024, not 0\n" + kTry},
      {kSweep, "t.fds nothere.sweep",
       "flightdeck-sweep: cannot read nothere.sweep: No such file or directory\n"},
      {"alt = 1\nspeed = 250\ncolect = wysokosc, V   # what to read\n", "t.fds s.sweep",
       "flightdeck-sweep: s.sweep:3: unknown key colect: the template has no ${colect} (the "
       "keys are collect, alt, speed)\n"},
      {kSweep, "--jobs=x t.fds s.sweep",
       "flightdeck-sweep: --jobs takes a number of jobs from 1 to 1024, not x\n" + kTry},
      {kSweep, "--jobs t.fds s.sweep",
       "flightdeck-sweep: --jobs takes a number of jobs from 1 to 1024, not t.fds\n" + kTry},
      {kSweep, "--frobnicate t.fds s.sweep",
       "flightdeck-sweep: unrecognized option '--frobnicate'\n" + kTry},
  };
  for (const Case& c : cases) {
    file("s.sweep", c.sweep);
    const Process p = run(FD_SWEEP_EXE, c.args + " -o table.csv");
    EXPECT_EQ(p.status, 2) << c.args;
    EXPECT_EQ(p.err, c.err);
    EXPECT_FALSE(fs::exists(dir_ / "table.csv")) << "nothing written for " << c.err;
  }
}

// timeout bounds any run that could block on a named pipe or an endless device. Its own status
// when it kills a command is 124, so a status of 2 shows the tool refused by itself.
TEST_F(SweepExe, SpecialFilesAndFoldersAreRefusedAtOnceWithOneLine) {
  file("t.fds", kTemplate);
  file("s.sweep", kSweep);
  fs::create_directory(dir_ / "folder");
  // The named pipe has no reader, which the -o case expects the tool to report.
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  struct Case {
    std::string args;
    std::string err;
  };
  for (const Case& c : std::vector<Case>{
           {"folder s.sweep", "flightdeck-sweep: cannot read folder: is a folder\n"},
           {"t.fds folder", "flightdeck-sweep: cannot read folder: is a folder\n"},
           {"t.fds pipe", "flightdeck-sweep: cannot read pipe: is a named pipe, not a file\n"},
           {"/dev/zero s.sweep",
            "flightdeck-sweep: cannot read /dev/zero: is a device, not a file\n"},
           {"t.fds /dev/urandom",
            "flightdeck-sweep: cannot read /dev/urandom: is a device, not a file\n"},
           {"map folder alt speed wysokosc o.png",
            "flightdeck-sweep map: cannot read folder: is a folder\n"},
           {"-o pipe t.fds s.sweep",
            "flightdeck-sweep: cannot write pipe: nothing reads that named pipe\n"}}) {
    const Process p = run("timeout", "20 " + quoted(FD_SWEEP_EXE) + " " + c.args);
    EXPECT_EQ(p.status, 2) << c.args;
    EXPECT_EQ(p.err, c.err) << c.args;
  }
}

// Appending the save line makes every flight that flies leave a file named after its alt and
// speed. So a missing .flight file proves the refusals came before any flight. The ./s.sweep case
// shows that another spelling of the same path is still recognized.
TEST_F(SweepExe, TheTableNeverReplacesAnInputAndAFailingOneStopsBeforeTheFlights) {
  // Each flight that flies leaves a file: none may fly when the table cannot be written.
  file("t.fds", std::string(kTemplate) + "save flown-${alt}-${speed}.flight\n");
  file("s.sweep", kSweep);
  const std::string template_text = read_file(dir_ / "t.fds");
  for (const auto& [args, err] :
       {std::pair<std::string, std::string>{"-o t.fds t.fds s.sweep",
                                            "flightdeck-sweep: -o t.fds is the template: the table "
                                            "would overwrite it\n"},
        {"-o ./s.sweep t.fds s.sweep",
         "flightdeck-sweep: -o ./s.sweep is the sweep file: the table "
         "would overwrite it\n"},
        {"-o /dev/full t.fds s.sweep",
         "flightdeck-sweep: cannot write /dev/full: No space "
         "left on device\n"}}) {
    const Process p = run(FD_SWEEP_EXE, args);
    EXPECT_EQ(p.status, 2) << args;
    EXPECT_EQ(p.err, err);
  }
  EXPECT_EQ(read_file(dir_ / "t.fds"), template_text);
  EXPECT_EQ(read_file(dir_ / "s.sweep"), kSweep);
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    EXPECT_NE(entry.path().extension(), ".flight") << "a flight flew: " << entry.path();
}

TEST_F(SweepExe, ATextWithALineBreakIsCollectedAsOneField) {
  // A saved flight's text may hold a line break; the table's field holds it in quotes, as a CSV
  // reader takes it back.
  file("make.fds", "save f.flight\n");
  ASSERT_EQ(run(FD_BATCH_EXE, "make.fds").status, 0);
  std::string flight = read_file(dir_ / "f.flight");
  // find gives the newline before the key, so +1 points at the start of the zadanie_kursu line,
  // and that line's value is replaced.
  const std::size_t at = flight.find("\nzadanie_kursu=") + 1;
  // The replacement writes an escaped \n in the saved text; the table must hold a real line break
  // inside a quoted field.
  flight.replace(at, flight.find('\n', at) - at, "zadanie_kursu=\"two\\nlines\"");
  file("f.flight", flight);
  file("t.fds", "load f.flight\nrun ${ms}\n");
  // ms = 0 gives one flight that runs for zero milliseconds.
  file("s.sweep", "ms = 0\ncollect = zadanie_kursu, V\n");
  const Process p = run(FD_SWEEP_EXE, "t.fds s.sweep");
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.out.substr(0, p.out.find('\n')), "ms,zadanie_kursu,V,status");
  EXPECT_NE(p.out.find("\n0,\"two\nlines\","), std::string::npos) << p.out;
}

}  // namespace
}  // namespace fd
