#include "batch/fd_input.h"

#include <unistd.h>

#include <cerrno>
#include <ios>
#include <system_error>

namespace fd {

FdInputBuffer::int_type FdInputBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  ssize_t n = 0;
  do {
    n = ::read(descriptor_, buffer_.data(), buffer_.size());
  } while (n < 0 && errno == EINTR);
  // The stream reading through this buffer turns the exception into its bad state.
  if (n < 0)
    throw std::ios_base::failure("read error", std::error_code(errno, std::generic_category()));
  if (n == 0) return traits_type::eof();
  setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
  return traits_type::to_int_type(*gptr());
}

}  // namespace fd
