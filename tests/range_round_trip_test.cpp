// Every saved flight opens again: each number of the state at each end of its range (and all of
// them at once), flown and saved at several moments, is saved, opened and saved again to the
// same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/state_fields.h"
#include "core/state_ranges.h"
#include "flights/flight_file.h"
#include "flights/flight_format.h"
#include "deck/startup.h"
#include "tests/support/files.h"

namespace fd {
namespace {

// The moments a flight is saved at after its numbers were put at their ends: at once, after
// the first main tick and a few, and minutes on.
constexpr std::int64_t kMoments_ms[] = {0, 501, 10'000, 300'000};

struct Edge {
  std::string what;
  std::function<void(SimState&)> put;
};

std::vector<Edge> edges() {
  std::vector<Edge> all;
  for (const StateField& f : state_fields()) {
    const auto number = f.number();
    if (!number) continue;
    const ValueRange r = state_range(f.name);
    for (const double end : {r.low, r.high})
      all.push_back({std::string(f.name) + "=" + std::to_string(end),
                     [number, end](SimState& s) { s.*number = end; }});
  }
  for (const bool high : {false, true})
    all.push_back(
        {high ? "every number at its top" : "every number at its bottom", [high](SimState& s) {
           for (const StateField& f : state_fields())
             if (const auto number = f.number()) {
               const ValueRange r = state_range(f.name);
               s.*number = high ? r.high : r.low;
             }
         }});
  return all;
}

std::string flight_text(const Sim& sim) {
  std::ostringstream out;
  write_flight(out, capture_flight(sim));
  return out.str();
}

std::unique_ptr<Sim> started() {
  auto sim = std::make_unique<Sim>();
  form_load(*sim);
  form_activate(*sim);
  return sim;
}

TEST(RangeRoundTrip, EveryNumberAtEitherEndSavesAndOpensAtEveryMoment) {
  const testing::ScratchFolder dir{"flightdeck-round-trip"};
  ASSERT_TRUE(dir.made());
  const std::string path = (dir / "edge.flight").string();
  int saved = 0;
  for (const Edge& edge : edges()) {
    const auto sim = started();
    edge.put(sim->s);
    std::int64_t flown = 0;
    for (const std::int64_t moment : kMoments_ms) {
      sim->p.timers.advance(moment - flown);
      flown = moment;
      const std::string where = edge.what + ", saved at " + std::to_string(moment) + " ms";
      ASSERT_EQ(save_flight(*sim, path), "") << where;
      const auto reopened = started();
      ASSERT_EQ(open_flight(*reopened, path), "") << where;
      EXPECT_EQ(flight_text(*reopened), testing::read_file(path)) << where;
      ++saved;
    }
  }
  EXPECT_GT(saved, 600);
}

// What the saver writes it checks with the reader's rules: a state holding what no file may say
// (put there past every step that keeps it within its ranges) is refused, and nothing is written.
TEST(RangeRoundTrip, AStateBeyondItsRangesIsNotSaved) {
  const testing::ScratchFolder dir{"flightdeck-round-trip"};
  ASSERT_TRUE(dir.made());
  const std::string path = (dir / "beyond.flight").string();
  const auto sim = started();
  sim->s.a = -5.6e25;
  const std::string error = save_flight(*sim, path);
  EXPECT_NE(error.find("would not open again"), std::string::npos) << error;
  EXPECT_NE(error.find("a: out of range"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A tick from values within their ranges leaves them within their ranges.
TEST(RangeRoundTrip, TheTickKeepsTheStateWithinItsRanges) {
  const auto sim = started();
  sim->s.V = 1e10;
  sim->p.timers.advance(501);
  for (const StateField& f : state_fields()) {
    if (const auto number = f.number()) {
      EXPECT_TRUE(in_state_range(f.name, sim->s.*number)) << f.name << "=" << sim->s.*number;
    }
  }
}

}  // namespace
}  // namespace fd
