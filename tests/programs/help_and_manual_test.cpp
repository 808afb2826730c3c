#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/install/shell.h"

// Each program's --help and its manual page name the same long options: an option added to one
// and forgotten in the other fails here.

namespace fd::testing {
namespace {

using Names = std::set<std::string>;

// The long options an option's own line of a help text starts with ("  -j, --jobs=N  ...",
// "      --part=K/N ..."); the commands' lines and wrapped words are not such lines.
Names options_in_help(const std::string& help) {
  static const std::regex entry(R"(^ {2,6}(?:-[A-Za-z], )?(--[a-z][a-z-]*))");
  Names names;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, entry)) names.insert(m[1]);
  }
  return names;
}

// The long options of the tags (the line after each `.TP`) in one section of a manual page's
// source: an option's own paragraph, "-j N, --jobs N" or "--x-title TEXT, --y-title TEXT".
Names options_in_manual(const std::string& page, const std::string& section) {
  static const std::regex option(R"(\\-\\-([a-z](?:[a-z]|\\-)*))");
  Names names;
  std::istringstream lines(page);
  bool inside = false;
  bool tag_next = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(".SH ")) inside = line == ".SH " + section;
    if (!inside) continue;
    if (line == ".TP") {
      tag_next = true;
      continue;
    }
    if (!tag_next) continue;
    tag_next = false;
    for (auto m = std::sregex_iterator(line.begin(), line.end(), option);
         m != std::sregex_iterator(); ++m)
      names.insert("--" + std::regex_replace((*m)[1].str(), std::regex(R"(\\-)"), "-"));
  }
  return names;
}

struct Program {
  std::string name;
  std::string command;  // the built program, with a command word where it takes one
  std::string page;     // its manual page's source under data/man
  std::string section;  // the section whose tags are its options
};

// A case is shown by its program's name, not by its bytes.
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class HelpAndManual : public ::testing::TestWithParam<Program> {};

TEST_P(HelpAndManual, NameTheSameLongOptions) {
  ScratchDir dir;
  const Outcome help = sh(GetParam().command + " --help", dir.path());
  ASSERT_EQ(help.status, 0) << help.err;
  const Names in_help = options_in_help(help.out);
  const Names in_manual = options_in_manual(
      read_file(fs::path(FD_SOURCE_DIR) / "data/man" / GetParam().page), GetParam().section);
  EXPECT_EQ(in_help, in_manual) << help.out;
  // Every program answers --help and --version, so an empty reading is a broken reader.
  EXPECT_TRUE(in_help.contains("--help") && in_help.contains("--version")) << help.out;
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommandLine, HelpAndManual,
    ::testing::Values(Program{"window", quoted(FD_APP_EXE), "flightdeck.1.in", "OPTIONS"},
                      Program{"batch", quoted(FD_BATCH_EXE), "flightdeck-batch.1.in", "OPTIONS"},
                      Program{"sweep", quoted(FD_SWEEP_EXE), "flightdeck-sweep.1.in", "OPTIONS"},
                      Program{"map", quoted(FD_SWEEP_EXE) + " map", "flightdeck-sweep.1.in",
                              "MAP"}),
    [](const ::testing::TestParamInfo<Program>& case_info) { return case_info.param.name; });

// The readers themselves, on a help text and a page of each shape they meet.
TEST(HelpAndManualReaders, FindTheOptionsAndNothingElse) {
  EXPECT_EQ(options_in_help("Usage: p [OPTION]...\n"
                            "  -j, --jobs=N    fly N flights --not-this\n"
                            "      --part=K/N  a part\n"
                            "                  --wrapped words\n"
                            "  run MS          a command\n"
                            "  -h, --help      help\n"),
            (Names{"--jobs", "--part", "--help"}));
  EXPECT_EQ(options_in_manual(".SH OPTIONS\n"
                              ".TP\n"
                              ".BR \\-j \" \\fIN\\fP, \" \\-\\-jobs \" \\fIN\\fP\"\n"
                              "Also \\-\\-not\\-a\\-tag.\n"
                              ".TP\n"
                              ".BI \\-\\-x\\-title \" TEXT\" \"\\fR, \\fP\\-\\-y\\-title \" TEXT\n"
                              ".SH MAP\n"
                              ".TP\n"
                              ".B \\-\\-reverse\\-y\n",
                              "OPTIONS"),
            (Names{"--jobs", "--x-title", "--y-title"}));
}

}  // namespace
}  // namespace fd::testing
