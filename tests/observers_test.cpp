// The observer list the wiring is built on, and its counterpart for a single strategy: who hears
// an event and in what order, how a subscription ends, what happens when listeners come and go
// while they are being told, and that a strategy is given once.
#include "panel/model/observers.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "deck/sim.h"
#include "panel/model/controls.h"
#include "panel/model/sole_handler.h"

namespace fd {
namespace {

TEST(Observers, EveryListenerHearsEachNotificationInTheOrderItSubscribed) {
  Observers<int, const std::string&> event;
  std::string heard;
  const Subscription a = event.subscribe(
      [&](int n, const std::string& s) { heard += "a" + std::to_string(n) + s + " "; });
  const Subscription b = event.subscribe(
      [&](int n, const std::string& s) { heard += "b" + std::to_string(n) + s + " "; });
  event.notify(1, "x");
  event.notify(2, "y");
  EXPECT_EQ(heard, "a1x b1x a2y b2y ");
  EXPECT_EQ(event.size(), 2u);
}

TEST(Observers, NotifyingNoOneDoesNothing) {
  Observers<> event;
  EXPECT_TRUE(event.empty());
  event.notify();
  EXPECT_TRUE(event.empty());
}

// Each way a subscription ends, and the listener that stays.
TEST(Observers, ASubscriptionEndsWithItsOwnerOrWhenReset) {
  enum class End { destroyed, reset, assigned_another, moved_away_and_destroyed };
  for (End end :
       {End::destroyed, End::reset, End::assigned_another, End::moved_away_and_destroyed}) {
    SCOPED_TRACE(static_cast<int>(end));
    Observers<> event;
    std::string heard;
    const Subscription stays = event.subscribe([&] { heard += "stays "; });
    {
      Subscription ends = event.subscribe([&] { heard += "ends "; });
      EXPECT_TRUE(ends.active());
      switch (end) {
        case End::destroyed:
          break;
        case End::reset:
          ends.reset();
          EXPECT_FALSE(ends.active());
          break;
        case End::assigned_another:
          ends = event.subscribe([&] { heard += "other "; });
          break;
        case End::moved_away_and_destroyed: {
          Subscription taken = std::move(ends);
          EXPECT_FALSE(ends.active());
          EXPECT_TRUE(taken.active());
          break;
        }
      }
      if (end == End::assigned_another) {
        event.notify();
        EXPECT_EQ(heard, "stays other ");
        heard.clear();
      }
    }
    event.notify();
    EXPECT_EQ(heard, "stays ");
    EXPECT_EQ(event.size(), 1u);
  }
}

TEST(Observers, AMovedSubscriptionKeepsListening) {
  Observers<> event;
  int heard = 0;
  Subscription first = event.subscribe([&] { ++heard; });
  Subscription kept;
  EXPECT_FALSE(kept.active());
  kept = std::move(first);
  event.notify();
  EXPECT_EQ(heard, 1);
  first.reset();  // moved from: leaves nothing
  event.notify();
  EXPECT_EQ(heard, 2);
}

TEST(Observers, ASubscriptionMayOutliveItsList) {
  Subscription left;
  {
    Observers<> event;
    left = event.subscribe([] {});
    EXPECT_TRUE(left.active());
  }
  EXPECT_FALSE(left.active());
  left.reset();  // nothing to leave, and no harm done
  EXPECT_FALSE(left.active());
}

// While being told: a listener that leaves before its turn is not told; one that joins hears
// from the next notification on.
TEST(Observers, ListenersMayComeAndGoWhileBeingTold) {
  struct Case {
    const char* what;
    int acting;  // which listener acts (0, 1 or 2) when first told
    enum { leave_itself, drop_first, drop_last, join } act;
    const char* first_time;
    const char* second_time;
  };
  const Case cases[] = {
      {"the first leaves", 0, Case::leave_itself, "0 1 2 ", "1 2 "},
      {"the middle one leaves", 1, Case::leave_itself, "0 1 2 ", "0 2 "},
      {"the last leaves", 2, Case::leave_itself, "0 1 2 ", "0 1 "},
      {"the middle one drops the last", 1, Case::drop_last, "0 1 ", "0 1 "},
      {"the last drops the first", 2, Case::drop_first, "0 1 2 ", "1 2 "},
      {"the first brings a new one", 0, Case::join, "0 1 2 ", "0 1 2 new "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Observers<> event;
    std::string heard;
    std::vector<Subscription> subscriptions(3);
    Subscription joined;
    bool acted = false;
    for (int n = 0; n < 3; ++n)
      subscriptions[static_cast<std::size_t>(n)] = event.subscribe([&, n] {
        heard += std::to_string(n) + " ";
        if (n != c.acting || acted) return;
        acted = true;
        switch (c.act) {
          case Case::leave_itself:
            subscriptions[static_cast<std::size_t>(n)].reset();
            break;
          case Case::drop_first:
            subscriptions.front().reset();
            break;
          case Case::drop_last:
            subscriptions.back().reset();
            break;
          case Case::join:
            joined = event.subscribe([&] { heard += "new "; });
            break;
        }
      });
    event.notify();
    EXPECT_EQ(heard, c.first_time);
    heard.clear();
    event.notify();
    EXPECT_EQ(heard, c.second_time);
  }
}

// A listener may end the object that owns the list (a window closed from its own event): the
// notification in progress ends safely, and the subscriptions left over outlive the list.
TEST(Observers, AListenerMayEndTheListsOwner) {
  struct Owner {
    Observers<> event;
  };
  auto owner = std::make_unique<Owner>();
  int heard = 0;
  const Subscription ends = owner->event.subscribe([&] {
    ++heard;
    owner.reset();
  });
  const Subscription after = owner->event.subscribe([&] { ++heard; });
  owner->event.notify();
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(heard, 2);
  EXPECT_FALSE(ends.active());
  EXPECT_FALSE(after.active());
}

TEST(SoleHandler, IsGivenOnceAndDoesNothingBefore) {
  SoleHandler<int> handler;
  EXPECT_FALSE(handler);
  handler(3);  // nobody to do it yet
  std::optional<int> done;
  handler.set([&](int n) { done = n; });
  EXPECT_TRUE(handler);
  handler(4);
  EXPECT_EQ(done, 4);
  EXPECT_THROW(handler.set([&](int n) { done = -n; }), std::logic_error);
  handler(5);
  EXPECT_EQ(done, 5) << "the first owner keeps it";
}

TEST(SoleHandler, RefusesAnEmptyHandler) {
  SoleHandler<> handler;
  EXPECT_THROW(handler.set({}), std::logic_error);
  EXPECT_FALSE(handler);
}

// The simulation owns its bars' moves: nothing else can take them over, or wrap them.
TEST(SoleHandler, ABarsMovesHaveOneOwner) {
  Sim sim;
  ScrollBar& bar = sim.p.vscroll[ctl::kCourseBar];
  bool taken_over = false;
  EXPECT_THROW(bar.hand_operator_moves_to([&](int) { taken_over = true; }), std::logic_error);
  bar.operator_move(bar.high());
  EXPECT_FALSE(taken_over);
  EXPECT_EQ(bar.value(), bar.high()) << "the state took the move";
}

}  // namespace
}  // namespace fd
