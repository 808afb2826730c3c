#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/user_file.h"

namespace fd {

// Where a sweep's table goes, a row at a time, each written as it comes so that a write error
// (a full disk) is found at that row: standard output without a file name; a regular file (or
// a new one) replaced whole, the rows going to a temporary file beside it that takes its name
// once the last row is in, so that a sweep killed at any moment leaves the table it found; a
// named pipe or a device written in place. A symbolic link is followed: the file it names is
// replaced. Every failure throws SweepError with the reason.
class TableFile {
 public:
  // Empty `path`: standard output.
  explicit TableFile(const std::string& path);
  ~TableFile();
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  void write(std::string_view row);
  // Makes the table whole under its name.
  void finish();

 private:
  [[noreturn]] void cannot_write(int error) const;

  std::string path_;
  std::string target_;  // the file replaced, a link followed
  std::unique_ptr<ReplacingFile> replacing_;
  int fd_ = -1;
  bool own_fd_ = false;
};

}  // namespace fd
