// A whole approach flown as a pilot flies it from the panel: vectored by the tower from beyond the
// beam's far end, configured and slowed when the tower asks, coupled to the ILS, down the glide
// slope to the runway. Flown once in process, then replayed through flightdeck-batch.

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "deck/inputs.h"
#include "deck/sim.h"
#include "deck/startup.h"
#include "deck/steps.h"

namespace fd {
namespace {

constexpr int kTick_ms = 500;
constexpr int kMaxTicks = 3000;  // 25 minutes; the approach takes about 5
constexpr int kTicksAfterTouchdown = 10;
constexpr double kApproachSpeed_kmh = 220;
constexpr double kRunwayLeftX = 5, kThresholdX = 55, kRunwayTopY = 250, kRunwayBottomY = 252;

std::string number_text(double v) {
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

// Acts on the simulation and writes the same action into a batch script; a `show` writes a print
// line and the output the batch tool must give for it.
class RecordedFlight {
 public:
  Sim sim;

  RecordedFlight() {
    form_load(sim);
    form_activate(sim);
  }

  void run(int ms) {
    sim.p.timers.advance(ms);
    script_ += "run " + std::to_string(ms) + "\n";
  }
  void scroll(int bar, int value) {
    operator_scroll(sim, bar, value);
    script_ += "scroll VScroll" + std::to_string(bar) + " " + std::to_string(value) + "\n";
  }
  void click(int window) {
    click_display_window(sim, window);
    script_ += "click Okno_wyswietlania " + std::to_string(window) + "\n";
  }
  void show_number(const std::string& name, double value) {
    script_ += "print " + name + "\n";
    expected_ += name + "=" + number_text(value) + "\n";
  }
  void show_text(const std::string& name, const std::string& value) {
    script_ += "print " + name + "\n";
    expected_ += name + "=\"" + value + "\"\n";
  }

  const std::string& script() const { return script_; }
  const std::string& expected_output() const { return expected_; }

 private:
  std::string script_;
  std::string expected_;
};

struct Modes {
  std::string ils, speed, course, altitude, vertical;
  static Modes of(const SimState& s) {
    return {std::string(text_of(s.stan_auto_reg_ILS_wysokosci)),
            std::string(text_of(s.stan_auto_reg_prekosci)),
            std::string(text_of(s.stan_auto_reg_kursu)),
            std::string(text_of(s.stan_auto_regulatora_wysokosci)),
            std::string(text_of(s.stan_auto_regulatora_opadania))};
  }
};

// One change of one mode variable, with where the aircraft was when the pilot saw it.
struct ModeChange {
  std::string channel, from, to;
  double altitude, map_x;
  int tick;
};

void note_changes(const Modes& before, const Modes& after, const SimState& s, int tick,
                  std::vector<ModeChange>& log) {
  auto note = [&](const char* channel, const std::string& a, const std::string& b) {
    if (a != b) log.push_back({channel, a, b, s.wysokosc, map_x(s), tick});
  };
  note("ILS", before.ils, after.ils);
  note("speed", before.speed, after.speed);
  note("course", before.course, after.course);
  note("altitude", before.altitude, after.altitude);
  note("vertical", before.vertical, after.vertical);
}

// A course the tower asks for, "NNN [deg]", as a whole number the course bar can take.
std::optional<int> requested_course(const std::string& request) {
  const std::string suffix = " [deg]";
  if (request.size() <= suffix.size() || request.ends_with(suffix) == false) return std::nullopt;
  int course = 0;
  const char* first = request.data();
  const char* last = first + request.size() - suffix.size();
  const auto [end, error] = std::from_chars(first, last, course);
  if (error != std::errc{} || end != last || course < 0 || course > 360) return std::nullopt;
  return course;
}

struct Outcome {
  std::vector<ModeChange> changes;
  std::optional<int> engaged_tick;
  std::optional<int> touchdown_tick;
  double touchdown_x = 0, touchdown_y = 0, touchdown_heading = 0;
  std::string verdict;
  bool verdict_shown = false;
};

Outcome fly_the_approach(RecordedFlight& flight) {
  Outcome out;
  Sim& sim = flight.sim;
  const SimState& s = sim.s;
  bool configured = false;
  int ticks_on_ground = 0;
  for (int tick = 0; tick < kMaxTicks && ticks_on_ground < kTicksAfterTouchdown; ++tick) {
    Modes before = Modes::of(s);
    flight.run(kTick_ms);
    note_changes(before, Modes::of(s), s, tick, out.changes);

    if (s.wysokosc <= 0) {
      if (!out.touchdown_tick) {
        out.touchdown_tick = tick;
        out.touchdown_x = map_x(s);
        out.touchdown_y = map_y(s);
        out.touchdown_heading = s.kurs;
      }
      ++ticks_on_ground;
      continue;
    }
    if (out.engaged_tick) continue;  // coupled: hands off, the tower has nothing more to say

    // Vectoring: the pilot sets the course the tower asks for on the course bar.
    if (const auto course = requested_course(s.zadanie_kursu);
        course && *course != sim.p.vscroll[ctl::kCourseBar].value())
      flight.scroll(1, *course);
    // Close to the entry point the tower asks for the approach speed: flaps and gear go down
    // first, so the aircraft can fly slowly, and round the turn onto the beam without stalling.
    if (s.zadanie_kursu == "220 km/h" && !configured) {
      flight.click(ctl::kFlaps40Button);
      flight.click(ctl::kGearDownButton);
      flight.scroll(4, static_cast<int>(kApproachSpeed_kmh));
      configured = true;
    }
    // The panel shows the beam: engage the approach.
    if (sim.p.okno[ctl::kBeamCaption].caption == "ILS beam active" &&
        sim.p.okno[ctl::kIlsLetter].caption == "M") {
      before = Modes::of(s);
      flight.click(ctl::kIlsLetter);
      note_changes(before, Modes::of(s), s, tick, out.changes);
      out.engaged_tick = tick;
      flight.show_text("stan_auto_reg_ILS_wysokosci",
                       std::string(text_of(s.stan_auto_reg_ILS_wysokosci)));
      flight.show_text("Okno_wyswietlania[16].caption",
                       sim.p.okno[ctl::kCourseSourceIndicator].caption);
      flight.show_text("Okno_wyswietlania[18].caption",
                       sim.p.okno[ctl::kAltitudeSourceIndicator].caption);
    }
  }
  out.verdict = sim.p.etykietka[ctl::kTouchdownVerdict].caption;
  out.verdict_shown = sim.p.etykietka[ctl::kTouchdownVerdict].visible;
  flight.show_number("time", static_cast<double>(sim.p.timers.now()));
  flight.show_number("wysokosc", s.wysokosc);
  flight.show_number("drogaX", s.drogaX);
  flight.show_number("drogaY", s.drogaY);
  flight.show_number("touchdown_vs", s.touchdown_vs);
  flight.show_text("stan_auto_reg_ILS_wysokosci",
                   std::string(text_of(s.stan_auto_reg_ILS_wysokosci)));
  flight.show_text("stan_auto_reg_prekosci", std::string(text_of(s.stan_auto_reg_prekosci)));
  flight.show_text("Etykietka[1].caption", out.verdict);
  return out;
}

std::vector<ModeChange> changes_of(const Outcome& out, const std::string& channel) {
  std::vector<ModeChange> picked;
  for (const ModeChange& c : out.changes)
    if (c.channel == channel) picked.push_back(c);
  return picked;
}

class ApproachScenario : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    flight_ = new RecordedFlight;
    outcome_ = new Outcome(fly_the_approach(*flight_));
  }
  static void TearDownTestSuite() {
    delete outcome_;
    delete flight_;
  }
  static RecordedFlight* flight_;
  static Outcome* outcome_;
};
RecordedFlight* ApproachScenario::flight_ = nullptr;
Outcome* ApproachScenario::outcome_ = nullptr;

TEST_F(ApproachScenario, StartsBeyondTheBeamsFarEndAndIsCoupledInsideIt) {
  RecordedFlight fresh;
  EXPECT_GT(map_x(fresh.sim.s), 210);
  ASSERT_TRUE(outcome_->engaged_tick.has_value());
  ASSERT_TRUE(outcome_->touchdown_tick.has_value());
  EXPECT_LT(*outcome_->engaged_tick, *outcome_->touchdown_tick);
}

TEST_F(ApproachScenario, ModeSequence) {
  std::vector<std::string> sequence;
  for (const ModeChange& c : outcome_->changes)
    sequence.push_back(c.channel + " " + c.from + " -> " + c.to);
  const std::vector<std::string> expected = {
      "ILS M -> A",    // the pilot's click inside the beam
      "speed A -> M",  // the autothrottle lets go below 10 m
      "ILS A -> M",    // the runway
  };
  EXPECT_EQ(sequence, expected);
}

TEST_F(ApproachScenario, IlsModeEngagedByTheClickAndEndedAtTheRunway) {
  const auto ils = changes_of(*outcome_, "ILS");
  ASSERT_EQ(ils.size(), 2u);
  EXPECT_EQ(ils[0].from, "M");
  EXPECT_EQ(ils[0].to, "A");
  EXPECT_EQ(ils[0].tick, *outcome_->engaged_tick);
  EXPECT_LT(ils[0].map_x, 210);
  EXPECT_EQ(ils[1].from, "A");
  EXPECT_EQ(ils[1].to, "M");
  // The approach ends either in the glide-slope coupling of the touchdown tick, or one tick
  // earlier at the threshold: past map x 55 the vertical window closes faster than the glide slope
  // falls (its top edge is 4 m + 8.39 m per pixel beyond 55), so an aircraft a metre or two up
  // over the runway's end is already outside. Which one comes depends on where the half-second
  // ticks fall against the threshold.
  const int touchdown = *outcome_->touchdown_tick;
  if (ils[1].tick == touchdown) {
    EXPECT_LE(ils[1].altitude, 0);
  } else {
    EXPECT_EQ(ils[1].tick, touchdown - 1);
    EXPECT_GT(ils[1].map_x, kThresholdX - 1);
    EXPECT_LT(ils[1].map_x, kThresholdX + 1);
    EXPECT_LT(ils[1].altitude, 5);
  }
}

TEST_F(ApproachScenario, AutothrottleLetsGoBelowTenMetres) {
  const auto speed = changes_of(*outcome_, "speed");
  ASSERT_EQ(speed.size(), 1u);
  EXPECT_EQ(speed[0].from, "A");
  EXPECT_EQ(speed[0].to, "M");
  EXPECT_LT(speed[0].altitude, 10);
  EXPECT_GT(speed[0].altitude, 0);
  EXPECT_GT(speed[0].tick, *outcome_->engaged_tick);
}

TEST_F(ApproachScenario, HeadingAndAltitudeHoldStayEngagedWithoutAStall) {
  EXPECT_TRUE(changes_of(*outcome_, "course").empty());
  EXPECT_TRUE(changes_of(*outcome_, "altitude").empty());
  for (const ModeChange& c : changes_of(*outcome_, "vertical")) EXPECT_NE(c.to, "M");
  const SimState& s = flight_->sim.s;
  EXPECT_EQ(s.stan_auto_reg_kursu, Mode::Auto);
  EXPECT_EQ(s.stan_auto_regulatora_wysokosci, Mode::Auto);
  EXPECT_EQ(s.stall_latched, 0);
}

TEST_F(ApproachScenario, TouchesDownOnTheRunwayAlongItsCourse) {
  EXPECT_GT(outcome_->touchdown_x, kRunwayLeftX);
  EXPECT_LE(outcome_->touchdown_x, kThresholdX);
  EXPECT_GT(outcome_->touchdown_y, kRunwayTopY);
  EXPECT_LT(outcome_->touchdown_y, kRunwayBottomY);
  EXPECT_NEAR(outcome_->touchdown_heading, 270, 3);
}

TEST_F(ApproachScenario, TouchdownJudgedCorrect) {
  EXPECT_TRUE(outcome_->verdict_shown);
  EXPECT_EQ(outcome_->verdict, "touchdown correct");
  const SimState& s = flight_->sim.s;
  EXPECT_GE(s.touchdown_vs, -4);
  EXPECT_LT(s.touchdown_vs, 0);
  EXPECT_EQ(s.stan_auto_reg_ILS_wysokosci, Mode::Manual);
  EXPECT_EQ(s.stan_auto_reg_prekosci, Mode::Manual);
}

TEST_F(ApproachScenario, BatchToolReplaysTheSameFlight) {
  // The process id keeps two builds' suites, run side by side, off each other's file.
  const std::string path =
      ::testing::TempDir() + "approach_scenario_" + std::to_string(::getpid()) + ".fds";
  {
    std::ofstream file(path);
    file << "# the approach as flown from the panel\n" << flight_->script();
  }
  const std::string command = std::string(FD_BATCH_EXE) + " '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) output.append(buf, n);
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, flight_->expected_output());
  std::remove(path.c_str());
}

}  // namespace
}  // namespace fd
