#include "approach/tower.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace fd {
namespace {

// The tower reads only the map position and the beam state.
SimState at(double mx, double my, Beam beam = Beam::NotDetected) {
  SimState s;
  s.xp = 239.5;  // the start point, as the panel's map gives it
  s.yp = 147.5;
  s.drogaX = mx - s.xp;
  s.drogaY = s.yp - my;
  s.stan_wiazki_ILS = beam;
  return s;
}

std::string request(double mx, double my, Beam beam = Beam::NotDetected) {
  SimState s = at(mx, my, beam);
  tower_request_step(s);
  return s.zadanie_kursu;
}

struct Case {
  double mx, my;
  std::string_view expected;
};

void check(const Case* begin, const Case* end, Beam beam = Beam::NotDetected) {
  for (const Case* c = begin; c != end; ++c)
    EXPECT_EQ(request(c->mx, c->my, beam), c->expected) << c->mx << ", " << c->my;
}

TEST(TowerRequest, WorkedValues) {
  const Case cases[] = {
      {300, 100, "201 [deg]"},  // to (260, 205): 200.82
      {230, 230, "255 [deg]"},  // to (150, 251): 255.28
      {300, 320, "302 [deg]"},  // to (260, 295): 302.02
      {100, 200, "92 [deg]"},   // back out to (260, 205): 91.79
      {250, 195, "220 km/h"},   // 10 px short of (260, 205) each way
  };
  check(std::begin(cases), std::end(cases));
}

TEST(TowerRequest, RegionBoundaries) {
  const Case cases[] = {
      {300, 200, "263 [deg]"},    // above 205: to (260, 205)
      {300, 205, "253 [deg]"},    // exactly 205: to (150, 251)
      {300, 294.9, "286 [deg]"},  // just above 295: still to (150, 251)
      {300, 296, "271 [deg]"},    // below 295: to (260, 295)
      {100, 251, "74 [deg]"},     // short of the far end, on the centre line: to (260, 205)
      {100, 251.1, "105 [deg]"},  // just below it: to (260, 295)
  };
  check(std::begin(cases), std::end(cases));
}

TEST(TowerRequest, SpeedRequestOnlyWithinTwentyPixelsAheadAndBelow) {
  const Case cases[] = {
      {250, 195, "220 km/h"},  {241, 186, "220 km/h"},  // 19 px each way
      {245, 195, "220 km/h"},   // short of the far end, led back out to (260, 205)
      {240, 195, "117 [deg]"},  // dx exactly 20
      {250, 185, "153 [deg]"},  // dy exactly 20
      {250, 305, "45 [deg]"},   // dx 10, dy -10: the target lies above, a course
      {270, 195, "225 [deg]"},  // dx -10, dy 10: the target lies behind, a course
  };
  check(std::begin(cases), std::end(cases));
}

TEST(TowerRequest, EmptyInsideTheBeamEvenNearATarget) {
  EXPECT_EQ(request(150, 251, Beam::Active), "");
  EXPECT_EQ(request(150, 251, Beam::NotDetected), "67 [deg]");
  EXPECT_EQ(request(205, 250, Beam::Active), "");
  // The empty text wins over the speed request too.
  EXPECT_EQ(request(250, 195, Beam::Active), "");
}

TEST(TowerRequest, BeforeAnyBeamJudgementShortOfTheFarEndLeadsOut) {
  EXPECT_EQ(request(100, 200, Beam::Unset), "92 [deg]");
}

TEST(TowerRequest, TargetStraightAlongAnAxis) {
  const Case cases[] = {
      {100, 205, "90 [deg]"},   // level, target to the right
      {300, 251, "270 [deg]"},  // level, target to the left
      {260, 350, "0 [deg]"},    // straight above
      {260, 100, "180 [deg]"},  // straight below
      {260, 295, "270 [deg]"},  // on the lower entry point itself: the runway course
  };
  check(std::begin(cases), std::end(cases));
}

TEST(TowerRequest, AtTheFarEndItselfTheAircraftIsLedIn) {
  const Case cases[] = {
      {210, 100, "155 [deg]"},  // to (260, 205)
      {210, 251, "270 [deg]"},  // to (150, 251)
      {210, 300, "84 [deg]"},   // to (260, 295)
  };
  check(std::begin(cases), std::end(cases));
}

// Far below the lower entry point and a hair to its left, the bearing falls just below zero
// (pi taken as 3.14 lets the arctangent pass -90 degrees): the request keeps the sign the
// pattern gives it, whatever the request was before.
TEST(TowerRequest, ABearingJustBelowZeroKeepsItsSign) {
  struct Sequence {
    double first_mx, first_my;  // where the tower spoke last
    double mx, my;              // where it speaks now
    std::string_view expected;
  };
  const Sequence cases[] = {
      {259.99, 395, 259.99, 395, "-0 [deg]"},  // -0.039, said again
      {259.99, 305, 259.99, 395, "-0 [deg]"},  // -0.039 after "0 [deg]" (+0.012)
      {259.9, 395, 259.999, 310, "-0 [deg]"},  // -0.009 after "0 [deg]" (+0.44)
      {259.99, 395, 259.99, 305, "0 [deg]"},   // +0.012 after "-0 [deg]"
      {259.99, 395, 259.5, 395, "0 [deg]"},    // +0.29 after "-0 [deg]"
  };
  for (const Sequence& c : cases) {
    SimState s = at(c.first_mx, c.first_my);
    tower_request_step(s);
    const std::string before = s.zadanie_kursu;
    const SimState now = at(c.mx, c.my);
    s.drogaX = now.drogaX;
    s.drogaY = now.drogaY;
    tower_request_step(s);
    EXPECT_EQ(s.zadanie_kursu, c.expected) << "after " << before << " at " << c.mx << ", " << c.my;
  }
}

}  // namespace
}  // namespace fd
