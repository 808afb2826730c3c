#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "tests/install/shell.h"

namespace fd::testing {
namespace {

const std::string kDebName = "flightdeck_" FD_PROJECT_VERSION "_amd64.deb";

std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + separator.size();
  }
  return parts;
}

// The package built once into a scratch folder, as `make package` builds it.
class Package : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new ScratchDir;
    build_ = sh("cd " + quoted(FD_BUILD_DIR) + " && " + quoted(FD_CPACK) + " -G DEB -B " +
                    quoted(scratch_->path().string()),
                scratch_->path());
  }
  static void TearDownTestSuite() { delete scratch_; }
  void SetUp() override {
    ASSERT_EQ(build_.status, 0) << build_.out << build_.err;
    ASSERT_TRUE(fs::exists(deb())) << build_.out;
  }

  static fs::path deb() { return scratch_->path() / kDebName; }
  static std::string field(const std::string& name) {
    const Outcome r = sh("dpkg-deb -f " + quoted(deb().string()) + " " + name, scratch_->path());
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out.empty() ? r.out : r.out.substr(0, r.out.size() - 1);
  }

  static inline ScratchDir* scratch_ = nullptr;
  static inline Outcome build_;
};

TEST_F(Package, IsNamedAndDescribedForDebian) {
  EXPECT_EQ(field("Package"), "flightdeck");
  EXPECT_EQ(field("Version"), FD_PROJECT_VERSION);
  EXPECT_EQ(field("Architecture"), "amd64");
  EXPECT_FALSE(field("Maintainer").empty());
  EXPECT_TRUE(field("Description").starts_with("flight-deck panel simulator"))
      << field("Description");
}

// The libraries come from the programs themselves, each with the least version they need; the
// plugins and fonts loaded at run time are added by name; nothing of the build is asked for.
TEST_F(Package, DependsOnTheRunTimeLibrariesItLinks) {
  const std::vector<std::string> depends = split(field("Depends"), ", ");
  const std::regex versioned(R"(([a-z0-9.+-]+) \(>= [0-9][^)]*\))");
  std::set<std::string> libraries;
  std::set<std::string> by_name;
  for (const std::string& d : depends) {
    std::smatch m;
    if (std::regex_match(d, m, versioned))
      libraries.insert(m[1]);
    else
      by_name.insert(d);
  }
  for (const char* lib : {"libc6", "libstdc++6", "libgcc-s1", "libqt6core6", "libqt6gui6",
                          "libqt6widgets6", "libqt6svg6", "libqt6network6", "libqt6websockets6"})
    EXPECT_TRUE(libraries.contains(lib)) << lib << " in " << field("Depends");
  std::set<std::string> expected_by_name{"qt6-qpa-plugins", "fonts-liberation"};
#ifdef FD_PYTHON_MODULE
  // The Python module: the one version of Python it was built for, and numpy.
  EXPECT_TRUE(libraries.contains("python3")) << field("Depends");
  expected_by_name.insert({"python3 (<< " FD_PYTHON_VERSION ".99)", "python3-numpy"});
#endif
  // Debian ties a program using Qt's WebSockets to that Qt's exact private ABI, by name.
  EXPECT_EQ(
      std::erase_if(by_name,
                    [](const std::string& d) { return d.starts_with("qt6-websockets-abi (= "); }),
      1u)
      << field("Depends");
  EXPECT_EQ(by_name, expected_by_name);
  for (const std::string& d : depends) EXPECT_EQ(d.find("-dev"), std::string::npos) << d;
}

TEST_F(Package, HoldsTheInstalledTreeUnderUsr) {
  const Outcome r = sh("dpkg-deb -c " + quoted(deb().string()), scratch_->path());
  ASSERT_EQ(r.status, 0) << r.err;
  std::set<std::string> files;
  for (const std::string& line : split(r.out, "\n")) {
    if (line.starts_with("d")) continue;  // folders
    const std::size_t at = line.find(" ./usr/");
    ASSERT_NE(at, std::string::npos) << line;
    files.insert(line.substr(at + 7));
  }
  EXPECT_EQ(files, installed_files());
}

// The packaged programs run from the unpacked tree, and are stripped of their symbols.
TEST_F(Package, ProgramsRunFromThePackage) {
  const Outcome unpack = sh("dpkg-deb -x " + quoted(deb().string()) + " root", scratch_->path());
  ASSERT_EQ(unpack.status, 0) << unpack.err;
  for (const std::string& program : programs()) {
    const Outcome r = sh("root/usr/bin/" + program + " --version", scratch_->path());
    EXPECT_EQ(r.out.rfind(program + " " FD_PROJECT_VERSION "\nCopyright (C) ", 0), 0u) << r.err;
    const Outcome kind = sh("file -b root/usr/bin/" + program, scratch_->path());
    EXPECT_NE(kind.out.find(", stripped"), std::string::npos) << kind.out;
  }
}

#ifdef FD_PYTHON_MODULE
// The packaged Python module imports from the unpacked tree, stripped as it is, and flies.
TEST_F(Package, PythonModuleRunsFromThePackage) {
  const Outcome unpack = sh("dpkg-deb -x " + quoted(deb().string()) + " pyroot", scratch_->path());
  ASSERT_EQ(unpack.status, 0) << unpack.err;
  const Outcome r = sh("PYTHONPATH=pyroot/usr/lib/python3/dist-packages " FD_PYTHON
                       " -c 'import flightdeck; s = flightdeck.Sim(); s.run(60000);"
                       " print(round(s[\"altitude\"]))'",
                       scratch_->path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1000\n");
}
#endif

// What a distribution asks of a package, as lintian checks it at its default level: no error and
// no warning (the licence and changelog, the maintainer's address, the description's width, the
// hardening of the programs, the manual pages...). `make test` installs lintian; without it the
// check is skipped, not passed.
TEST_F(Package, LintianFindsNoErrorOrWarning) {
  if (sh("command -v lintian", scratch_->path()).status != 0)
    GTEST_SKIP() << "lintian is not installed (scripts/install-deps.sh installs it)";
  const Outcome r = sh("lintian " + quoted(deb().string()), scratch_->path());
  for (const std::string& line : split(r.out, "\n"))
    EXPECT_FALSE(line.starts_with("E: ") || line.starts_with("W: ")) << line;
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
}  // namespace fd::testing
