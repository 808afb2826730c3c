// The memory kept between a trace's columns: reused, never handed out twice, and bounded.
#include "python/column_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace fd {
namespace {

TEST(ColumnMemory, ReusesAGivenBackBlockAndNeverOneInUse) {
  ColumnMemory memory;
  void* first = memory.take(57'608);
  void* second = memory.take(57'608);
  EXPECT_NE(first, second);
  memory.give_back(first);
  EXPECT_EQ(memory.kept_bytes(), 57'608u);
  // A smaller column takes the kept block; the next one needs new memory.
  EXPECT_EQ(memory.take(4'000), first);
  EXPECT_EQ(memory.kept_bytes(), 0u);
  void* third = memory.take(4'000);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  std::memset(first, 1, 57'608);  // the whole block is there to write
  memory.give_back(third);
  memory.give_back(second);
  memory.give_back(first);
}

TEST(ColumnMemory, TakesTheSmallestBlockThatHolds) {
  ColumnMemory memory;
  void* big = memory.take(1 << 20);
  void* small = memory.take(1 << 10);
  memory.give_back(big);
  memory.give_back(small);
  EXPECT_EQ(memory.take(512), small);
  EXPECT_EQ(memory.take(2 << 10), big);
}

TEST(ColumnMemory, KeepsNoMoreThanItsBound) {
  ColumnMemory memory;
  constexpr std::size_t block = std::size_t{8} << 20;
  std::vector<void*> taken;
  for (int i = 0; i < 20; ++i) taken.push_back(memory.take(block));
  for (void* b : taken) memory.give_back(b);
  EXPECT_EQ(memory.kept_bytes(), ColumnMemory::kKeptBytes / block * block);
  // What was not kept is freed, and a foreign or repeated give-back is ignored.
  memory.give_back(taken.front());
  int local = 0;
  memory.give_back(&local);
  EXPECT_LE(memory.kept_bytes(), ColumnMemory::kKeptBytes);
}

}  // namespace
}  // namespace fd
