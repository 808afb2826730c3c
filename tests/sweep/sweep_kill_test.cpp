// A sweep replaces its table whole: killed at any moment, it leaves the table it found, byte for
// byte, or the whole new one; never a part of a table under that name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "tests/support/files.h"

namespace fd {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

// Twenty flights of an hour each: a sweep of a fraction of a second.
const std::string kTemplate = "set wysokosc ${alt}\nrun 3600000\n";
const std::string kSweep = "alt = 100..2000 step 100\ncollect = wysokosc, time\n";
const std::string kOtherSweep = "alt = 100..300 step 100\ncollect = wysokosc\n";

pid_t start_sweep(const fs::path& folder, const std::string& sweep) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
    ::execl(FD_SWEEP_EXE, FD_SWEEP_EXE, "-j", "1", "-o", "table.csv", "t.fds", sweep.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

int wait_for(pid_t child) {
  int raw = 0;
  ::waitpid(child, &raw, 0);
  return raw;
}

TEST(SweepKill, AKilledSweepLeavesThePreviousTableOrTheWholeNewOne) {
  const testing::ScratchFolder dir{"flightdeck-sweep-kill"};
  ASSERT_TRUE(dir.made());
  std::ofstream(dir / "t.fds") << kTemplate;
  std::ofstream(dir / "s.sweep") << kSweep;
  std::ofstream(dir / "other.sweep") << kOtherSweep;
  const fs::path table = dir / "table.csv";

  // The new table, whole, and how long a sweep takes; then the table found before each kill.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(wait_for(start_sweep(dir.path(), "s.sweep")), 0);
  const double sweep_s =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::string whole = read_file(table);
  ASSERT_NE(whole.find("2000,"), std::string::npos) << whole;
  ASSERT_EQ(wait_for(start_sweep(dir.path(), "other.sweep")), 0);
  const std::string previous = read_file(table);
  ASSERT_NE(previous, whole);

  std::mt19937 random(31);
  std::uniform_real_distribution<double> moment(0, sweep_s);
  // Kills while the table was being written: each leaves its temporary file behind.
  int killed_writing = 0;
  for (int kill = 0; kill < 100; ++kill) {
    const pid_t sweep = start_sweep(dir.path(), "s.sweep");
    std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
    ::kill(sweep, SIGKILL);
    const int raw = wait_for(sweep);
    const std::string found = read_file(table);
    if (found == whole) {
      // It finished first: the next kill finds the previous table again.
      std::ofstream(table, std::ios::binary | std::ios::trunc) << previous;
      continue;
    }
    ASSERT_EQ(found, previous) << "kill " << kill << " left " << found.size() << " bytes";
    ASSERT_TRUE(WIFSIGNALED(raw));
    // What a kill leaves beside it is a temporary file of its own name, never the table's.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with("table.csv.sweeping-")) continue;
      ++killed_writing;
      fs::remove(entry.path());
    }
  }
  // The moments are drawn over a whole sweep's time: most land while it writes.
  EXPECT_GE(killed_writing, 10) << "a sweep takes " << sweep_s << " s";
}

}  // namespace
}  // namespace fd
