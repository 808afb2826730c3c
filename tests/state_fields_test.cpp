#include "core/state_fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/state_labels.h"
#include "tests/support/state_text.h"

namespace fd {
namespace {

// The record's members as the list makes them, and the two bar settings kept beside it.
struct ListedOnly {
#define FD_NUMBER(name) double name = 0;
#define FD_TEXT(name) std::string name;
#define FD_CHOICE(name, Type) Type name = Type::Unset;
  FD_STATE_VARIABLES(FD_NUMBER, FD_TEXT, FD_CHOICE)
#undef FD_NUMBER
#undef FD_TEXT
#undef FD_CHOICE
  DiagTable diag_left{};
  DiagTable diag_right{};
  int throttle_lever = 0;
  SetpointRange vertical_range;
};

TEST(StateFields, EveryMemberOfTheRecordIsListedOnce) {
  std::set<std::string_view> names;
  for (const StateField& f : state_fields()) EXPECT_TRUE(names.insert(f.name).second) << f.name;
  // A member added to the record outside the list would make it larger than its fields.
  EXPECT_EQ(sizeof(ListedOnly), sizeof(SimState));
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
  // Each variable alone set in a fresh state: only its own name reads it back.
  int n = 1;
  for (const StateField& f : state_fields()) {
    SimState s;
    testing::set_distinct(s, f, n++);
    const StateField* found = find_state_field(f.name);
    ASSERT_EQ(found, &f) << f.name;
    for (const StateField& other : state_fields())
      EXPECT_EQ(testing::same_field(s, SimState{}, other), &other != &f)
          << f.name << " " << other.name;
  }
  EXPECT_EQ(find_state_field("diag_left"), nullptr);
  EXPECT_EQ(find_state_field("wysokość"), nullptr);
}

TEST(StateFields, EveryVariableHasAPlainLabel) {
  for (const StateField& f : state_fields()) {
    const PlainLabel* plain = state_label(f.name);
    ASSERT_NE(plain, nullptr) << f.name;
    EXPECT_FALSE(plain->label.empty()) << f.name;
  }
  EXPECT_EQ(state_label("wysokosc")->unit, "m");
  EXPECT_EQ(state_label("time"), nullptr);
}

}  // namespace
}  // namespace fd
