#include "approach/ils.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "autopilot/modes.h"
#include "deck/inputs.h"
#include "deck/startup.h"
#include "deck/steps.h"
#include "panel/model/control_names.h"
#include "panel/model/controls.h"

namespace fd {
namespace {

// The "L"/"R" indicators of where the course and altitude setpoints come from.
constexpr int kSourceIndicators[] = {ctl::kCourseSourceIndicator, ctl::kAltitudeSourceIndicator};

struct IlsTest : ::testing::Test {
  Sim sim;
  IlsTest() { form_load(sim); }

  // Puts the aircraft at a map position and altitude through the distance flown.
  void place(double mx, double my, double altitude) {
    sim.s.drogaX = mx - sim.s.xp;
    sim.s.drogaY = sim.s.yp - my;
    sim.s.wysokosc = altitude;
  }
  std::string flags() const {
    return std::string(text_of(sim.s.zgodaILS_X)) + std::string(text_of(sim.s.zgodaILS_Y)) +
           std::string(text_of(sim.s.zgodaILS_Z));
  }
};

TEST_F(IlsTest, BeamDetectionBoundsAreStrict) {
  struct Case {
    double mx, my, altitude;
    std::string_view x;
    std::string_view y;
    std::string_view z;
  };
  const Case cases[] = {
      // Longitudinal window 50 < map x < 210.
      // Short of the threshold the vertical window closes: its half-width drops under -4 m.
      {50, 251, 0, "nie", "tak", "nie"},
      {50.01, 251, 0, "tak", "tak", "nie"},
      {53, 251, 0, "tak", "tak", "nie"},
      {54, 251, -6, "tak", "tak", "tak"},
      {209.99, 251, 1000, "tak", "tak", "tak"},
      {210, 251, 1000, "nie", "tak", "tak"},
      // Over the threshold the bounds are whole: 249 < map y < 253, -4 < altitude < 4.
      {55, 249, 0, "tak", "nie", "tak"},
      {55, 249.01, 0, "tak", "tak", "tak"},
      {55, 252.99, 0, "tak", "tak", "tak"},
      {55, 253, 0, "tak", "nie", "tak"},
      {55, 251, -4, "tak", "tak", "nie"},
      {55, 251, -3.99, "tak", "tak", "tak"},
      {55, 251, 3.99, "tak", "tak", "tak"},
      {55, 251, 4, "tak", "tak", "nie"},
      // At map x 150: laterally 239.81 .. 262.19, vertically 425.03 .. 800.77.
      {150, 239.80, 613, "tak", "nie", "tak"},
      {150, 239.81, 613, "tak", "tak", "tak"},
      {150, 262.19, 613, "tak", "tak", "tak"},
      {150, 262.20, 613, "tak", "nie", "tak"},
      {150, 251, 425.03, "tak", "tak", "nie"},
      {150, 251, 425.04, "tak", "tak", "tak"},
      {150, 251, 800.77, "tak", "tak", "tak"},
      {150, 251, 800.78, "tak", "tak", "nie"},
      // At map x 86 the lateral half-width with its margin is exactly 5 px.
      {86, 246, 200, "tak", "nie", "tak"},
      {86, 256, 200, "tak", "nie", "tak"},
      {86, 255.99, 200, "tak", "tak", "tak"},
      // Far beyond the beam and the start position.
      {239.5, 147.5, 1000, "nie", "nie", "tak"},
  };
  for (const Case& c : cases) {
    place(c.mx, c.my, c.altitude);
    ils_beam_detection(sim);
    const std::string where =
        std::to_string(c.mx) + ", " + std::to_string(c.my) + ", " + std::to_string(c.altitude);
    EXPECT_EQ(text_of(sim.s.zgodaILS_X), c.x) << where;
    EXPECT_EQ(text_of(sim.s.zgodaILS_Y), c.y) << where;
    EXPECT_EQ(text_of(sim.s.zgodaILS_Z), c.z) << where;
    const bool inside =
        std::string(c.x) == "tak" && std::string(c.y) == "tak" && std::string(c.z) == "tak";
    EXPECT_EQ(sim.s.stan_wiazki_ILS, inside ? Beam::Active : Beam::NotDetected) << where;
  }
}

TEST_F(IlsTest, BeamLossDropsTheApproachAndMarksBothSourcesLocal) {
  place(150, 251, 613);
  sim.s.stan_auto_reg_ILS_wysokosci = Mode::Auto;
  sim.s.stan_auto_reg_kursu = Mode::Auto;
  for (int n : kSourceIndicators) {
    sim.p.okno[n].caption = "R";
    sim.p.okno[n].fore = kGreen;
  }
  ils_beam_detection(sim);
  EXPECT_EQ(sim.s.stan_wiazki_ILS, Beam::Active);
  EXPECT_EQ(sim.s.stan_auto_reg_ILS_wysokosci, Mode::Auto);
  EXPECT_EQ(sim.p.okno[ctl::kCourseSourceIndicator].caption, "R");
  EXPECT_EQ(sim.p.okno[ctl::kAltitudeSourceIndicator].fore, kGreen);

  sim.s.kurs_wartosc_zadana = 262;
  place(150, 263, 613);  // one pixel past the lower lateral bound
  ils_beam_detection(sim);
  EXPECT_EQ(sim.s.stan_wiazki_ILS, Beam::NotDetected);
  EXPECT_EQ(sim.s.stan_auto_reg_ILS_wysokosci, Mode::Manual);
  for (int n : kSourceIndicators) {
    EXPECT_EQ(sim.p.okno[n].caption, "L") << control_name(Control::DisplayWindow, n);
    EXPECT_EQ(sim.p.okno[n].fore, kGrey) << control_name(Control::DisplayWindow, n);
  }
  // Nothing else moves: the heading hold keeps the last localizer course.
  EXPECT_EQ(sim.s.stan_auto_reg_kursu, Mode::Auto);
  EXPECT_EQ(sim.p.vscroll[ctl::kCourseBar].value(), 262);
  EXPECT_EQ(sim.s.kurs_wartosc_zadana, 262);
}

TEST_F(IlsTest, BeamLossBelowTenMetresAlsoEndsTheAutothrottle) {
  struct Case {
    Mode ils;
    double altitude;
    Mode speed_after;
  };
  const Case cases[] = {
      {Mode::Auto, 9.99, Mode::Manual},
      {Mode::Auto, 5.7, Mode::Manual},
      {Mode::Auto, 0, Mode::Manual},
      {Mode::Auto, 10, Mode::Auto},
      {Mode::Auto, 11, Mode::Auto},
      {Mode::Auto, 613, Mode::Auto},
      // Without the approach, a low aircraft outside the beam keeps its autothrottle.
      {Mode::Manual, 5.7, Mode::Auto},
  };
  for (const Case& c : cases) {
    place(150, 263, c.altitude);  // one pixel past the lower lateral bound
    sim.s.stan_auto_reg_ILS_wysokosci = c.ils;
    sim.s.stan_auto_reg_prekosci = Mode::Auto;
    ils_beam_detection(sim);
    EXPECT_EQ(sim.s.stan_auto_reg_ILS_wysokosci, Mode::Manual) << c.altitude;
    EXPECT_EQ(sim.s.stan_auto_reg_prekosci, c.speed_after) << c.ils << " " << c.altitude;
  }
  // Inside the beam nothing lets go, however low.
  place(55, 251, 2);
  sim.s.stan_auto_reg_ILS_wysokosci = Mode::Auto;
  ils_beam_detection(sim);
  EXPECT_EQ(sim.s.stan_auto_reg_ILS_wysokosci, Mode::Auto);
  EXPECT_EQ(sim.s.stan_auto_reg_prekosci, Mode::Auto);
}

// An approach flown from the start-up whose beam ends in the tick that takes the aircraft from
// above 10 m to below it: on the runway the lever must not be driven.
TEST_F(IlsTest, ApproachEndedByTheBeamAtTheThresholdLeavesTheLeverAlone) {
  form_activate(sim);
  auto run = [this](int ms) { sim.p.timers.advance(ms); };
  operator_scroll(sim, ctl::kCourseBar, 90);
  run(60000);
  operator_scroll(sim, ctl::kCourseBar, 180);
  operator_scroll(sim, ctl::kAltitudeBar, 800);
  run(40000);
  operator_scroll(sim, ctl::kCourseBar, 270);
  run(60000);
  operator_scroll(sim, ctl::kCourseBar, 295);
  run(60000);
  click_display_window(sim, ctl::kIlsLetter);
  ASSERT_EQ(sim.s.stan_auto_reg_ILS_wysokosci, Mode::Auto);
  run(99000);
  EXPECT_LT(sim.s.wysokosc, 10);
  EXPECT_EQ(sim.s.stan_auto_reg_ILS_wysokosci, Mode::Manual);
  EXPECT_EQ(sim.s.stan_auto_reg_prekosci, Mode::Manual);
  run(60000);
  EXPECT_LE(sim.s.wysokosc, 0);
  EXPECT_EQ(sim.s.stan_auto_reg_prekosci, Mode::Manual);
  EXPECT_LT(sim.s.Wy_reg_predkosci, 100);
}

TEST_F(IlsTest, EngagingOutsideTheBeamIsUndoneAtOnce) {
  place(300, 100, 1000);
  sim.s.stan_auto_regulatora_wysokosci = Mode::Manual;
  sim.s.stan_auto_regulatora_opadania = Mode::Active;
  sim.s.stan_auto_reg_kursu = Mode::Manual;
  toggle_ils_approach(sim);
  EXPECT_EQ(sim.s.stan_auto_reg_ILS_wysokosci, Mode::Manual);
  EXPECT_EQ(sim.s.stan_auto_reg_kursu, Mode::Auto);
  EXPECT_EQ(sim.s.stan_auto_regulatora_wysokosci, Mode::Auto);
  EXPECT_EQ(sim.s.stan_auto_regulatora_opadania, Mode::Waiting);
  EXPECT_EQ(sim.p.okno[ctl::kCourseSourceIndicator].caption, "L");
  EXPECT_EQ(sim.p.okno[ctl::kAltitudeSourceIndicator].fore, kGrey);

  place(150, 251, 613);
  toggle_ils_approach(sim);
  EXPECT_EQ(sim.s.stan_auto_reg_ILS_wysokosci, Mode::Auto);
}

TEST_F(IlsTest, GlideSlopeMovesTheAltitudeSetpointOnlyDownTheSlope) {
  struct Case {
    double mx, altitude;
    int expected_bar;  // -5 .. 9000; 777 marks "not moved"
  };
  const Case cases[] = {
      {150, 700, 613},                // above: 612.90 written as 613
      {150, 612.9032258064515, 613},  // exactly on the slope
      {150, 600, 777},                // below: the setpoint holds
      {86, 250, 200},
      {55, 3, 0},
      {54.69, 1, -2},  // over the runway the floor of -2 m
      {40, 1, -2},
      {10, 0.5, -2},
  };
  for (const Case& c : cases) {
    sim.s.wysokosc_wartosc_zadana = 777;
    place(c.mx, 251, c.altitude);
    sim.s.stan_auto_reg_ILS_wysokosci = Mode::Auto;
    glide_slope_step(sim.s);
    EXPECT_EQ(sim.p.vscroll[ctl::kAltitudeBar].value(), c.expected_bar)
        << c.mx << " " << c.altitude;
    EXPECT_EQ(sim.s.wysokosc_wartosc_zadana, c.expected_bar) << c.mx << " " << c.altitude;
  }
}

TEST_F(IlsTest, GlideSlopeHalfMetreGoesToTheEvenWholeNumber) {
  struct Case {
    double mx;  // where the slope lies at an exact half metre, or a whisker off it
    int expected_bar;
  };
  const Case cases[] = {
      {149.9375, 612},  // 612.5 m
      {149.93751, 613},
      {150.0925, 614},  // 613.5 m
      {150.09249999999997, 613},
  };
  for (const Case& c : cases) {
    sim.s.wysokosc_wartosc_zadana = 777;
    place(c.mx, 251, 900);
    sim.s.stan_auto_reg_ILS_wysokosci = Mode::Auto;
    glide_slope_step(sim.s);
    EXPECT_EQ(sim.p.vscroll[ctl::kAltitudeBar].value(), c.expected_bar) << c.mx;
  }
}

TEST_F(IlsTest, CouplingsLeaveTheSetpointsAloneWithoutTheApproach) {
  sim.s.wysokosc_wartosc_zadana = 777;
  sim.s.kurs_wartosc_zadana = 100;
  place(150, 261, 700);
  sim.s.stan_auto_reg_ILS_wysokosci = Mode::Manual;
  glide_slope_step(sim.s);
  localizer_step(sim.s);
  EXPECT_EQ(sim.p.vscroll[ctl::kAltitudeBar].value(), 777);
  EXPECT_EQ(sim.p.vscroll[ctl::kCourseBar].value(), 100);
  EXPECT_EQ(sim.s.kurs_wartosc_zadana, 100);
}

TEST_F(IlsTest, TouchdownEndsTheApproachAndTheAutothrottle) {
  struct Case {
    double altitude;
    bool ends;
  };
  const Case cases[] = {{0, true}, {-0.1, true}, {0.01, false}, {5, false}};
  for (const Case& c : cases) {
    place(40, 251, c.altitude);
    sim.s.stan_auto_reg_ILS_wysokosci = Mode::Auto;
    sim.s.stan_auto_reg_prekosci = Mode::Auto;
    sim.s.stan_auto_reg_kursu = Mode::Auto;
    sim.s.stan_auto_regulatora_wysokosci = Mode::Auto;
    sim.s.wysokosc_wartosc_zadana = 500;
    glide_slope_step(sim.s);
    EXPECT_EQ(sim.p.vscroll[ctl::kAltitudeBar].value(), -2)
        << c.altitude;  // written before the end
    EXPECT_EQ(sim.s.stan_auto_reg_ILS_wysokosci, c.ends ? Mode::Manual : Mode::Auto) << c.altitude;
    EXPECT_EQ(sim.s.stan_auto_reg_prekosci, c.ends ? Mode::Manual : Mode::Auto) << c.altitude;
    EXPECT_EQ(sim.s.stan_auto_reg_kursu, Mode::Auto);
    EXPECT_EQ(sim.s.stan_auto_regulatora_wysokosci, Mode::Auto);
  }
  // The localizer of the same tick then writes nothing.
  place(40, 255, 0);
  sim.s.stan_auto_reg_ILS_wysokosci = Mode::Auto;
  sim.s.kurs_wartosc_zadana = 180;
  glide_slope_step(sim.s);
  localizer_step(sim.s);
  EXPECT_EQ(sim.p.vscroll[ctl::kCourseBar].value(), 180);
}

TEST_F(IlsTest, LocalizerCourseFollowsTheLateralOffset) {
  struct Case {
    double my;
    int course;
  };
  const Case cases[] = {
      {261, 315},                   // 315.02
      {241, 225},                   // 224.98
      {252, 276},                   // 275.71
      {250, 264},                   // 264.29
      {251, 270},                   // on the centre line: the runway course
      {251.0001, 270}, {350, 354},  // far off: the intercept tends to 90 degrees
      {100, 184},      {5000, 360}, {-5000, 180},
  };
  for (const Case& c : cases) {
    for (double mx : {60.0, 150.0, 400.0}) {  // distance from the runway plays no part
      sim.s.kurs_wartosc_zadana = 0;
      place(mx, c.my, 700);
      sim.s.stan_auto_reg_ILS_wysokosci = Mode::Auto;
      localizer_step(sim.s);
      EXPECT_EQ(sim.p.vscroll[ctl::kCourseBar].value(), c.course) << c.my << " at " << mx;
      EXPECT_EQ(sim.s.kurs_wartosc_zadana, c.course) << c.my << " at " << mx;
    }
  }
}

}  // namespace
}  // namespace fd
