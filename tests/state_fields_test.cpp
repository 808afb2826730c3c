#include "core/state_fields.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>

#include "core/name_table.h"
#include "tests/support/state_text.h"

namespace fd {
namespace {

// Converts to any member's type, so that `T{AnyMember{}...}` compiles with as many of them as T
// has members, and no more.
struct AnyMember {
  template <typename T>
  operator T() const;  // NOLINT: named only where nothing is evaluated
};

// The number of members of an aggregate: the most initialisers its braces take. Each member
// counts, whatever its size, so padding cannot hide one.
template <typename T, typename... Members>
constexpr std::size_t member_count() {
  if constexpr (requires { T{Members{}..., AnyMember{}}; })
    return member_count<T, Members..., AnyMember>();
  else
    return sizeof...(Members);
}

// Beside the listed variables the record holds the two diagnostics tables, the two bar
// settings (throttle_lever, vertical_range), the instructor's conditions and the student's gains
// (tuning), which a saved flight keeps in sections of their own.
constexpr std::size_t kUnlistedMembers = 6;

TEST(StateFields, EveryMemberOfTheRecordIsListedOnce) {
  std::set<std::string_view> names;
  for (const StateField& f : state_fields()) EXPECT_TRUE(names.insert(f.name).second) << f.name;
  // A member added to the record outside the list has no field: the count shows it.
  EXPECT_EQ(member_count<SimState>(), state_fields().size() + kUnlistedMembers);
  EXPECT_EQ(names.size(), 89u);
}

// The count sees a member that padding would hide from `sizeof`.
TEST(StateFields, MemberCountSeesAMemberInThePadding) {
  struct Three {
    double a = 0;
    int b = 0;
    std::string c;
  };
  struct ThreeAndAFlag {
    double a = 0;
    int b = 0;
    bool flag = false;
    std::string c;
  };
  static_assert(sizeof(Three) == sizeof(ThreeAndAFlag));
  EXPECT_EQ(member_count<Three>(), 3u);
  EXPECT_EQ(member_count<ThreeAndAFlag>(), 4u);
  struct WithTable {
    DiagTable table{};
    SetpointRange range;
    Mode mode = Mode::Unset;
  };
  EXPECT_EQ(member_count<WithTable>(), 3u);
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
  EXPECT_EQ(state_label("wysokość"), nullptr);
}

}  // namespace
}  // namespace fd
