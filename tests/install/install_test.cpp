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

// Every file of the source tree a command of the README's examples reads is installed under
// examples/ in the same place, so that the commands run as written from a copy of that folder.
TEST_F(Installed, ReadmeCommandsFindTheirFilesAmongTheExamples) {
  const std::string readme = read_file(prefix_ / "share/doc/flightdeck/README.md");
  const std::regex block(R"(<!-- example: sh[^>]*-->\n```sh\n([^`]*)```)");
  const std::regex path(R"((^|[\s=<])((?:scripts|docs|bench)/[\w./-]+\.(?:fds|sweep|sh))\b)");
  const fs::path examples = prefix_ / "share/doc/flightdeck/examples";
  int named = 0;
  for (auto b = std::sregex_iterator(readme.begin(), readme.end(), block);
       b != std::sregex_iterator(); ++b) {
    const std::string commands = (*b)[1].str();
    for (auto m = std::sregex_iterator(commands.begin(), commands.end(), path);
         m != std::sregex_iterator(); ++m) {
      const std::string file = (*m)[2].str();
      if (!fs::exists(fs::path(FD_SOURCE_DIR) / file)) continue;  // one the examples write
      ++named;
      EXPECT_TRUE(fs::is_regular_file(examples / file)) << file;
      if (file.ends_with(".sh")) {
        EXPECT_NE(fs::status(examples / file).permissions() & fs::perms::others_exec,
                  fs::perms::none)
            << file;
      }
    }
  }
  EXPECT_GE(named, 6);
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
      in_prefix("bin/flightdeck-batch share/doc/flightdeck/examples/scripts/demo.fds");
  EXPECT_EQ(installed.status, 0) << installed.err;
  const Outcome built = sh(quoted(FD_BATCH_EXE) + " scripts/demo.fds", FD_SOURCE_DIR);
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(installed.out, built.out);
  EXPECT_NE(installed.out.find("time=300000\n"), std::string::npos) << installed.out;
}

#ifdef FD_PYTHON_MODULE
// The installed module imports where Debian's python3 looks for it, and flies as the batch tool.
TEST_F(Installed, PythonModuleImportsAndFliesAsTheBatchTool) {
  const Outcome python = in_prefix(
      "PYTHONPATH=lib/python3/dist-packages " FD_PYTHON
      " -c 'import flightdeck; s = flightdeck.Sim(); s.run(60000); print(s.command(\"print altitude\"), end=\"\")'");
  ASSERT_EQ(python.status, 0) << python.err;
  const Outcome batch = in_prefix("printf 'run 60000\\nprint altitude\\n' | bin/flightdeck-batch -");
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(python.out, batch.out);
  EXPECT_EQ(python.out.rfind("altitude=", 0), 0u) << python.out;
}
#endif

TEST_F(Installed, DesktopEntryValidatesAndNamesTheInstalledProgramAndIcon) {
  const Outcome r = in_prefix("desktop-file-validate share/applications/flightdeck.desktop");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  for (const char* worse : {"error:", "warning:"})
    EXPECT_EQ(r.out.find(worse), std::string::npos) << r.out;
  const std::string entry = read_file(prefix_ / "share/applications/flightdeck.desktop");
  EXPECT_NE(entry.find("\nExec=flightdeck %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nMimeType=application/x-flightdeck-flight;"
                       "application/x-flightdeck-script;\n"),
            std::string::npos)
      << entry;
  EXPECT_NE(entry.find("\nIcon=flightdeck\n"), std::string::npos) << entry;
  EXPECT_TRUE(fs::exists(prefix_ / "bin/flightdeck"));
}

// The description software centres read: valid as AppStream's own checker sees it (without the
// network, which the build may not have), naming the installed desktop entry and file types.
TEST_F(Installed, AppStreamMetainfoValidates) {
  const std::string file = "share/metainfo/org.example.flightdeck.metainfo.xml";
  const Outcome r = in_prefix("appstreamcli validate --no-net " + file);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const std::string metainfo = read_file(prefix_ / file);
  for (const std::string text :
       {"<id>org.example.flightdeck</id>", "<release version=\"" FD_PROJECT_VERSION "\"",
        "<launchable type=\"desktop-id\">flightdeck.desktop</launchable>",
        "<mediatype>application/x-flightdeck-flight</mediatype>",
        "<mediatype>application/x-flightdeck-script</mediatype>"})
    EXPECT_NE(metainfo.find(text), std::string::npos) << text;
}

// A desktop that knows only this prefix (its data folders, the MIME database and the desktop
// entries' cache made as a package's triggers make them) opens both kinds of file with the panel.
TEST_F(Installed, DesktopOpensSavedFlightsAndScriptsWithThePanel) {
  const std::string env =
      "export HOME=\"$PWD/home\" XDG_CONFIG_HOME=\"$PWD/home/config\" "
      "XDG_DATA_HOME=\"$PWD/share\" XDG_DATA_DIRS=\"$PWD/share\" && "
      "unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID && ";
  // In a copy, so that the installed tree stays as installed for the other checks.
  const fs::path desktop = scratch_->path() / "desktop";
  fs::create_directories(desktop / "home/config");
  fs::copy(prefix_ / "share", desktop / "share", fs::copy_options::recursive);
  const Outcome made =
      sh("update-mime-database share/mime && update-desktop-database share/applications", desktop);
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  const std::string globs = read_file(desktop / "share/mime/globs2");
  for (const char* type : {"application/x-flightdeck-flight", "application/x-flightdeck-script"}) {
    const Outcome r = sh(env + "xdg-mime query default " + type, desktop);
    EXPECT_EQ(r.status, 0) << type << r.err;
    EXPECT_EQ(r.out, "flightdeck.desktop\n") << type << r.err;
  }
  EXPECT_NE(globs.find(":application/x-flightdeck-flight:*.flight\n"), std::string::npos) << globs;
  EXPECT_NE(globs.find(":application/x-flightdeck-script:*.fds\n"), std::string::npos) << globs;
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
       {"--version", "snapshot PATH.png", doc + "/examples/scripts/demo.fds",
        "--student STUDENT.fds", "run until COND", doc + "/docs/lessons/heading.fds"}},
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
