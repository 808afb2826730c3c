// The approach's score: when it starts and stops, what it measures, that it reads as names and
// that judging it never changes the flight.
#include "deck/approach_score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "approach/ils.h"
#include "core/units.h"
#include "deck/inputs.h"
#include "deck/main_tick.h"
#include "deck/startup.h"
#include "names/names.h"
#include "panel/model/controls.h"
#include "tests/support/files.h"
#include "tests/support/in_process_script.h"

namespace fd {
namespace {

using testing::lines_of;
using testing::Outcome;
using testing::run;

// A tick's state at map (mx, my), `h` m up, the approach engaged or not.
SimState at(double mx, double my, double h, bool engaged, double vs = -3) {
  SimState s;
  s.xp = mx;
  s.yp = my;
  s.wysokosc = h;
  s.Vpionowa = vs;
  s.touchdown_vs = vs;
  s.stan_auto_reg_ILS_wysokosci = engaged ? Mode::Auto : Mode::Manual;
  return s;
}

TEST(ApproachScore, ScoresFromCaptureToTouchdown) {
  ApproachScore score;
  score.after_tick(at(180, 255, 900, false));
  EXPECT_FALSE(score.captured());

  // Captured: 2 px south of the centre line, 30 m above the glide path; then 1 px north, on it.
  const double g1 = glide_slope_altitude(150);
  score.after_tick(at(150, 253, g1 + 30, true));
  EXPECT_TRUE(score.captured());
  EXPECT_FALSE(score.landed());
  EXPECT_DOUBLE_EQ(score.localizer_m(), 2 * kMetresPerMapPixel);
  EXPECT_DOUBLE_EQ(score.glide_path_m(), 30);
  const double g2 = glide_slope_altitude(140);
  score.after_tick(at(140, 250, g2, true));
  EXPECT_DOUBLE_EQ(score.localizer_m(), -kMetresPerMapPixel);
  EXPECT_DOUBLE_EQ(score.localizer_max_m(), 2 * kMetresPerMapPixel);
  EXPECT_DOUBLE_EQ(score.localizer_rms_m(), kMetresPerMapPixel * std::sqrt((4.0 + 1.0) / 2));
  EXPECT_DOUBLE_EQ(score.glide_path_max_m(), 30);
  EXPECT_NEAR(score.glide_path_rms_m(), std::sqrt(900.0 / 2), 1e-9);
  EXPECT_EQ(score.ticks(), 2);

  // Over the threshold the beam ends below 10 m: still scored, down to the touchdown 3 px past
  // it at -3.5 m/s; the ticks after it change nothing.
  score.after_tick(at(53, 251, 9.9, false));
  EXPECT_FALSE(score.lost());
  score.after_tick(at(52, 251, 0, false, -3.5));
  ASSERT_TRUE(score.landed());
  EXPECT_DOUBLE_EQ(score.touchdown_vs(), -3.5);
  EXPECT_DOUBLE_EQ(score.touchdown_distance_m(), 3 * kMetresPerMapPixel);
  EXPECT_EQ(score.verdict(), "touchdown correct");
  const double rms = score.glide_path_rms_m();
  score.after_tick(at(51, 251, 0, false, -3.5));
  EXPECT_EQ(score.ticks(), 4);
  EXPECT_EQ(score.glide_path_rms_m(), rms);

  // A new capture after the touchdown starts a new score.
  score.after_tick(at(150, 251, g1, true));
  EXPECT_FALSE(score.landed());
  EXPECT_EQ(score.ticks(), 1);
  EXPECT_DOUBLE_EQ(score.glide_path_max_m(), 0);
  score.reset();
  EXPECT_FALSE(score.captured());
}

// Dropped at 10 m or higher, the approach is lost: the score stops, with no touchdown, until
// the next capture.
TEST(ApproachScore, ADroppedApproachIsLost) {
  ApproachScore score;
  score.after_tick(at(150, 253, 700, true));
  score.after_tick(at(149, 270, 10, false));
  EXPECT_TRUE(score.lost());
  EXPECT_FALSE(score.landed());
  EXPECT_EQ(score.ticks(), 1);
  EXPECT_DOUBLE_EQ(score.localizer_m(), 2 * kMetresPerMapPixel);
  score.after_tick(at(100, 300, 0, false));
  EXPECT_FALSE(score.landed());
  score.after_tick(at(150, 251, 613, true));
  EXPECT_FALSE(score.lost());
  EXPECT_EQ(score.ticks(), 1);
}

TEST(ApproachScore, VerdictFollowsTheTouchdownVerticalSpeed) {
  const struct {
    double vs;
    const char* verdict;
  } cases[] = {{-7.01, "catastrophe"},
               {-7, "hard landing"},
               {-4.01, "hard landing"},
               {-4, "touchdown correct"},
               {0, ""}};
  for (const auto& c : cases) {
    ApproachScore score;
    score.after_tick(at(120, 251, 400, true));
    score.after_tick(at(50, 251, 0, false, c.vs));
    EXPECT_EQ(score.verdict(), c.verdict) << c.vs;
  }
}

// An approach from map x 150 on the centre line, engaged after a second.
const std::string kApproach =
    "set xp 150\nset yp 251\nset kurs 270\nscroll VScroll1 270\nset wysokosc 600\n"
    "scroll VScroll6 600\nset V 69.44444444444444\nscroll VScroll4 250\nrun 1000\n"
    "click Okno_wyswietlania 4\n";

void start_approach(Sim& sim) {
  form_load(sim);
  form_activate(sim);
  sim.s.xp = 150;
  sim.s.yp = 251;
  sim.s.kurs = 270;
  operator_scroll(sim, 1, 270);
  sim.s.wysokosc = 600;
  operator_scroll(sim, 6, 600);
  sim.s.V = 69.44444444444444;
  operator_scroll(sim, 4, 250);
  sim.p.timers.advance(1000);
  click_display_window(sim, ctl::kIlsLetter);
}

// The names read the same numbers as a count made here, tick by tick, from the state the main
// tick leaves.
TEST(ApproachScore, NamesReadTheApproachAsFlown) {
  Sim sim;
  start_approach(sim);
  double sum_sq = 0, max_abs = 0;
  int ticks = 0;
  bool captured = false, landed = false;  // this approach is never lost
  double touchdown_vs = 0, distance = 0;
  sim.p.timers.set_handler(ctl::kMainTickTimer, [&] {
    main_tick(sim);
    sim.score.after_tick(sim.s);
    if (landed) return;
    captured = captured || sim.s.stan_auto_reg_ILS_wysokosci == Mode::Auto;
    if (!captured) return;
    const double d = sim.s.wysokosc - glide_slope_altitude(map_x(sim.s));
    sum_sq += d * d;
    max_abs = std::max(max_abs, std::fabs(d));
    ++ticks;
    if (sim.s.wysokosc <= 0) {
      landed = true;
      touchdown_vs = sim.s.touchdown_vs;
      distance = (55 - map_x(sim.s)) * 62.5;
    }
  });
  sim.p.timers.advance(600000);
  ASSERT_TRUE(landed);
  EXPECT_GT(ticks, 100);
  const auto read = [&](const char* name) { return find_name(name, sim.p).read(sim); };
  EXPECT_EQ(read("score_glide_path_rms"), Value(std::sqrt(sum_sq / ticks)));
  EXPECT_EQ(read("score_glide_path_max"), Value(max_abs));
  EXPECT_EQ(read("score_touchdown_vs"), Value(touchdown_vs));
  EXPECT_EQ(read("score_touchdown_distance"), Value(distance));
  EXPECT_EQ(read("score_verdict"), Value(std::string("touchdown correct")));

  // The batch tool flies the same approach to the same score.
  const Outcome o = run(kApproach + "run 599000\nprint score_glide_path_rms score_verdict\n");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "score_glide_path_rms=" + format_value(read("score_glide_path_rms")) +
                       "\nscore_verdict=\"touchdown correct\"\n");
}

// Judging the score only reads the state: a main tick without it flies the same approach.
TEST(ApproachScore, NeverChangesTheFlight) {
  Sim scored, unscored;
  start_approach(scored);
  start_approach(unscored);
  unscored.p.timers.set_handler(ctl::kMainTickTimer, [&] { main_tick(unscored); });
  scored.p.timers.advance(600000);
  unscored.p.timers.advance(600000);
  ASSERT_TRUE(scored.score.landed());
  ASSERT_FALSE(unscored.score.captured());
  for (const StateField& f : state_fields()) {
    const NamedValue a = find_name(f.name, scored.p);
    EXPECT_EQ(a.read(scored), a.read(unscored)) << f.name;
  }
}

// Before the capture the items read empty, in traces as empty fields; a restart or an opened
// flight starts with no score.
TEST(ApproachScore, EmptyBeforeCaptureAndAfterARestartOrAnOpenedFlight) {
  testing::ScratchFolder dir("fd_score");
  ASSERT_TRUE(dir.made());
  const std::string csv = (dir / "score.csv").string();
  const std::string flight = (dir / "landed.flight").string();
  const Outcome o =
      run("trace \"" + csv + "\" 500 score_glide_path score_verdict\n" + kApproach +
          "run 599000\nprint score_verdict\nsave \"" + flight +
          "\"\nrestart\nprint score_verdict\nload \"" + flight + "\"\nprint score_verdict\n");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "score_verdict=\"touchdown correct\"\nscore_verdict=\nscore_verdict=\n");
  const std::vector<std::string> rows = lines_of(testing::read_file(csv));
  ASSERT_GT(rows.size(), 10u);
  EXPECT_EQ(rows[0], "time,score_glide_path,score_verdict");
  EXPECT_EQ(rows[1], "0,,");
  EXPECT_EQ(rows[2], "500,,");
  EXPECT_NE(rows.back().find(",touchdown correct"), std::string::npos) << rows.back();
}

}  // namespace
}  // namespace fd
