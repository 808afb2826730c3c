/*
 * Hands out byte blocks for trace columns and takes them back by address. Free blocks sit in
 * kept_, sorted smallest first, so a linear find_if for the first block of at least the size asked
 * is also the smallest fit. give_back() moves a block out of in_use_ and either frees it, when
 * keeping it would pass kKeptBytes, or inserts it in size order. One mutex guards both lists and
 * the byte count.
 */
#include "column_memory.h"

#include <algorithm>

namespace fd {

void* ColumnMemory::take(std::size_t bytes) {
  // A request for zero bytes still gets a distinct one-byte block, so its address can be found
  // again in give_back().
  bytes = std::max<std::size_t>(bytes, 1);
  std::lock_guard lock(mutex_);
  // The smallest kept block that holds it, so a short trace does not take an hour's block.
  const auto fit =
      std::find_if(kept_.begin(), kept_.end(), [&](const Block& b) { return b.bytes >= bytes; });
  if (fit != kept_.end()) {
    kept_bytes_ -= fit->bytes;
    in_use_.push_back(std::move(*fit));
    kept_.erase(fit);
  } else {
    in_use_.push_back(Block{bytes, std::make_unique_for_overwrite<std::byte[]>(bytes)});
  }
  return in_use_.back().memory.get();
}

void ColumnMemory::give_back(void* block) {
  std::lock_guard lock(mutex_);
  const auto it = std::find_if(in_use_.begin(), in_use_.end(),
                               [&](const Block& b) { return b.memory.get() == block; });
  // An address that take() did not hand out, or one already given back, is ignored.
  if (it == in_use_.end()) return;
  Block b = std::move(*it);
  in_use_.erase(it);
  if (kept_bytes_ + b.bytes > kKeptBytes) return;  // freed here
  kept_bytes_ += b.bytes;
  const auto at = std::lower_bound(kept_.begin(), kept_.end(), b.bytes,
                                   [](const Block& k, std::size_t n) { return k.bytes < n; });
  kept_.insert(at, std::move(b));
}

std::size_t ColumnMemory::kept_bytes() const {
  std::lock_guard lock(mutex_);
  return kept_bytes_;
}

ColumnMemory& ColumnMemory::shared() {
  static ColumnMemory memory;
  return memory;
}

}  // namespace fd
