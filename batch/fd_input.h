#pragma once

#include <array>
#include <streambuf>

namespace fd {

// Reads a file descriptor (standard input) straight through read(2). Unlike the standard
// streams over stdio, a read error is not taken for the end of the input: it marks the reading
// stream bad.
class FdInputBuffer : public std::streambuf {
 public:
  explicit FdInputBuffer(int descriptor) : descriptor_(descriptor) {}

 protected:
  int_type underflow() override;

 private:
  int descriptor_;
  std::array<char, 65536> buffer_{};
};

}  // namespace fd
