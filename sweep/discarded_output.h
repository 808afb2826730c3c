#pragma once

#include <streambuf>

namespace fd {

// Where what a flight prints goes when it is not the table's: dropped as it comes, however much
// it prints, and never failing, since a script checks that its output was written.
class DiscardedOutput final : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace fd
