// Whole-aircraft scenarios flown through flightdeck-batch: start-up, the operator's clicks and
// scroll bar moves, and the timers running on the virtual clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fd {
namespace {

// One sample every 500 ms of virtual time makes 120 a minute, so a leg of 2 * kTicksPerMinute *
// kTickMs is 120000 ms and yields 240 samples.
constexpr int kTickMs = 500;
constexpr int kTicksPerMinute = 120;

// One sample of the printed variables, taken after a run of the clock.
class Sample {
 public:
  // A name printed twice within one sample keeps only its last value.
  void set(const std::string& name, const std::string& value) { values_[name] = value; }
  // A missing name records a non-fatal failure and yields NaN, so the calling test fails but keeps
  // running; strtod turns unparsable text into 0.
  double num(const std::string& name) const {
    const auto it = values_.find(name);
    if (it == values_.end()) {
      ADD_FAILURE() << name << " was not printed";
      return std::nan("");
    }
    return std::strtod(it->second.c_str(), nullptr);
  }
  // Text values arrive quoted, so "A" with its quotes reads as A; a missing or too-short value
  // gives an empty string and, unlike num, records no failure.
  std::string text(const std::string& name) const {
    const auto it = values_.find(name);
    if (it == values_.end() || it->second.size() < 2) return {};
    return it->second.substr(1, it->second.size() - 2);  // drop the quotes
  }

 private:
  std::map<std::string, std::string> values_;
};
using Trace = std::vector<Sample>;

// A script that samples `names` after every `every_ms` of virtual time.
class Script {
 public:
  explicit Script(std::string names) : names_(std::move(names)) {}
  Script& line(const std::string& text) {
    os_ << text << "\n";
    return *this;
  }
  // Emits ceil(ms / every_ms) run/print pairs, e.g. 600000 ms at 5000 gives 120 samples. Each
  // print begins with time, which is what tells the parser in fly() where a new sample starts.
  Script& fly(int ms, int every_ms = kTickMs) {
    for (int t = 0; t < ms; t += every_ms) {
      os_ << "run " << every_ms << "\nprint time " << names_ << "\n";
    }
    return *this;
  }
  std::string text() const { return os_.str(); }

 private:
  std::string names_;
  std::ostringstream os_;
};

Trace fly(const Script& script) {
  // The per-process counter keeps successive scripts of one run apart; the process id keeps
  // parallel test processes apart.
  static int counter = 0;
  const std::string path = ::testing::TempDir() + "autopilot_scenario_" +
                           std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".fds";
  // The temporary stream is flushed and closed at the end of this statement, before the batch tool
  // opens the file.
  std::ofstream(path) << script.text();
  FILE* out = ::popen((std::string(FD_BATCH_EXE) + " " + path).c_str(), "r");
  Trace trace;
  // With no tool to run, the trace comes back empty, so size and emptiness checks in the tests
  // fail as well.
  if (out == nullptr) {
    ADD_FAILURE() << "cannot run " << FD_BATCH_EXE;
    return trace;
  }
  std::string line;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
    line = buffer;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    const auto eq = line.find('=');
    // Lines without '=' are not samples and are skipped.
    if (eq == std::string::npos) continue;
    const std::string name = line.substr(0, eq);
    // Values printed before the first time line are dropped, because there is no sample yet to
    // hold them.
    if (name == "time") trace.emplace_back();
    if (!trace.empty()) trace.back().set(name, line.substr(eq + 1));
  }
  // A non-zero exit is reported without stopping, and whatever was parsed is still returned.
  EXPECT_EQ(::pclose(out), 0) << "flightdeck-batch failed on " << path;
  std::remove(path.c_str());
  return trace;
}

// V is in m/s; for example 69.44 m/s times 3.6 is 250 km/h.
double speed_kmh(const Sample& s) { return 3.6 * s.num("V"); }

// The successive distinct values of a text variable.
std::vector<std::string> sequence(const Trace& trace, const std::string& name) {
  // Only consecutive repeats collapse, so a state that returns appears again, as in Oczekiwanie,
  // Aktywny, Oczekiwanie.
  std::vector<std::string> seen;
  for (const Sample& s : trace) {
    if (seen.empty() || seen.back() != s.text(name)) seen.push_back(s.text(name));
  }
  return seen;
}

double max_of(const Trace& trace, const std::string& name) {
  // An empty trace gives -INFINITY; a NaN from a missing name never replaces m, because std::max
  // keeps its first argument when the comparison is false.
  double m = -INFINITY;
  for (const Sample& s : trace) m = std::max(m, s.num(name));
  return m;
}

double min_of(const Trace& trace, const std::string& name) {
  // An empty trace gives INFINITY, and NaN samples are passed over the same way as in max_of.
  double m = INFINITY;
  for (const Sample& s : trace) m = std::min(m, s.num(name));
  return m;
}

TEST(AutopilotScenario, HandsOffTheAircraftFliesLevelForTenMinutes) {
  const Trace trace =
      fly(Script("wysokosc V kurs dk Vpionowa stan_auto_reg_kursu stan_auto_reg_prekosci "
                 "stan_auto_regulatora_wysokosci stan_auto_regulatora_opadania "
                 "stan_auto_reg_ILS_wysokosci")
              .fly(10 * 60 * 1000, 5000));
  // Ten minutes sampled every five seconds gives exactly 120 samples.
  ASSERT_EQ(trace.size(), 120u);
  for (const Sample& s : trace) {
    ASSERT_NEAR(s.num("wysokosc"), 1000, 2) << s.num("time");
    ASSERT_NEAR(speed_kmh(s), 350, 2) << s.num("time");
    ASSERT_NEAR(s.num("kurs"), 180, 0.5) << s.num("time");
    ASSERT_NEAR(s.num("Vpionowa"), 0, 0.5) << s.num("time");
    ASSERT_EQ(s.text("stan_auto_regulatora_opadania"), "Oczekiwanie") << s.num("time");
    ASSERT_EQ(s.text("stan_auto_regulatora_wysokosci"), "A");
    ASSERT_EQ(s.text("stan_auto_reg_kursu"), "A");
    ASSERT_EQ(s.text("stan_auto_reg_prekosci"), "A");
    ASSERT_EQ(s.text("stan_auto_reg_ILS_wysokosci"), "M");
  }
}

// Turns right from 180 onto 340, then onto 20 and back to 340, both times through north.
TEST(AutopilotScenario, CourseChangesThroughNorthInBothDirections) {
  const std::string names = "kurs dk";
  Script script(names);
  script.line("scroll VScroll1 340").fly(2 * kTicksPerMinute * kTickMs);
  script.line("scroll VScroll1 20").fly(2 * kTicksPerMinute * kTickMs);
  script.line("scroll VScroll1 340").fly(2 * kTicksPerMinute * kTickMs);
  const Trace trace = fly(script);
  // Each leg is 240 samples of 500 ms, so the whole trace holds 720.
  const std::size_t leg = 2 * kTicksPerMinute;
  ASSERT_EQ(trace.size(), 3 * leg);

  struct Leg {
    double course;
    int turn;  // +1 right, -1 left
  };
  const Leg legs[] = {{340, 1}, {20, 1}, {340, -1}};
  for (std::size_t l = 0; l < 3; ++l) {
    // The samples of leg l alone, so each leg's checks start from that leg's own course change.
    const Trace part(trace.begin() + l * leg, trace.begin() + (l + 1) * leg);
    // Full bank the right way at once, never the other way more than a trace.
    EXPECT_NEAR(part[10].num("dk"), 30 * legs[l].turn, 1) << "leg " << l;
    // Multiplying by the turn's sign lets one test cover both directions: the bank may never lean
    // the wrong way by more than 0.1.
    for (const Sample& s : part) ASSERT_GT(s.num("dk") * legs[l].turn, -0.1) << "leg " << l;
    EXPECT_NEAR(part.back().num("kurs"), legs[l].course, 1) << "leg " << l;
    EXPECT_NEAR(part.back().num("dk"), 0, 0.1) << "leg " << l;
  }
  // Through north: the heading passes 359 and 1 on the second and third legs.
  for (std::size_t l : {1u, 2u}) {
    bool high = false, low = false;
    for (std::size_t i = l * leg; i < (l + 1) * leg; ++i) {
      high = high || trace[i].num("kurs") > 355;
      low = low || trace[i].num("kurs") < 5;
    }
    EXPECT_TRUE(high && low) << "leg " << l;
  }
}

TEST(AutopilotScenario, ClimbToTwoThousandMetresWithinTheLimiter) {
  const Trace trace = fly(Script("wysokosc V Vpionowa stan_auto_regulatora_opadania "
                                 "opadanie_wartosc_zadana")
                              .line("scroll VScroll6 2000")
                              .fly(5 * kTicksPerMinute * kTickMs));
  // The limiter must engage once and then release at the new altitude.
  EXPECT_EQ(sequence(trace, "stan_auto_regulatora_opadania"),
            (std::vector<std::string>{"Oczekiwanie", "Aktywny", "Oczekiwanie"}));
  // The setpoint jump's proportional kick saturates the elevator in the first tick, before the
  // limiter can act, so the climb overshoots the limit briefly; then the limiter holds it.
  EXPECT_LT(max_of(trace, "Vpionowa"), 16);
  for (const Sample& s : trace) {
    // The first 12 s are excluded to allow for the overshoot described above.
    if (s.num("time") > 12000) {
      ASSERT_LT(s.num("Vpionowa"), 5.5) << s.num("time");
    }
  }
  for (const Sample& s : trace) {
    if (s.text("stan_auto_regulatora_opadania") == "Aktywny" && s.num("time") > 15000) {
      ASSERT_NEAR(s.num("Vpionowa"), 5, 0.1) << s.num("time");
    }
    // Throughout the climb the limiter setpoint stays at +5.
    ASSERT_DOUBLE_EQ(s.num("opadanie_wartosc_zadana"), 5);
  }
  EXPECT_NEAR(trace.back().num("wysokosc"), 2000, 1);
  EXPECT_NEAR(trace.back().num("Vpionowa"), 0, 0.05);
  EXPECT_NEAR(speed_kmh(trace.back()), 350, 2);
}

TEST(AutopilotScenario, DescentFlipsTheLimiterSignAndBackInTheBand) {
  const Trace trace = fly(Script("wysokosc Vpionowa stan_auto_regulatora_opadania "
                                 "opadanie_wartosc_zadana VScroll5.value VScroll5.min VScroll5.max")
                              .line("scroll VScroll6 300")
                              .fly(4 * kTicksPerMinute * kTickMs));
  EXPECT_EQ(sequence(trace, "stan_auto_regulatora_opadania"),
            (std::vector<std::string>{"Oczekiwanie", "Aktywny", "Oczekiwanie"}));
  std::vector<double> limiter;
  for (const Sample& s : trace) {
    // Collects the distinct limiter setpoints in order: -5 while descending, then +5 once back in
    // the band.
    if (limiter.empty() || limiter.back() != s.num("opadanie_wartosc_zadana")) {
      limiter.push_back(s.num("opadanie_wartosc_zadana"));
    }
  }
  EXPECT_EQ(limiter, (std::vector<double>{-5, 5}));
  // The scroll bar's bounds swap with the limiter's sign: 0 to -7 at the start of the descent, 7
  // to 0 at the end.
  EXPECT_DOUBLE_EQ(trace.front().num("VScroll5.min"), 0);
  EXPECT_DOUBLE_EQ(trace.front().num("VScroll5.max"), -7);
  EXPECT_DOUBLE_EQ(trace.back().num("VScroll5.min"), 7);
  EXPECT_DOUBLE_EQ(trace.back().num("VScroll5.max"), 0);
  EXPECT_GT(min_of(trace, "Vpionowa"), -16);
  for (const Sample& s : trace) {
    if (s.text("stan_auto_regulatora_opadania") == "Aktywny" && s.num("time") > 15000) {
      ASSERT_NEAR(s.num("Vpionowa"), -5, 0.1) << s.num("time");
    }
    if (s.num("time") > 12000) {
      ASSERT_GT(s.num("Vpionowa"), -5.5) << s.num("time");
    }
  }
  EXPECT_NEAR(trace.back().num("wysokosc"), 300, 1);
}

TEST(AutopilotScenario, VerticalSpeedModeHoldsTheSetVerticalSpeed) {
  struct Case {
    int setpoint;
  };
  // One climbing and one descending setpoint.
  for (const Case c : {Case{3}, Case{-4}}) {
    const Trace trace = fly(Script("wysokosc Vpionowa stan_auto_regulatora_opadania "
                                   "stan_auto_regulatora_wysokosci Etykietka[0].caption")
                                .line("click Okno_wyswietlania 5")
                                .line("run 500")  // the next tick opens the full range
                                .line("scroll VScroll5 " + std::to_string(c.setpoint))
                                .fly(2 * kTicksPerMinute * kTickMs));
    ASSERT_FALSE(trace.empty());
    for (const Sample& s : trace) {
      ASSERT_EQ(s.text("stan_auto_regulatora_opadania"), "A");
      ASSERT_EQ(s.text("stan_auto_regulatora_wysokosci"), "M");
      ASSERT_EQ(s.text("Etykietka[0].caption"), "Controler [m/s]");
    }
    // Only the second half of the samples is checked, which leaves the first minute for settling.
    for (std::size_t i = trace.size() / 2; i < trace.size(); ++i) {
      ASSERT_NEAR(trace[i].num("Vpionowa"), c.setpoint, 0.05) << c.setpoint;
    }
    // Compares the height change over the second half with the setpoint times the number of sample
    // intervals there, e.g. 240 samples give 119 intervals and, for setpoint 3, an expected 357 m
    // within 5 m.
    const double climbed = trace.back().num("wysokosc") - trace[trace.size() / 2].num("wysokosc");
    const double ticks = static_cast<double>(trace.size() - 1 - trace.size() / 2);
    EXPECT_NEAR(climbed, c.setpoint * ticks, 5);
  }
}

TEST(AutopilotScenario, AutothrottleReachesANewSpeedSetpoint) {
  // One target above and one below the 350 km/h start, each flown for three minutes and sampled
  // every five seconds.
  for (int setpoint : {450, 280}) {
    const Trace trace = fly(Script("V wysokosc moc_do_wyswietlania VScroll3.value")
                                .line("scroll VScroll4 " + std::to_string(setpoint))
                                .fly(3 * kTicksPerMinute * kTickMs, 5000));
    ASSERT_FALSE(trace.empty());
    EXPECT_NEAR(speed_kmh(trace.back()), setpoint, 2) << setpoint;
    EXPECT_NEAR(trace.back().num("wysokosc"), 1000, 5) << setpoint;
    // The lever shows the command: a faster aircraft needs more power.
    const double lever = trace.back().num("VScroll3.value");
    // A lever value of 23 is the dividing line the test uses between the faster and slower
    // targets.
    if (setpoint > 350) {
      EXPECT_GT(lever, 23) << setpoint;
    } else {
      EXPECT_LT(lever, 23) << setpoint;
    }
    // The displayed power follows the lever linearly, e.g. lever 30 gives 53.1.
    EXPECT_NEAR(trace.back().num("moc_do_wyswietlania"), 33 + 0.67 * lever, 0.5) << setpoint;
  }
}

TEST(AutopilotScenario, ManualLeverSetsThePowerAndTheAutothrottleLetsItBe) {
  struct Case {
    int lever;
    double power;
    bool faster;
  };
  // The lever ends fit the same line as above: lever 100 gives power 100, lever 0 gives 33.
  for (const Case c : {Case{100, 100, true}, Case{0, 33, false}}) {
    // Clicking window 15 puts the speed mode in M, which every sample then checks, so the lever
    // position is never overridden.
    const Trace trace = fly(Script("V moc_silnik_lewy_wzgledna moc_silnik_prawy_wzgledna "
                                   "VScroll3.value stan_auto_reg_prekosci")
                                .line("click Okno_wyswietlania 15")
                                .line("scroll VScroll3 " + std::to_string(c.lever))
                                .fly(60 * 1000, 5000));
    ASSERT_FALSE(trace.empty());
    for (const Sample& s : trace) {
      ASSERT_EQ(s.text("stan_auto_reg_prekosci"), "M");
      ASSERT_DOUBLE_EQ(s.num("VScroll3.value"), c.lever);
      ASSERT_NEAR(s.num("moc_silnik_lewy_wzgledna"), c.power, 0.01) << c.lever;
      ASSERT_DOUBLE_EQ(s.num("moc_silnik_prawy_wzgledna"), s.num("moc_silnik_lewy_wzgledna"));
    }
    // Within one minute the full-power case must gain, and the idle case lose, more than 50 km/h
    // from 350.
    const double change = speed_kmh(trace.back()) - 350;
    EXPECT_GT(c.faster ? change : -change, 50) << c.lever;
  }
}

}  // namespace
}  // namespace fd
