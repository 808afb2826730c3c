#include <gtest/gtest.h>

#include <regex>

#include "tests/install/shell.h"

namespace fd::testing {
namespace {

// One installation into a scratch prefix, shared by the checks below.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new ScratchDir;
    prefix_ = scratch_->path() / "prefix";
    install_ = sh(quoted(FD_CMAKE) + " --install " + quoted(FD_BUILD_DIR) + " --prefix " +
                      quoted(prefix_.string()),
                  scratch_->path());
  }
  static void TearDownTestSuite() { delete scratch_; }
  void SetUp() override { ASSERT_EQ(install_.status, 0) << install_.out << install_.err; }

  static Outcome in_prefix(const std::string& command) { return sh(command, prefix_); }

  static inline ScratchDir* scratch_ = nullptr;
  static inline fs::path prefix_;
  static inline Outcome install_;
};

TEST_F(Installed, HoldsThePrograms_TheirDesktopFilesAndTheirDocumentation) {
  EXPECT_EQ(files_under(prefix_), installed_files());
  EXPECT_EQ(read_file(prefix_ / "share/icons/hicolor/scalable/apps/flightdeck.svg"),
            read_file(fs::path(FD_SOURCE_DIR) / "data/flightdeck.svg"));
  for (const std::string& program : programs()) {
    const auto perms = fs::status(prefix_ / "bin" / program).permissions();
    EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << program;
  }
}

// The installed README's relative links lead to installed files, as they do in the source tree.
TEST_F(Installed, ReadmeLinksLeadToInstalledFiles) {
  const fs::path doc = prefix_ / "share/doc/flightdeck";
  const std::string readme = read_file(doc / "README.md");
  const std::regex link(R"(\]\(([^)#:]+)\))");
  int links = 0;
  for (auto m = std::sregex_iterator(readme.begin(), readme.end(), link);
       m != std::sregex_iterator(); ++m, ++links)
    EXPECT_TRUE(fs::is_regular_file(doc / (*m)[1].str())) << (*m)[1];
  EXPECT_GE(links, 9);
}

TEST_F(Installed, ProgramsAnswerWithTheirVersionWithoutADisplay) {
  for (const std::string& program : programs()) {
    const Outcome r = in_prefix("bin/" + program + " --version");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind(program + " " FD_PROJECT_VERSION "\nCopyright (C) ", 0), 0u) << r.out;
  }
}

// The installed batch tool runs the installed example as the build's runs the source's.
TEST_F(Installed, BatchToolRunsTheExampleScript) {
  const Outcome installed =
      in_prefix("bin/flightdeck-batch share/doc/flightdeck/examples/demo.fds");
  EXPECT_EQ(installed.status, 0) << installed.err;
  const Outcome built = sh(quoted(FD_BATCH_EXE) + " scripts/demo.fds", FD_SOURCE_DIR);
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(installed.out, built.out);
  EXPECT_NE(installed.out.find("time=300000\n"), std::string::npos) << installed.out;
}

TEST_F(Installed, DesktopEntryValidatesAndNamesTheInstalledProgramAndIcon) {
  const Outcome r = in_prefix("desktop-file-validate share/applications/flightdeck.desktop");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  for (const char* worse : {"error:", "warning:"})
    EXPECT_EQ(r.out.find(worse), std::string::npos) << r.out;
  const std::string entry = read_file(prefix_ / "share/applications/flightdeck.desktop");
  EXPECT_NE(entry.find("\nExec=flightdeck\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=flightdeck\n"), std::string::npos) << entry;
  EXPECT_TRUE(fs::exists(prefix_ / "bin/flightdeck"));
}

// Each manual page formats without a warning and names its program, version and options, and
// the documentation's folder under the prefix it was installed to.
TEST_F(Installed, ManualPagesFormat) {
  const std::string doc = (prefix_ / "share/doc/flightdeck").string();
  struct Page {
    std::string file;
    std::string name_line;
    std::vector<std::string> mentions;
  };
  const Page pages[] = {
      {"flightdeck.1.gz",
       "flightdeck - flight-deck panel simulator",
       {"--quit-after MS", "--help", "--version"}},
      {"flightdeck-batch.1.gz",
       "flightdeck-batch - run the flight-deck simulation headless",
       {"--version", "snapshot PATH.png", doc + "/examples/demo.fds", "--student STUDENT.fds",
        "run until COND", doc + "/docs/lessons/heading.fds"}},
      {"flightdeck-sweep.1.gz",
       "flightdeck-sweep - fly many headless flights from one template",
       {"-j N, --jobs N", "--part K/N", "-o FILE, --output FILE", "--reverse-y", "--version",
        "d=" + doc + "/docs/envelope"}},
  };
  for (const Page& page : pages) {
    const Outcome r = in_prefix("MANWIDTH=100 man --warnings -l share/man/man1/" + page.file);
    EXPECT_EQ(r.status, 0) << page.file << r.err;
    EXPECT_EQ(r.err, "") << page.file;
    EXPECT_NE(r.out.find(page.name_line), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("flightdeck " FD_PROJECT_VERSION), std::string::npos) << r.out;
    for (const std::string& text : page.mentions)
      EXPECT_NE(r.out.find(text), std::string::npos) << page.file << ": " << text;
  }
}

}  // namespace
}  // namespace fd::testing
