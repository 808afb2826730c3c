#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/install/shell.h"

// The command-line habits of GNU tools, for each of the four command lines a user types: help
// anywhere, `--` ending the options, one wording for an unknown option and for a failed write,
// the version in GNU form, help within 80 columns.

namespace fd::testing {
namespace {

// A command line to try: the files it needs in the scratch folder, and its arguments.
struct Given {
  std::vector<std::pair<std::string, std::string>> files;
  std::string args;
};

struct Program {
  std::string name;        // as its messages name it: "flightdeck-sweep map"
  std::string executable;  // the built program, with a command word where it takes one
  std::string version_of;  // the program whose version it prints
  // After `--`, names that start with a dash are files: the run gives what the same run of
  // files with ordinary names gives.
  Given after_dashes;
  Given ordinary_names;
  // A write that fails, and the one line that says so.
  Given failed_write;
  std::string failed_write_err;
};

const std::string kScript = "run 100\nprint time\n";
const std::string kTemplate = "set wysokosc ${alt}\nrun 1000\n";
const std::string kSweep = "alt = 500..600 step 100\ncollect = wysokosc\n";
const std::string kTable = "alt,speed,wysokosc,status\n500,250,500,ok\n600,250,600,ok\n";

std::vector<Program> programs() {
  const std::string window = "QT_QPA_PLATFORM=offscreen " + quoted(FD_APP_EXE);
  return {
      {"flightdeck",
       window,
       "flightdeck",
       {{{"-p.fds", kScript}}, "--quit-after 3000 -- -p.fds"},
       {{{"p.fds", kScript}}, "--quit-after 3000 p.fds"},
       {{}, "--trace nowhere/t.csv --quit-after 1000"},
       "flightdeck: cannot write nowhere/t.csv: No such file or directory\n"},
      {"flightdeck-batch",
       quoted(FD_BATCH_EXE),
       "flightdeck-batch",
       {{{"-p.fds", kScript}}, "-- -p.fds"},
       {{{"p.fds", kScript}}, "p.fds"},
       {{{"w.fds", "trace nowhere/t.csv 500 time\n"}}, "w.fds"},
       "flightdeck-batch: w.fds:1: cannot write \"nowhere/t.csv\": No such file or directory\n"},
      {"flightdeck-sweep",
       quoted(FD_SWEEP_EXE),
       "flightdeck-sweep",
       {{{"-t.fds", kTemplate}, {"-s.sweep", kSweep}}, "-j 1 -- -t.fds -s.sweep"},
       {{{"t.fds", kTemplate}, {"s.sweep", kSweep}}, "-j 1 t.fds s.sweep"},
       {{{"t.fds", kTemplate}, {"s.sweep", kSweep}}, "-o nowhere/t.csv t.fds s.sweep"},
       "flightdeck-sweep: cannot write nowhere/t.csv: No such file or directory\n"},
      {"flightdeck-sweep map",
       quoted(FD_SWEEP_EXE) + " map",
       "flightdeck-sweep",
       {{{"-t.csv", kTable}}, "-- -t.csv alt speed wysokosc -m.png && md5sum < -m.png"},
       {{{"t.csv", kTable}}, "t.csv alt speed wysokosc m.png && md5sum < m.png"},
       {{{"t.csv", kTable}}, "t.csv alt speed wysokosc nowhere/m.png"},
       "flightdeck-sweep map: cannot write nowhere/m.png: No such file or directory\n"},
  };
}

// A case is shown by its program's name, not by its bytes.
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class ProgramOptions : public ::testing::TestWithParam<Program> {
 protected:
  // Runs the program with `args` in the scratch folder, after writing the files.
  Outcome run(const std::string& args, const Given& given = {}) {
    for (const auto& [name, text] : given.files) std::ofstream(dir_.path() / name) << text;
    return sh(GetParam().executable + " " + args, dir_.path());
  }
  std::string try_help() const {
    return "Try '" + GetParam().name + " --help' for more information.\n";
  }
  ScratchDir dir_;
};

// `--help` and `-h` anywhere, after an operand or an unknown option too, print the same help on
// standard output with status 0; every line of it within 80 columns.
TEST_P(ProgramOptions, HelpAnywhereGoesToStandardOutputWithin80Columns) {
  const Outcome help = run("--help");
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("Usage: " + GetParam().name + " ", 0), 0u) << help.out;
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  for (const char* args : {"-h", "x.fds --help", "--x --help", "x y -h"}) {
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 0) << args << ": " << r.err;
    EXPECT_EQ(r.out, help.out) << args;
    EXPECT_EQ(r.err, "") << args;
  }
}

// An option the program does not know: two lines on standard error, status 2, nothing run.
TEST_P(ProgramOptions, AnUnknownOptionIsNamedWithWhereToLook) {
  struct Case {
    std::string args;
    std::string mistake;
  };
  for (const Case& c : std::vector<Case>{{"--x", "unrecognized option '--x'"},
                                         {"x.fds --x", "unrecognized option '--x'"},
                                         {"--x=3", "unrecognized option '--x=3'"},
                                         {"-x", "invalid option -- 'x'"}}) {
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_EQ(r.err, GetParam().name + ": " + c.mistake + "\n" + try_help()) << c.args;
  }
}

// `--` ends the options: after it, `--help` is no request for help and a file whose name starts
// with a dash is taken as a file.
TEST_P(ProgramOptions, TwoDashesEndTheOptions) {
  const Outcome help = run("-- --help");
  EXPECT_NE(help.status, 0);
  EXPECT_EQ(help.out.find("Usage:"), std::string::npos) << help.out;
  EXPECT_EQ(help.err.find("unrecognized option"), std::string::npos) << help.err;
  const Outcome dashed = run(GetParam().after_dashes.args, GetParam().after_dashes);
  EXPECT_EQ(dashed.status, 0) << dashed.err;
  const Outcome ordinary = run(GetParam().ordinary_names.args, GetParam().ordinary_names);
  EXPECT_EQ(ordinary.status, 0) << ordinary.err;
  EXPECT_NE(ordinary.out, "");
  EXPECT_EQ(dashed.out, ordinary.out);
}

// `--version` as GNU tools print it: name and version, copyright, licence.
TEST_P(ProgramOptions, VersionInGnuForm) {
  const Outcome r = run("--version");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind(GetParam().version_of + " " FD_PROJECT_VERSION "\nCopyright (C) ", 0), 0u)
      << r.out;
  EXPECT_NE(r.out.find("\nLicense "), std::string::npos) << r.out;
  EXPECT_TRUE(r.out.ends_with("\n")) << r.out;
}

// A file that cannot be written is one line, "PROG: cannot write FILE: REASON", and status 2.
TEST_P(ProgramOptions, AFailedWriteIsWordedOneWay) {
  const Outcome r = run(GetParam().failed_write.args, GetParam().failed_write);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.err, GetParam().failed_write_err);
}

INSTANTIATE_TEST_SUITE_P(EveryCommandLine, ProgramOptions, ::testing::ValuesIn(programs()),
                         [](const ::testing::TestParamInfo<Program>& case_info) {
                           std::string name;
                           for (char c : case_info.param.name)
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace fd::testing
