// Memory for a trace's columns, kept between traces.
//
// A trace hands its columns to numpy. Freed the ordinary way, an hour's ten columns go back to
// the system (glibc trims the top of its heap) and the next trace faults every page in again,
// which costs more than the sampling itself. Blocks given back here are kept, up to a bound,
// for the next trace of the same or a smaller size.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace fd {

class ColumnMemory {
 public:
  // At most this many bytes are kept for reuse; a block given back beyond it is freed.
  static constexpr std::size_t kKeptBytes = std::size_t{64} << 20;

  // A block of at least `bytes` bytes, aligned for any number type; reused when one is kept.
  void* take(std::size_t bytes);
  // Gives back a block from take(); kept for reuse or freed.
  void give_back(void* block);

  std::size_t kept_bytes() const;
  static ColumnMemory& shared();

 private:
  struct Block {
    std::size_t bytes;
    std::unique_ptr<std::byte[]> memory;
  };
  mutable std::mutex mutex_;
  std::vector<Block> kept_;    // free, smallest first
  std::vector<Block> in_use_;  // handed out, looked up by address when given back
  std::size_t kept_bytes_ = 0;
};

}  // namespace fd
