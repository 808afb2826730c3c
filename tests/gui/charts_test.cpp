#include "panel/charts.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "deck/inputs.h"
#include "deck/main_tick.h"
#include "deck/startup.h"
#include "deck/steps.h"
#include "panel/diagnostics_print.h"
#include "panel/model/controls.h"
#include "panel/window_strip.h"
#include "script/script_runner.h"
#include "tests/gui/kept_picture.h"
#include "tests/gui/panel_fixture.h"
#include "view/raster_surface.h"

namespace fd {
namespace {

constexpr Rgb kWhitePaper{255, 255, 255};
constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kBeamGreen{0, 170, 0};
constexpr Rgb kCrossGrey{220, 220, 220};
constexpr Rgb kSky{128, 255, 255};
constexpr Rgb kFuelGreen{0, 100, 0};
constexpr Rgb kStripGrey{192, 192, 192};

// A simulation with rasterising pictures, started and activated as the window does.
struct Charts : ::testing::Test {
  Sim sim{make_raster_surface};
  Charts() {
    form_load(sim);
    form_activate(sim);
  }
  // In TearDown rather than the destructor, so that a picture it cannot keep fails this test.
  void TearDown() override { dump_pictures(); }

  const RasterSurface& picture(int n) {
    return dynamic_cast<const RasterSurface&>(sim.p.surface(n));
  }

  // Setting FD_CHARTS_PNG_DIR keeps each test's pictures for a look by eye.
  void dump_pictures() {
    const char* dir = std::getenv("FD_CHARTS_PNG_DIR");
    if (dir == nullptr) return;
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (int n : {1, 2, 3, 5, 6, 7}) {
      const std::string file = test + "_Picture" + std::to_string(n) + ".png";
      testing::keep_picture(
          picture(n).image().scaled(picture(n).image().size() * (n == 3 || n == 7 ? 4 : 1)),
          std::filesystem::path(dir) / file, "FD_CHARTS_PNG_DIR");
    }
  }

  // Places the aircraft at a map position, leaving the start-up offsets alone.
  void put_at(double mx, double my) {
    sim.s.drogaX = mx - sim.s.xp;
    sim.s.drogaY = sim.s.yp - my;
  }
};

int count(const Surface& s, Rgb colour, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += s.pixel(x, y) == colour ? 1 : 0;
  return n;
}

bool is_dark(Rgb c) { return c.r + c.g + c.b < 3 * 100; }

int count_dark(const Surface& s, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += is_dark(s.pixel(x, y)) ? 1 : 0;
  return n;
}

struct Pixel {
  int x, y;
};

// Pixels whose colour differs between two renderings of one picture.
std::vector<Pixel> changed(const QImage& before, const QImage& after) {
  std::vector<Pixel> out;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (before.pixel(x, y) != after.pixel(x, y)) out.push_back({x, y});
  return out;
}

// The distance of a point from the segment (ax, ay)-(bx, by).
double distance_to_segment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

struct Segment {
  double ax, ay, bx, by;
};

// Every pixel of `colour` lies on one of the segments, and each segment is drawn along its
// whole length (a pixel of the colour within one pixel of every point along it).
void expect_exactly_segments(const Surface& s, Rgb colour, const std::vector<Segment>& segments,
                             const char* what) {
  for (int y = 0; y < s.height_px(); ++y) {
    for (int x = 0; x < s.width_px(); ++x) {
      if (s.pixel(x, y) != colour) continue;
      double nearest = 1e9;
      for (const Segment& g : segments)
        nearest = std::min(nearest, distance_to_segment(x, y, g.ax, g.ay, g.bx, g.by));
      EXPECT_LE(nearest, 1.0) << what << " stray pixel at " << x << "," << y;
    }
  }
  for (const Segment& g : segments) {
    const int steps = static_cast<int>(std::hypot(g.bx - g.ax, g.by - g.ay));
    for (int i = 0; i <= steps; ++i) {
      const double px = g.ax + (g.bx - g.ax) * i / steps;
      const double py = g.ay + (g.by - g.ay) * i / steps;
      if (px < 0 || py < 0 || px > s.width_px() - 1 || py > s.height_px() - 1) continue;
      bool found = false;
      for (int y = static_cast<int>(py) - 1; y <= static_cast<int>(py) + 2; ++y)
        for (int x = static_cast<int>(px) - 1; x <= static_cast<int>(px) + 2; ++x)
          found = found || (std::hypot(x - px, y - py) <= 1.0 && s.pixel(x, y) == colour);
      EXPECT_TRUE(found) << what << " gap near " << px << "," << py;
    }
  }
}

TEST_F(Charts, AfterActivationTheMapShowsTheRunwayAndTheLateralBeamOnly) {
  const Surface& map = picture(1);
  expect_exactly_segments(
      map, kInk, {{5, 250, 55, 250}, {55, 250, 55, 252}, {55, 252, 5, 252}, {5, 252, 5, 250}},
      "runway");
  expect_exactly_segments(map, kBeamGreen,
                          {{55, 251, 210, 235}, {55, 251, 210, 265}, {210, 235, 210, 265}},
                          "lateral beam");
  // The beam's far side spans exactly the drawn lateral bounds.
  EXPECT_EQ(count(map, kBeamGreen, 210, 235, 210, 265), 31);
  EXPECT_NE(map.pixel(210, 234), kBeamGreen);
  EXPECT_NE(map.pixel(210, 266), kBeamGreen);
  // The runway's long sides are whole and its inside empty.
  EXPECT_EQ(count(map, kInk, 5, 250, 55, 250), 51);
  EXPECT_EQ(count(map, kInk, 5, 252, 55, 252), 51);
  EXPECT_EQ(count(map, kInk, 6, 251, 54, 251), 0);
  const int area = map.width_px() * map.height_px();
  EXPECT_GT(count(map, kWhitePaper, 0, 0, map.width_px() - 1, map.height_px() - 1), area - 500);
}

TEST_F(Charts, AfterActivationTheProfileShowsTheVerticalBeamOnly) {
  const Surface& profile = picture(2);
  const double h = profile.height_px();
  ASSERT_EQ(h, 175);
  const double at1300 = h - h * 1300 / 2500;  // 84
  const double at700 = h - h * 700 / 2500;    // 126
  expect_exactly_segments(profile, kBeamGreen,
                          {{55, h, 210, at1300}, {55, h, 210, at700}, {210, at700, 210, at1300}},
                          "vertical beam");
  EXPECT_EQ(count(profile, kBeamGreen, 210, 84, 210, 126), 43);
  EXPECT_NE(profile.pixel(210, 83), kBeamGreen);
  EXPECT_NE(profile.pixel(210, 127), kBeamGreen);
  EXPECT_EQ(count(profile, kInk, 0, 0, profile.width_px() - 1, profile.height_px() - 1), 0);
}

TEST_F(Charts, EachTickLeavesOneBlackPointOnTheMapWhereTheAircraftIs) {
  const struct {
    double mx, my;
  } positions[] = {{239.5, 147.5}, {100.2, 60.7}, {300.6, 200.4}, {0, 0}, {478, 294}};
  for (const auto& p : positions) {
    put_at(p.mx, p.my);
    const QImage before = picture(1).image();
    chart_drawing(sim);
    const std::vector<Pixel> marks = changed(before, picture(1).image());
    ASSERT_EQ(marks.size(), 1u) << p.mx << "," << p.my;
    // The pixel whose square holds the point.
    EXPECT_TRUE(marks[0].x <= p.mx && p.mx < marks[0].x + 1) << p.mx;
    EXPECT_TRUE(marks[0].y <= p.my && p.my < marks[0].y + 1) << p.my;
    EXPECT_EQ(picture(1).pixel(marks[0].x, marks[0].y), kInk);
  }
}

TEST_F(Charts, TheTrackAccumulatesOverMainTicks) {
  std::vector<Pixel> flown;
  for (int tick = 0; tick < 40; ++tick) {
    main_tick(sim);
    const double mx = map_x(sim.s), my = map_y(sim.s);
    ASSERT_TRUE(std::isfinite(mx) && std::isfinite(my));
    flown.push_back({static_cast<int>(std::floor(mx)), static_cast<int>(std::floor(my))});
  }
  // Every point flown is still there: the map keeps its drawing.
  for (const Pixel& p : flown) EXPECT_EQ(picture(1).pixel(p.x, p.y), kInk) << p.x << "," << p.y;
}

TEST_F(Charts, PointsOffTheMapLeaveNoMark) {
  const double places[][2] = {{-5, 100}, {600, 100}, {200, -3}, {200, 400}, {1e7, -1e7}};
  for (const auto& p : places) {
    put_at(p[0], p[1]);
    const QImage before = picture(1).image();
    chart_drawing(sim);
    EXPECT_TRUE(changed(before, picture(1).image()).empty()) << p[0] << "," << p[1];
  }
}

TEST_F(Charts, ProfilePointFollowsTheAltitude) {
  // 175 pixels span 0 m at the bottom edge to 2500 m at the top edge.
  const struct {
    double altitude_m;
    std::optional<int> row;
  } cases[] = {
      {1000, 105},
      {2500, 0},
      {2490, 0},
      {2480, 1},
      {100, 168},
      {2000, 35},
      {1, 174},
      {2501, std::nullopt},  // above the top edge
      {9000, std::nullopt},
      {0, std::nullopt},  // on the ground: the bottom edge itself
  };
  for (const auto& c : cases) {
    put_at(300, 100);
    sim.s.wysokosc = c.altitude_m;
    const QImage before = picture(2).image();
    chart_drawing(sim);
    const std::vector<Pixel> marks = changed(before, picture(2).image());
    if (!c.row) {
      EXPECT_TRUE(marks.empty()) << c.altitude_m;
      continue;
    }
    ASSERT_EQ(marks.size(), 1u) << c.altitude_m;
    EXPECT_EQ(marks[0].x, 300);
    EXPECT_EQ(marks[0].y, *c.row) << c.altitude_m;
    EXPECT_EQ(picture(2).pixel(300, *c.row), kInk);
    sim.p.surface(ctl::kProfile).clear();
  }
}

// The first black pixel from the top of a column of the attitude indicator: the horizon.
std::optional<int> horizon_row(const Surface& ai, int column) {
  for (int y = 0; y < ai.height_px(); ++y)
    if (ai.pixel(column, y) == kInk) return y;
  return std::nullopt;
}

TEST_F(Charts, AttitudeHorizonMovesWithBankAndPitch) {
  const Surface& ai = picture(3);
  ASSERT_EQ(ai.width_px(), 103);
  ASSERT_EQ(ai.height_px(), 87);
  const double ux = 103.0 / 140, uy = 87.0 / 140;  // pixels per unit
  const struct {
    double dk, ster, alpha;
  } cases[] = {{0, 0, 0}, {10, 0, 0}, {-10, 0, 0}, {25, 0, 0}, {0, 0, 2}, {0, -4, 0}, {10, 4, 3}};
  for (const auto& c : cases) {
    sim.s.dk = c.dk;
    sim.s.ster_wysokosci = c.ster;
    sim.s.kat_natarcia = c.alpha;
    chart_drawing(sim);
    // The band's centre line, in pixels; its upper edge lies 75 pixels off it, square to it.
    const double t = std::tan(c.dk * 3.14 / 180);
    const double yc = 170 + 3 * (0.5 * c.ster + 1.5 * c.alpha);
    const double slope_px = -t * uy / ux;
    const auto expected = [&](int column) {
      const double x_units = (column + 0.5) / ux;
      return (yc + (70 - x_units) * t) * uy - 75 * std::sqrt(1 + slope_px * slope_px);
    };
    for (int column : {2, 8, 94, 100}) {
      const std::optional<int> row = horizon_row(ai, column);
      ASSERT_TRUE(row) << c.dk;
      EXPECT_NEAR(*row, expected(column), 1.5) << "bank " << c.dk << " column " << column;
      // Sky above the horizon, ground all the way below it (away from the cross's arms).
      EXPECT_EQ(count(ai, kSky, column, 0, column, *row - 1), *row);
      EXPECT_EQ(count(ai, kInk, column, *row, column, 86), 87 - *row);
    }
    const int left = *horizon_row(ai, 2), right = *horizon_row(ai, 100);
    if (c.dk == 0) {
      EXPECT_EQ(left, right);
    }
    // A bank to the right lowers the left end and raises the right end.
    if (c.dk > 0) {
      EXPECT_GT(left, right + 5) << c.dk;
    }
    if (c.dk < 0) {
      EXPECT_LT(left + 5, right) << c.dk;
    }
  }
}

TEST_F(Charts, AttitudeCrossStaysFixedAtTheCentre) {
  const Surface& ai = picture(3);
  for (double dk : {0.0, 10.0, -30.0}) {
    sim.s.dk = dk;
    sim.s.kat_natarcia = dk / 5;
    chart_drawing(sim);
    // Arms from 20 to 120 units across and down, through (70, 70): pixels 14.7..88.3 across,
    // 12.4..74.6 down, crossing at 51.5, 43.5.
    int across_row = -1, down_column = -1;
    for (int y = 42; y <= 45; ++y)
      if (count(ai, kCrossGrey, 16, y, 87, y) == 72) across_row = y;
    for (int x = 50; x <= 53; ++x)
      if (count(ai, kCrossGrey, x, 14, x, 73) == 60) down_column = x;
    EXPECT_GE(across_row, 43) << dk;
    EXPECT_LE(across_row, 44) << dk;
    EXPECT_GE(down_column, 51) << dk;
    EXPECT_LE(down_column, 52) << dk;
    const int grey = count(ai, kCrossGrey, 0, 0, 102, 86);
    EXPECT_GE(grey, 72 + 60) << dk;
    EXPECT_LE(grey, 76 + 65) << dk;  // the two arms and nothing else
  }
}

TEST_F(Charts, AttitudeIndicatorSurvivesAnyBank) {
  for (double dk : {89.0, 90.0, 90.05, 90.0509554140127, -90.05, 180.0, 1e6}) {
    sim.s.dk = dk;
    chart_drawing(sim);
    EXPECT_GT(count(picture(3), kCrossGrey, 0, 0, 102, 86), 100) << dk;
  }
}

TEST_F(Charts, FuelGaugeFillsFromItsLevelToTheBottom) {
  const Surface& gauge = picture(7);
  ASSERT_EQ(gauge.width_px(), 15);
  ASSERT_EQ(gauge.height_px(), 103);
  const struct {
    double fuel_kg;
    double top_row;  // where the green begins, in pixels from the top
  } cases[] = {
      {11500, 51.5},                            // half
      {13000, 44.78},                           // 0.435 of the height
      {23000, 0},     {30000, 0},               // more than full shows full
      {2300, 92.7},   {0, 103},   {-500, 103},  // empty
  };
  for (const auto& c : cases) {
    sim.s.zapas_paliwa = c.fuel_kg;
    chart_drawing(sim);
    int first_green = 103;
    while (first_green > 0 && gauge.pixel(7, first_green - 1) == kFuelGreen) --first_green;
    EXPECT_NEAR(first_green, c.top_row, 1.0) << c.fuel_kg;
    EXPECT_EQ(count(gauge, kFuelGreen, 0, first_green, 14, 102), 15 * (103 - first_green))
        << c.fuel_kg;
    EXPECT_EQ(count(gauge, kInk, 0, 0, 14, first_green - 1), 15 * first_green) << c.fuel_kg;
  }
}

TEST_F(Charts, ClearMapsWipesTheTrackButRedrawsTheFigures) {
  const QImage fresh_map = picture(1).image();
  const QImage fresh_profile = picture(2).image();
  for (int i = 0; i < 30; ++i) {
    put_at(220 - i * 3, 200 + i);
    sim.s.wysokosc = 1500 - i * 20;
    chart_drawing(sim);
  }
  ASSERT_GE(changed(fresh_map, picture(1).image()).size(), 30u);
  ASSERT_GE(changed(fresh_profile, picture(2).image()).size(), 30u);

  click_label3(sim);
  EXPECT_TRUE(picture(1).image() == fresh_map);
  EXPECT_TRUE(picture(2).image() == fresh_profile);

  // The track goes on from the next tick.
  main_tick(sim);
  EXPECT_EQ(changed(fresh_map, picture(1).image()).size(), 1u);
}

TEST_F(Charts, ClearingTwiceDrawsTheSameFigures) {
  const QImage once = picture(1).image();
  chart_clearing(sim);
  chart_clearing(sim);
  EXPECT_TRUE(picture(1).image() == once);
}

// The window strip, 895 x 63 pixels of grey.
struct Strip : Charts {
  const Surface& strip() { return picture(6); }
};

TEST_F(Strip, FrameHasSidesSillAndCentrePostButNoTop) {
  sim.s.zadanie_kursu = "270";
  window_strip_step(sim);
  const int w = strip().width_px(), h = strip().height_px();
  ASSERT_EQ(w, 895);
  ASSERT_EQ(h, 63);
  // 20-pixel lines centred on the edges: ten pixels of each show.
  EXPECT_EQ(count(strip(), kInk, 0, 0, 8, h - 1), 9 * h);
  EXPECT_EQ(count(strip(), kInk, w - 9, 0, w - 1, h - 1), 9 * h);
  EXPECT_EQ(count(strip(), kInk, 0, h - 9, w - 1, h - 1), 9 * w);
  EXPECT_EQ(count(strip(), kInk, 440, 0, 455, h - 1), 16 * h);
  EXPECT_EQ(count(strip(), kStripGrey, 12, 0, 435, 0), 424);  // the top edge is open
  EXPECT_EQ(count(strip(), kStripGrey, 460, 0, 880, 0), 421);
  EXPECT_EQ(strip().pixel(20, 30), kStripGrey);
}

TEST_F(Strip, WordsAndTowerRequestAreDrawnInTheirPlaces) {
  sim.s.zadanie_kursu = "270";
  window_strip_step(sim);
  const struct {
    const char* what;
    int x0, y0, x1, y1;
  } areas[] = {
      {"Fog", 140, 2, 200, 40},        {"outside", 250, 13, 360, 50},
      {"the window", 500, 5, 660, 45}, {"Tower request", 750, 10, 860, 27},
      {"request", 780, 28, 840, 50},
  };
  for (const auto& a : areas) EXPECT_GT(count_dark(strip(), a.x0, a.y0, a.x1, a.y1), 30) << a.what;
  // Nothing is printed left of the first word or between the frame and the tower's heading.
  EXPECT_EQ(count_dark(strip(), 12, 0, 135, 50), 0);
  EXPECT_EQ(count_dark(strip(), 700, 0, 745, 50), 0);
}

TEST_F(Strip, EmptyRequestLeavesOnlyTheHeading) {
  sim.s.zadanie_kursu = "135";
  window_strip_step(sim);
  EXPECT_GT(count_dark(strip(), 780, 30, 880, 50), 30);
  sim.s.zadanie_kursu.clear();
  window_strip_step(sim);
  EXPECT_EQ(count_dark(strip(), 780, 30, 880, 50), 0);
  EXPECT_GT(count_dark(strip(), 750, 10, 860, 27), 30);
}

// How many rows of the area hold dark pixels: the printed text's height.
int ink_height(const Surface& s, int x0, int y0, int x1, int y1) {
  int top = -1, bottom = -1;
  for (int y = y0; y <= y1; ++y) {
    if (count_dark(s, x0, y, x1, y) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
  }
  return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(Strip, RequestIsPrintedLargerAndBolderThanTheHeading) {
  sim.s.zadanie_kursu.clear();
  window_strip_step(sim);
  const int heading_ink = count_dark(strip(), 750, 8, 884, 27);
  const int heading_height = ink_height(strip(), 750, 8, 884, 27);
  // The same letters under it, 16 pt bold against 12 pt plain.
  sim.s.zadanie_kursu = "Tower request";
  window_strip_step(sim);
  const int request_ink = count_dark(strip(), 780, 28, 884, 52);
  const int request_height = ink_height(strip(), 780, 28, 884, 52);
  EXPECT_GT(request_height, heading_height + 2);
  EXPECT_GT(request_ink, heading_ink * 3 / 2);
}

// The diagnostics picture: 879 x 383 pixels, Times New Roman 14.25 pt bold.
// It stays hidden, as the window's layout leaves it.
struct Diagnostics : Charts {
  const Surface& print() { return picture(ctl::kDiagnostics); }

  // The box around everything printed, or nothing when the picture is blank.
  std::optional<std::array<int, 4>> ink_box() {
    std::optional<std::array<int, 4>> box;
    for (int y = 0; y < print().height_px(); ++y) {
      for (int x = 0; x < print().width_px(); ++x) {
        if (print().pixel(x, y) == kWhitePaper) continue;
        if (!box) box = std::array<int, 4>{x, y, x, y};
        (*box)[0] = std::min((*box)[0], x);
        (*box)[1] = std::min((*box)[1], y);
        (*box)[2] = std::max((*box)[2], x);
        (*box)[3] = std::max((*box)[3], y);
      }
    }
    return box;
  }
};

TEST_F(Diagnostics, EachRowPrintsWhereItsColumnAndRowPutIt) {
  const struct {
    bool right_table;
    int row;
    bool value;
    int x, y;  // top-left corner of the printed text
  } cases[] = {
      {false, 1, false, 5, 7},     {false, 1, true, 180, 7},    {true, 1, false, 280, 7},
      {true, 1, true, 460, 7},     {false, 12, false, 5, 194},  {true, 19, true, 460, 313},
      {false, 20, true, 180, 330}, {true, 20, false, 280, 330},
  };
  ASSERT_EQ(print().width_px(), 879);
  ASSERT_EQ(print().height_px(), 383);
  for (const auto& c : cases) {
    sim.s.diag_left = {};
    sim.s.diag_right = {};
    DiagRow& row = (c.right_table ? sim.s.diag_right : sim.s.diag_left)[c.row];
    if (c.value) {
      row.number = 1300000000;  // prints as 1300000000.00
      row.pattern = "0.00";
    } else {
      row.label = "Hdp 13000,00";
    }
    diagnostics_print_step(sim);
    const auto box = ink_box();
    ASSERT_TRUE(box) << c.x << "," << c.y;
    EXPECT_GE((*box)[0], c.x) << c.x << "," << c.y;
    EXPECT_LE((*box)[0], c.x + 3) << c.x << "," << c.y;
    EXPECT_GE((*box)[1], c.y) << c.x << "," << c.y;
    EXPECT_LE((*box)[1], c.y + 8) << c.x << "," << c.y;  // the cell's leading above capitals
    EXPECT_LE((*box)[3], c.y + 26) << c.x << "," << c.y;
    EXPECT_GT((*box)[2], (*box)[0] + 60) << c.x << "," << c.y;
  }
}

TEST_F(Diagnostics, RowZeroIsCutByTheTopEdge) {
  sim.s.diag_left = {};
  sim.s.diag_right = {};
  sim.s.diag_left[0] = {"Hdp", 1, "0.0"};
  diagnostics_print_step(sim);
  const auto box = ink_box();
  ASSERT_TRUE(box);
  EXPECT_EQ((*box)[1], 0);  // printed from y -10: its top is off the picture
  EXPECT_LE((*box)[3], 16);
}

TEST_F(Diagnostics, EmptyRowsPrintNothingAndEachPrintStartsClean) {
  sim.s.diag_left = {};
  sim.s.diag_right = {};
  diagnostics_print_step(sim);
  EXPECT_FALSE(ink_box());

  sim.s.diag_right[7] = {"ster_wysokości", -1.2345, "0.0000"};
  diagnostics_print_step(sim);
  EXPECT_TRUE(ink_box());
  sim.s.diag_right[7] = {};
  diagnostics_print_step(sim);
  EXPECT_FALSE(ink_box());
}

// The batch tool reads the hidden picture's pixels: blank before the first main tick, the
// tables' text after it.
TEST(DiagnosticsInTheBatchTool, PixelShowsTheTablesWhileThePictureIsHidden) {
  std::string probes;  // across the first rows of the left table's labels
  for (int y : {16, 33, 50})
    for (int x = 5; x < 175; ++x)
      probes += "pixel Picture5 " + std::to_string(x) + " " + std::to_string(y) + "\n";
  std::istringstream script(probes + "tick\n" + probes);
  std::ostringstream out, err;
  BatchOptions options;
  options.surfaces = make_raster_surface;
  ASSERT_EQ(run_script(script, out, err, options), 0) << err.str();

  std::istringstream lines(out.str());
  const int probe_count = 3 * 170;
  int read = 0, inked_before = 0, inked_after = 0;
  for (std::string line; std::getline(lines, line); ++read) {
    if (line.ends_with("=rgb(255,255,255)")) continue;
    ++(read < probe_count ? inked_before : inked_after);
  }
  EXPECT_EQ(read, 2 * probe_count);
  EXPECT_EQ(inked_before, 0);
  EXPECT_GT(inked_after, 20);
}

// Every main tick prints the tables anew from a clear picture, whether it is shown or not.
TEST_F(Diagnostics, EveryTickPrintsShownOrHidden) {
  Surface& surface = sim.p.surface(ctl::kDiagnostics);
  for (const bool shown : {false, true, false}) {
    sim.p.picture[ctl::kDiagnostics].design.visible = shown;
    surface.clear();
    surface.box(0, 0, 878, 382, kInk, true);  // what an earlier print would have to clear
    main_tick(sim);
    EXPECT_EQ(print().pixel(878, 382), kWhitePaper) << "shown " << shown;
    const auto box = ink_box();
    ASSERT_TRUE(box) << "shown " << shown;
    EXPECT_LT((*box)[3], 382) << "shown " << shown;  // ink from the tables alone
  }
}

TEST_F(Diagnostics, MainTickPrintsTheTables) {
  main_tick(sim);
  bool any_row = false;
  for (const DiagRow& r : sim.s.diag_left) any_row = any_row || !r.label.empty();
  ASSERT_TRUE(any_row);
  EXPECT_GT(count_dark(print(), 0, 0, 878, 382), 500);
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
