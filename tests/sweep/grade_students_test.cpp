// A class of scripted students graded against one lesson by the sweep, side by side: the same
// gradebook as one student at a time, and the same as the batch tool's rows for each.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace fd {
namespace {

using testing::read_file;
namespace fs = std::filesystem;

const std::string kLessons = FD_SOURCE_DIR "/docs/lessons/";

struct Process {
  int status = -1;
  std::string err;
};

std::string quoted(const std::string& s) { return "'" + s + "'"; }

class GradeStudents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    fs::create_directory(dir_ / "class");
    // Ten students, their names not in the order they fly well or badly: five who turn as
    // taught and five who leave the bank limit where it was.
    for (int i = 0; i < 10; ++i) {
      const std::string name = "student-" + std::to_string((i * 7) % 10) + ".fds";
      fs::copy_file(kLessons + (i % 2 == 0 ? "heading-good.fds" : "heading-poor.fds"),
                    dir_ / "class" / name);
    }
  }

  // Runs `args` in the scratch folder with a fixed date for the gradebook.
  Process run(const std::string& exe, const std::string& args) {
    const std::string command = "cd " + quoted(dir_.path().string()) +
                                " && LC_ALL=C SOURCE_DATE_EPOCH=86400 " + quoted(exe) + " " + args +
                                " > out.txt 2> err.txt";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(dir_ / "err.txt")};
  }
  std::string sweep_grades(const std::string& options, const std::string& book) {
    const Process p = run(FD_SWEEP_EXE, "--lesson " + quoted(kLessons + "heading.fds") +
                                            " --report " + book + " " + options);
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.err, "");
    return read_file(dir_ / book);
  }

  testing::ScratchFolder dir_{"fd-grade"};
};

TEST_F(GradeStudents, InParallelTheSameGradebookAsOneByOneAndAsTheBatchTools) {
  const std::string parallel = sweep_grades("-j 4 class", "parallel.csv");
  const std::string serial = sweep_grades("-j1 class", "serial.csv");
  EXPECT_EQ(parallel, serial);

  // The batch tool's --report, one student after another in the order of their file names.
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir_ / "class"))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 10u);
  for (const std::string& name : names) {
    const Process p = run(FD_BATCH_EXE, "--report batch.csv --student class/" + name + " " +
                                            quoted(kLessons + "heading.fds"));
    EXPECT_EQ(p.status, std::stoi(name.substr(8)) % 2 == 0 ? 0 : 1) << name;
  }
  EXPECT_EQ(parallel, read_file(dir_ / "batch.csv"));
  const std::vector<std::string> rows = testing::lines_of(parallel);
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_NE(rows[1].find(",student-0,1970-01-02,passed,"), std::string::npos) << rows[1];
  EXPECT_NE(rows[2].find(",student-1,1970-01-02,failed,"), std::string::npos) << rows[2];

  // The files named one by one, in another order, and standard output: the same table.
  std::string given;
  for (auto n = names.rbegin(); n != names.rend(); ++n) given += " class/" + *n;
  const Process p = run(FD_SWEEP_EXE, "-j3 --lesson " + quoted(kLessons + "heading.fds") + given);
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(read_file(dir_ / "out.txt"), parallel);
}

TEST_F(GradeStudents, AStudentWhoCannotBeGradedHasNoRowAndTheOthersDo) {
  std::ofstream(dir_ / "class" / "student-x.fds") << "at 1000 fly to the moon\n";
  const Process p = run(FD_SWEEP_EXE, "-j2 --lesson " + quoted(kLessons + "heading.fds") +
                                          " --report book.csv class");
  EXPECT_EQ(p.status, 2);
  EXPECT_NE(p.err.find("flightdeck-sweep: class/student-x.fds:1: "), std::string::npos) << p.err;
  EXPECT_EQ(testing::lines_of(read_file(dir_ / "book.csv")).size(), 11u);
}

TEST_F(GradeStudents, MistakesOnTheCommandLineAreNamed) {
  struct Case {
    const char* args;
    const char* said;
  };
  const Case cases[] = {
      {"--report book.csv class", "--report grades students: it needs --lesson"},
      {"--lesson x.fds -o t.csv class", "--lesson writes a gradebook"},
      {"--lesson x.fds", "--lesson needs student scripts to grade"},
      {"--lesson missing.fds class", "cannot read missing.fds"},
      {"--lesson a.fds --lesson b.fds class", "--lesson is given twice"},
  };
  for (const Case& c : cases) {
    const Process p = run(FD_SWEEP_EXE, c.args);
    EXPECT_EQ(p.status, 2) << c.args;
    EXPECT_NE(p.err.find(c.said), std::string::npos) << c.args << ": " << p.err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "book.csv"));
}

}  // namespace
}  // namespace fd
