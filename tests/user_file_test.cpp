// Files a user names for reading: only regular files, and none larger than the reader's bound,
// each refused at once, before anything is read.
#include "core/user_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/files.h"

namespace fd {
namespace {

namespace fs = std::filesystem;

TEST(UserFile, ReadsARegularFileWhole) {
  const testing::ScratchFolder dir{"flightdeck-file"};
  const fs::path path = dir / "a.txt";
  std::ofstream(path, std::ios::binary) << "two\nlines";
  const FileText file = read_regular_file(path.string(), 9, "a test file");
  EXPECT_EQ(file.reason, "");
  EXPECT_EQ(file.text, "two\nlines");
}

TEST(UserFile, RefusesWhatIsNotARegularFileAtOnce) {
  const testing::ScratchFolder dir{"flightdeck-file"};
  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* reason;
  };
  // A pipe with no writer would keep a reader waiting for ever; /dev/zero never ends.
  for (const Case& c : {Case{dir.path().string(), "is a folder"},
                        Case{fifo.string(), "is a named pipe, not a file"},
                        Case{"/dev/zero", "is a device, not a file"},
                        Case{(dir / "none").string(), "No such file or directory"}}) {
    const FileText file = read_regular_file(c.path, kMaxReadBytes, "a test file");
    EXPECT_EQ(file.reason, c.reason) << c.path;
    EXPECT_EQ(file.text, "") << c.path;
  }
}

TEST(UserFile, RefusesAFileLargerThanTheBoundBeforeReadingIt) {
  const testing::ScratchFolder dir{"flightdeck-file"};
  const fs::path path = dir / "big.txt";
  std::ofstream(path, std::ios::binary) << "0123456789";
  for (const std::size_t bound : {9u, 0u}) {
    const FileText file = read_regular_file(path.string(), bound, "a test file");
    EXPECT_EQ(file.reason,
              "is larger than " + std::to_string(bound) + " bytes, more than a test file may hold");
    EXPECT_EQ(file.text, "");
  }
  // A sparse file claims its size at once, however little of it is on the disk.
  fs::resize_file(path, kMaxReadBytes + 1);
  EXPECT_NE(read_regular_file(path.string(), kMaxReadBytes, "a saved flight").reason, "");
}

TEST(UserFile, OpensOnlyRegularFilesForStreaming) {
  const testing::ScratchFolder dir{"flightdeck-file"};
  std::string reason;
  EXPECT_EQ(open_regular_file(dir.path().string(), reason), -1);
  EXPECT_EQ(reason, "is a folder");
  std::ofstream(dir / "s.fds") << "run 1\n";
  const int fd = open_regular_file((dir / "s.fds").string(), reason);
  ASSERT_GE(fd, 0);
  char buffer[16] = {};
  EXPECT_EQ(::read(fd, buffer, sizeof buffer), 6);
  ::close(fd);
}

}  // namespace
}  // namespace fd
