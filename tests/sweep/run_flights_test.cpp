#include "sweep/run_flights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/name_table.h"
#include "sweep/script_template.h"
#include "sweep/sweep_file.h"
#include "sweep/sweep_plan.h"

namespace fd {
namespace {

// Fourteen short flights: seven speed setpoints, each flown for one or two seconds; one of them
// fails a check and one stops on an error, so every kind of row comes through the workers.
SweepPlan fourteen_flights() {
  const std::string script =
      "set predkosc_wartosc_zadana ${speed}\nrun ${ms}\nexpect predkosc_wartosc_zadana != 240\n";
  ScriptTemplate t(script, "t.fds");
  std::istringstream in(
      "speed = [200, 210, 220, 230, 240, 250, -]\nms = [1000, 2000]\n"
      "collect = wysokosc, predkosc_wartosc_zadana\n");
  SweepDefinition definition = read_sweep_file(in, "s.sweep", &t.placeholders());
  return SweepPlan(std::move(t), std::move(definition), "t.fds", "s.sweep");
}

struct Rows {
  std::vector<std::int64_t> order;
  std::vector<FlightResult> results;
  std::vector<std::int64_t> done;  // each count of finished flights reported
};

Rows run(const SweepPlan& plan, FlightRange range, int jobs) {
  Rows rows;
  run_flights(
      plan, range, jobs, {},
      [&rows](std::int64_t index, const FlightResult& result) {
        rows.order.push_back(index);
        rows.results.push_back(result);
      },
      [&rows](std::int64_t done) { rows.done.push_back(done); });
  return rows;
}

// However many workers fly them, the rows come in the flights' order, each holding what that
// flight gives when flown alone, and the count of finished flights only grows, to the last.
TEST(RunFlights, GivesEveryFlightsRowInOrderWhateverTheWorkers) {
  const SweepPlan plan = fourteen_flights();
  ASSERT_EQ(plan.count(), 14);
  std::vector<FlightResult> alone;
  for (std::int64_t i = 0; i < plan.count(); ++i)
    alone.push_back(fly(plan.script(i), plan.collected(), {}));
  // The flights differ, and every kind of row is among them.
  EXPECT_NE(alone[0].values, alone[2].values);
  EXPECT_EQ(alone[0].status, "ok");
  EXPECT_EQ(alone[8].status, "failed checks on lines 3");
  EXPECT_NE(alone[12].status.find(":1: malformed number"), std::string::npos) << alone[12].status;

  for (int jobs : {1, 2, 3, 8, 20}) {
    SCOPED_TRACE(jobs);
    const Rows rows = run(plan, {0, plan.count()}, jobs);
    std::vector<std::int64_t> expected_order;
    for (std::int64_t i = 0; i < plan.count(); ++i) expected_order.push_back(i);
    EXPECT_EQ(rows.order, expected_order);
    ASSERT_EQ(rows.results.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
      EXPECT_EQ(rows.results[i].values, alone[i].values) << "flight " << i;
      EXPECT_EQ(rows.results[i].status, alone[i].status) << "flight " << i;
    }
    ASSERT_FALSE(rows.done.empty());
    EXPECT_TRUE(std::is_sorted(rows.done.begin(), rows.done.end()));
    EXPECT_EQ(rows.done.back(), plan.count());
  }
}

// A part flies only its own flights, numbered as in the whole sweep.
TEST(RunFlights, FliesOnlyTheFlightsOfItsRange) {
  const SweepPlan plan = fourteen_flights();
  const Rows rows = run(plan, {5, 9}, 3);
  EXPECT_EQ(rows.order, (std::vector<std::int64_t>{5, 6, 7, 8}));
  EXPECT_EQ(rows.done.back(), 4);
  EXPECT_TRUE(run(plan, {7, 7}, 2).order.empty());
}

// A sweep collects a value by its plain name as by its own, and heads the column as written.
TEST(RunFlights, CollectsByPlainNames) {
  ScriptTemplate t("set speed_setpoint ${speed}\nrun 5000\n", "t.fds");
  std::istringstream in(
      "speed = [300]\ncollect = altitude, wysokosc, heading_bar, VScroll1.value\n");
  SweepDefinition definition = read_sweep_file(in, "s.sweep", &t.placeholders());
  const SweepPlan plan(std::move(t), std::move(definition), "t.fds", "s.sweep");
  const std::vector<std::string> heads{"altitude", "wysokosc", "heading_bar", "VScroll1.value"};
  EXPECT_EQ(plan.collected(), heads);
  const FlightResult r = fly(plan.script(0), plan.collected(), {});
  ASSERT_EQ(r.values.size(), 4u) << r.status;
  EXPECT_EQ(r.values[0], r.values[1]);
  EXPECT_EQ(r.values[2], r.values[3]);
  EXPECT_EQ(r.status, "ok");
}

// Every value of the name table, collected by its plain name, is what its own name collects.
TEST(RunFlights, CollectsEveryNameByEitherSpelling) {
  std::vector<std::string> own, plain;
  for (const NameWords& w : name_table()) {
    const std::string o(w.own), p(w.plain);
    if (o.starts_with("Picture")) continue;  // a picture holds no value
    if (o.starts_with("Timer")) {
      own.push_back(o + ".interval");
      plain.push_back(p + ".interval");
    } else if (o.starts_with("VScroll")) {
      own.push_back(o + ".value");
      plain.push_back(p);
    } else if (o.find('[') != std::string::npos || o.starts_with("Label")) {
      own.push_back(o + ".caption");
      plain.push_back(p);
    } else {
      own.push_back(o);
      plain.push_back(p);
    }
  }
  std::string collect;
  for (const auto* list : {&own, &plain})
    for (const std::string& n : *list) collect += (collect.empty() ? "" : ", ") + n;
  ScriptTemplate t("scroll heading_bar ${course}\nscroll VScroll6 1500\nrun 61000\n", "t.fds");
  std::istringstream in("course = [120]\ncollect = " + collect + "\n");
  SweepDefinition definition = read_sweep_file(in, "s.sweep", &t.placeholders());
  const SweepPlan plan(std::move(t), std::move(definition), "t.fds", "s.sweep");
  const FlightResult r = fly(plan.script(0), plan.collected(), {});
  EXPECT_EQ(r.status, "ok");
  ASSERT_EQ(r.values.size(), own.size() + plain.size());
  EXPECT_GT(own.size(), 150u);
  EXPECT_GT(std::count_if(r.values.begin(), r.values.end(),
                          [](const std::string& v) { return !v.empty(); }),
            300);
  for (std::size_t i = 0; i < own.size(); ++i)
    EXPECT_EQ(r.values[own.size() + i], r.values[i]) << plain[i] << " against " << own[i];
}

// A gain is a placeholder like any value: each flight flies on its own, and collects it.
TEST(RunFlights, SweepsALoopsGain) {
  ScriptTemplate t("tune altitude kp ${kp}\nscroll VScroll6 1200\nrun 20000\n", "t.fds");
  std::istringstream in("kp = [0.4, 1.6, 3.2]\ncollect = gain_altitude_kp, altitude\n");
  SweepDefinition definition = read_sweep_file(in, "s.sweep", &t.placeholders());
  const SweepPlan plan(std::move(t), std::move(definition), "t.fds", "s.sweep");
  std::vector<std::string> altitudes;
  for (std::int64_t i = 0; i < plan.count(); ++i) {
    const FlightResult r = fly(plan.script(i), plan.collected(), {});
    ASSERT_EQ(r.status, "ok");
    EXPECT_EQ(r.values[0], (std::vector<std::string>{"0.4", "1.6", "3.2"})[i]);
    altitudes.push_back(r.values[1]);
  }
  EXPECT_NE(altitudes[0], altitudes[1]);
  EXPECT_NE(altitudes[1], altitudes[2]);
}

}  // namespace
}  // namespace fd
