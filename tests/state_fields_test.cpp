#include "core/state_fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace fd {
namespace {

TEST(StateFields, EveryMemberOfTheRecordIsListedOnce) {
  std::set<std::string_view> names;
  std::size_t bytes = 2 * sizeof(DiagTable);
  for (const StateField& f : state_fields()) {
    EXPECT_TRUE(names.insert(f.name).second) << f.name;
    bytes +=
        std::holds_alternative<double SimState::*>(f.member) ? sizeof(double) : sizeof(std::string);
  }
  // A member added to the record outside the list would make it larger than its fields.
  EXPECT_EQ(bytes, sizeof(SimState));
  EXPECT_EQ(names.size(), 89u);
}

TEST(StateFields, KeepsTheDumpOrderWithThePrivateVariablesLast) {
  const auto fields = state_fields();
  ASSERT_GE(fields.size(), 4u);
  EXPECT_EQ(fields.front().name, "V");
  EXPECT_EQ(fields[fields.size() - 3].name, "stall_latched");
  EXPECT_EQ(fields[fields.size() - 2].name, "saved_alt_mode");
  EXPECT_EQ(fields.back().name, "touchdown_vs");
}

TEST(StateFields, EachNameReachesItsOwnVariable) {
  SimState s;
  double n = 1;
  for (const StateField& f : state_fields()) {
    if (const auto number = std::get_if<double SimState::*>(&f.member))
      s.*(*number) = n++;
    else
      s.*std::get<std::string SimState::*>(f.member) = std::string(f.name);
  }
  n = 1;
  for (const StateField& f : state_fields()) {
    const StateField* found = find_state_field(f.name);
    ASSERT_EQ(found, &f) << f.name;
    if (const auto number = std::get_if<double SimState::*>(&f.member))
      EXPECT_EQ(s.*(*number), n++) << f.name;
    else
      EXPECT_EQ(s.*std::get<std::string SimState::*>(f.member), f.name);
  }
  EXPECT_EQ(find_state_field("diag_left"), nullptr);
  EXPECT_EQ(find_state_field("wysokość"), nullptr);
}

}  // namespace
}  // namespace fd
