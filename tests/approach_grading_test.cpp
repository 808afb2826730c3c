// The approach graded as an instructor grades it: the gate, the touchdown, the grade's words,
// the limits a lesson sets, and the names scripts read them by.
#include "deck/approach_grading.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "approach/ils.h"
#include "core/units.h"
#include "deck/approach_score.h"
#include "script/student_script.h"
#include "tests/support/files.h"
#include "tests/support/in_process_script.h"

namespace fd {
namespace {

// A stabilized aircraft at map x `mx` on the centre line and the glide path, at the approach
// speed, gear down, flaps 40, descending 4 m a tick (8 m/s), wings level.
SimState on_the_beams(double mx) {
  SimState s;
  s.xp = mx;
  s.yp = kCentreLineY_px;
  s.wysokosc = glide_slope_altitude(mx);
  s.V = 250 / kKmhPerMps;
  s.Vpionowa = -4;
  s.touchdown_vs = -4;
  s.stan_podwozia = 100;
  s.klapy = 40;
  return s;
}

// Flies `gate` through the gate (from 20 m above it) and returns the grading.
ApproachGrading through_gate(SimState gate) {
  ApproachGrading g;
  SimState above = gate;
  above.wysokosc = g.limits().gate_height_m + 20;
  g.after_tick(above);
  gate.wysokosc = std::min(gate.wysokosc, g.limits().gate_height_m);
  g.after_tick(gate);
  return g;
}

TEST(ApproachGrading, EachGateCriterionFailsOnItsOwn) {
  // At the gate, map x 101.5: a dot is 2.25 px across the beam and 45 m up and down.
  const double gate_x = 55 + 300.0 * 155 / 1000;
  const struct {
    const char* what;
    void (*spoil)(SimState&);
    bool ApproachGrading::Gate::*criterion;
  } cases[] = {
      {"2.5 px off the centre line", [](SimState& s) { s.yp += 2.5; },
       &ApproachGrading::Gate::on_localizer},
      {"50 m below the glide path", [](SimState& s) { s.wysokosc -= 50; },
       &ApproachGrading::Gate::on_glide_path},
      {"30 km/h slow", [](SimState& s) { s.V = 220 / kKmhPerMps; },
       &ApproachGrading::Gate::speed_in_band},
      {"50 km/h fast", [](SimState& s) { s.V = 300 / kKmhPerMps; },
       &ApproachGrading::Gate::speed_in_band},
      {"gear on its way down", [](SimState& s) { s.stan_podwozia = 90; },
       &ApproachGrading::Gate::gear_down},
      {"flaps 35", [](SimState& s) { s.klapy = 35; }, &ApproachGrading::Gate::landing_flaps},
      {"sinking at 12 m/s", [](SimState& s) { s.Vpionowa = -6; },
       &ApproachGrading::Gate::sink_rate},
  };
  const ApproachGrading good = through_gate(on_the_beams(gate_x));
  ASSERT_TRUE(good.gate());
  EXPECT_TRUE(good.gate()->stabilized());
  EXPECT_EQ(good.grade(), "stabilized so far");
  for (const auto& c : cases) {
    SimState s = on_the_beams(gate_x);
    c.spoil(s);
    const ApproachGrading g = through_gate(s);
    ASSERT_TRUE(g.gate()) << c.what;
    EXPECT_FALSE((*g.gate()).*c.criterion) << c.what;
    EXPECT_FALSE(g.gate()->stabilized()) << c.what;
    EXPECT_EQ(g.grade(), "unstabilized") << c.what;
  }
}

TEST(ApproachGrading, NoGateAboveItNorBelowTheGround) {
  ApproachGrading g;
  g.after_tick(on_the_beams(150));  // 613 m
  EXPECT_FALSE(g.graded());
  EXPECT_EQ(g.grade(), "");
  // Starting below the gate is no pass through it.
  ApproachGrading low;
  low.after_tick(on_the_beams(80));
  low.after_tick(on_the_beams(79));
  EXPECT_FALSE(low.gate());
}

// The touchdown, the worst fault named first.
TEST(ApproachGrading, TheGradeNamesTheWorstFault) {
  const double gate_x = 55 + 300.0 * 155 / 1000;
  const struct {
    const char* what;
    bool stabilized;
    double mx, my, sink, bank, gear;
    const char* grade;
  } cases[] = {
      {"in the zone", true, 50, 251, 2, 0, 100, "stabilized, landed in the zone"},
      {"past the zone", true, 30, 251, 2, 0, 100, "stabilized, landed long"},
      {"unstabilized at the gate", false, 50, 251, 2, 0, 100, "unstabilized"},
      {"banked", true, 50, 251, 2, 8, 100, "landed with the wings not level"},
      {"hard", true, 50, 251, 5, 0, 100, "landed too hard"},
      {"short", true, 120, 251, 2, 0, 100, "landed short of the runway"},
      {"beside it", true, 40, 260, 2, 0, 100, "landed off the runway"},
      {"gear up, short too", true, 120, 251, 2, 0, 0, "gear up"},
  };
  for (const auto& c : cases) {
    SimState gate = on_the_beams(gate_x);
    if (!c.stabilized) gate.klapy = 0;
    ApproachGrading g = through_gate(gate);
    SimState last = on_the_beams(c.mx);
    last.wysokosc = 1;
    last.dk = c.bank;
    last.yp = c.my;
    last.stan_podwozia = c.gear;
    g.after_tick(last);
    SimState ground = last;
    ground.wysokosc = 0;
    ground.dk = 0;
    ground.Vpionowa = 0;
    ground.touchdown_vs = -c.sink;
    g.after_tick(ground);
    ASSERT_TRUE(g.touchdown()) << c.what;
    EXPECT_EQ(g.grade(), c.grade) << c.what;
    EXPECT_DOUBLE_EQ(g.touchdown()->distance_m, (55 - c.mx) * kMetresPerMapPixel) << c.what;
  }
}

TEST(ApproachGrading, ALessonsLimitsOutliveAResetAndJudgeTheGate) {
  ApproachScore score;
  score.limits().approach_speed_kmh = 300;
  score.reset();
  EXPECT_EQ(score.limits().approach_speed_kmh, 300);
  SimState gate = on_the_beams(55 + 300.0 * 155 / 1000);
  SimState above = gate;
  above.wysokosc = 320;
  score.after_tick(above);
  score.after_tick(gate);
  ASSERT_TRUE(score.grading().gate());
  EXPECT_FALSE(score.grading().gate()->speed_in_band);  // 250 is 50 under 300
}

TEST(ApproachGrading, LessonLinesSetLimitsAndReadTheGradeByName) {
  const testing::Outcome ok = testing::run(
      "limit approach_speed 230\nlimit gate_sink 8\nprint score_grade score_stabilized "
      "checks_failed\nexpect score_grade == \"\"\nprint checks_failed checks_passed\n");
  EXPECT_EQ(ok.status, 1) << ok.err;  // nothing graded: no value, and the comparison is false
  EXPECT_EQ(ok.out,
            "score_grade=\nscore_stabilized=\nchecks_failed=0\nchecks_failed=1\nchecks_passed=0\n");
  const struct {
    const char* line;
    const char* error;
  } mistakes[] = {
      {"limit approach_speed 5", "approach_speed must lie within 100 to 600, not 5"},
      {"limit speed 250",
       "unknown limit speed (one of gate_height, beam_dots, approach_speed, "
       "speed_below, speed_above, gate_sink, landing_flaps, touchdown_zone, "
       "firm_sink, wings_level)"},
      {"limit gate_height", "missing value"},
  };
  for (const auto& m : mistakes) {
    const testing::Outcome o = testing::run(std::string(m.line) + "\n");
    EXPECT_EQ(o.status, 2) << m.line;
    EXPECT_NE(o.err.find(m.error), std::string::npos) << m.line << ": " << o.err;
  }
}

TEST(LessonIf, CarriesOutItsCommandOnceWhenTheConditionHolds) {
  const testing::Outcome o = testing::run(
      "if time == 0 do say \"at the start\"\n"
      "if time > 0 do say \"never\"\n"
      "expect time > 5\n"
      "if checks_failed == 0 do say \"all passed\"\n"
      "if checks_failed > 0 do say \"one failed\"\n"
      "run 1000\n"
      "if time == 1000 do print time\n");
  EXPECT_EQ(o.out, "say: at the start\nsay: one failed\ntime=1000\n");
  for (const char* wrong :
       {"if time > 0 say \"x\"\n", "if time > 0 do\n", "if time > 0 do run 5\n"}) {
    const testing::Outcome bad = testing::run(wrong);
    EXPECT_EQ(bad.status, 2) << wrong << bad.err;
  }
}

// The sink rate judged at the gate is the aircraft's: the altitude lost over the gate's tick, in
// the model's half second, not the panel's vertical speed (half of it).
TEST(ApproachGrading, TheGatesSinkRateIsTheAltitudesRateOfChange) {
  const std::string lessons = std::string(FD_SOURCE_DIR) + "/docs/lessons/";
  const testing::ScratchFolder dir("gate-sink");
  ASSERT_TRUE(dir.made());
  const std::string trace = (dir / "t.csv").string();
  std::ifstream lesson(lessons + "approach.fds");
  std::stringstream script;
  script << "trace " << trace << " 500 time wysokosc\n"
         << lesson.rdbuf() << "print score_gate_sink\n";
  std::ifstream student_file(lessons + "approach-good.fds");
  BatchOptions options;
  options.student =
      std::make_shared<StudentScript>(read_student_script(student_file, "approach-good.fds"));
  const testing::Outcome o = testing::run(script.str(), options);
  ASSERT_EQ(o.status, 0) << o.err;
  const std::size_t at = o.out.rfind("score_gate_sink=");
  ASSERT_NE(at, std::string::npos);
  const double graded = std::stod(o.out.substr(at + 16));
  // The first traced tick at or below 300 m after one above it.
  std::ifstream rows(trace);
  std::string row;
  std::getline(rows, row);
  double before = -1;
  std::optional<double> actual;
  while (!actual && std::getline(rows, row)) {
    const double altitude = std::stod(row.substr(row.rfind(',') + 1));  // the last column
    if (before > 300 && altitude <= 300) actual = (before - altitude) / 0.5;
    before = altitude;
  }
  ASSERT_TRUE(actual);
  EXPECT_NEAR(graded, *actual, 1e-9);
  EXPECT_GT(graded, 6) << "about 7 m/s down this runway's glide path";
}

}  // namespace
}  // namespace fd
