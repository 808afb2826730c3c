/*
 * Tests the raster surface that pictures draw on. It is built from a picture design whose outer
 * frame, in twips, sets the inner pixel size; the tests then check clearing, where fractional
 * points land, clipping of far, infinite and NaN input, thin and thick lines, boxes, user scale,
 * text, the revision counter, resizing and the factory. Small helpers build designs and count
 * pixels by exact colour or by darkness over inclusive rectangles, reading through Surface::pixel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "view/raster_surface.h"
#include "tests/gui/panel_fixture.h"

namespace fd {
namespace {

constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kInk{0, 0, 0};
// A third colour, unlike both paper and ink, so counts of it never include the background or the
// ink.
constexpr Rgb kPaint{0, 170, 0};

// A picture of `w` x `h` inner pixels (the frame adds one pixel each side).
PictureDesign design_of(int w, int h, Rgb background = kPaper, std::string face = "") {
  PictureDesign design;
  // The outer size adds two frame pixels, so the surface's inner area comes out as exactly `w` x
  // `h`.
  design.place = {0, 0, (w + 2) * kTwipsPerPixel, (h + 2) * kTwipsPerPixel};
  design.background = background;
  design.font_face = std::move(face);
  return design;
}

// Both corners are inclusive, so (5,10)-(25,10) spans 21 pixels; reads go through pixel(), so
// points off the image count as background.
int count(const Surface& s, Rgb colour, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += s.pixel(x, y) == colour ? 1 : 0;
  return n;
}

int count_all(const Surface& s, Rgb colour) {
  return count(s, colour, 0, 0, s.width_px() - 1, s.height_px() - 1);
}

// Pixels that are not the background: ink of any shade, antialiased text included.
int count_marked(const Surface& s, Rgb background, int x0, int y0, int x1, int y1) {
  // Anything not exactly the background counts as marked, so even faint antialiased edges break an
  // "empty" check.
  const int area = (x1 - x0 + 1) * (y1 - y0 + 1);
  return area - count(s, background, x0, y0, x1, y1);
}

// The sum is under 384, meaning an average channel below 128; pure ink and dark antialiasing
// count, pale fringes do not.
bool is_dark(Rgb c) { return c.r + c.g + c.b < 3 * 128; }

int count_dark(const Surface& s, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += is_dark(s.pixel(x, y)) ? 1 : 0;
  return n;
}

// In every case the outer twips divided by 15 give the outer pixels, less two for the frame:
// 7215/15 = 481, so 479; 255/15 = 17, so 15.
TEST(RasterSurface, SizeIsThePictureInnerArea) {
  struct Case {
    int outer_w_twips, outer_h_twips, inner_w, inner_h;
  } cases[] = {
      {7215, 4455, 479, 295},  // the map
      {1575, 1335, 103, 87},   // the attitude indicator
      {255, 1575, 15, 103},    // the fuel gauge
  };
  for (const Case& c : cases) {
    PictureDesign design;
    design.place = {0, 0, c.outer_w_twips, c.outer_h_twips};
    RasterSurface s(design);
    EXPECT_EQ(s.width_px(), c.inner_w);
    EXPECT_EQ(s.height_px(), c.inner_h);
    EXPECT_EQ(s.image().width(), c.inner_w);
    EXPECT_EQ(s.image().height(), c.inner_h);
  }
}

TEST(RasterSurface, StartsAndClearsToItsBackground) {
  const Rgb cyan{128, 255, 255};
  RasterSurface s(design_of(40, 30, cyan));
  EXPECT_EQ(count_all(s, cyan), 40 * 30);
  s.box(0, 0, 39, 29, kInk, true);
  EXPECT_EQ(count_all(s, cyan), 0);
  s.clear();
  EXPECT_EQ(count_all(s, cyan), 40 * 30);
}

TEST(RasterSurface, SetPixelLandsOnThePixelContainingThePoint) {
  struct Case {
    double x, y;
    int px, py;
  } cases[] = {
      {10, 20, 10, 20},     {10.4, 20.4, 10, 20}, {10.6, 19.6, 10, 19},
      {10.99, 0.01, 10, 0}, {0, 0, 0, 0},         {49.9, 39.9, 49, 39},
  };
  for (const Case& c : cases) {
    RasterSurface s(design_of(50, 40));
    s.set_pixel(c.x, c.y, kInk);
    EXPECT_EQ(s.pixel(c.px, c.py), kInk) << c.x << "," << c.y;
    EXPECT_EQ(count_all(s, kInk), 1) << c.x << "," << c.y;
  }
}

TEST(RasterSurface, PointsOffTheSurfaceLeaveNoMark) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // 50.6 and 40.6 truncate to 50 and 40, one past the last column and row, so they must be clipped
  // like the negative, huge, infinite and NaN ones.
  const double points[][2] = {{-3, 5},   {5, -3},  {50.6, 5}, {5, 40.6},  {1e300, 1e300},
                              {-1e9, 0}, {nan, 5}, {5, inf},  {-inf, nan}};
  RasterSurface s(design_of(50, 40));
  for (const auto& p : points) s.set_pixel(p[0], p[1], kInk);
  EXPECT_EQ(count_all(s, kInk), 0);
}

TEST(RasterSurface, ThinLinesCoverBothEnds) {
  RasterSurface s(design_of(60, 40));
  s.line(5, 10, 25, 10, kPaint, 1);
  s.line(30, 5, 30, 35, kPaint, 1);
  // Both ends are drawn: 5..25 is 21 pixels, 5..35 is 31, and the total shows nothing else was
  // touched.
  EXPECT_EQ(count(s, kPaint, 5, 10, 25, 10), 21);
  EXPECT_EQ(count(s, kPaint, 30, 5, 30, 35), 31);
  EXPECT_EQ(count_all(s, kPaint), 21 + 31);
}

TEST(RasterSurface, ThinSlopedLineFollowsItsGeometry) {
  // The far side of the beam triangle's kind: one pixel per column, on the ideal line.
  RasterSurface s(design_of(300, 300));
  s.line(55, 251, 210, 235, kPaint, 1);
  for (int x = 55; x <= 210; ++x) {
    // The line falls 16 pixels over 155 columns; at x = 210 the ideal is 251 - 16 = 235, and each
    // column must hold exactly one pixel within 1 of it.
    const double ideal = 251 - 16.0 * (x - 55) / 155;
    int hits = 0;
    for (int y = 0; y < 300; ++y) {
      if (s.pixel(x, y) == kPaint) {
        ++hits;
        EXPECT_LE(std::abs(y - ideal), 1.0) << "x " << x << " y " << y;
      }
    }
    EXPECT_EQ(hits, 1) << "x " << x;
  }
}

TEST(RasterSurface, ThickPenCoversItsWidthInPixels) {
  RasterSurface s(design_of(100, 100));
  s.line(20, 50, 80, 50, kInk, 20);
  // Across the middle: rows within half the pen of the line are inked, others are not.
  for (int y = 0; y < 100; ++y) {
    const bool inked = s.pixel(50, y) == kInk;
    // Half of a 20-pixel pen is 10; rows 9 to 11 from the centre are left unchecked so either
    // rounding at the edge passes.
    if (std::abs(y - 50) <= 8) {
      EXPECT_TRUE(inked) << y;
    }
    if (std::abs(y - 50) >= 12) {
      EXPECT_FALSE(inked) << y;
    }
  }
}

TEST(RasterSurface, ThickPenHasRoundEnds) {
  RasterSurface s(design_of(100, 100));
  s.line(50, 50, 50, 50, kInk, 20);
  // A dot of the pen's diameter: its centre and a point 8 pixels beyond are inked, the
  // bounding square's corners are not.
  EXPECT_EQ(s.pixel(50, 50), kInk);
  EXPECT_EQ(s.pixel(58, 50), kInk);
  EXPECT_EQ(s.pixel(50, 42), kInk);
  // With a 10-pixel radius, (58,50) is 8 from the centre and inked, while (41,41) is about 12.7
  // away and (63,50) is 13 away, so both stay clear.
  EXPECT_NE(s.pixel(41, 41), kInk);
  EXPECT_NE(s.pixel(59, 59), kInk);
  EXPECT_NE(s.pixel(63, 50), kInk);
  // A long line ends in half-discs: inked just past its end, not in a square cap's corner.
  s.clear();
  s.line(20, 50, 60, 50, kInk, 20);
  EXPECT_EQ(s.pixel(67, 50), kInk);
  EXPECT_EQ(s.pixel(13, 50), kInk);
  // (68,58) is about 11.3 from the end at (60,50): inside a square cap but outside the round one;
  // (67,50) is 7 past the end and inked.
  EXPECT_NE(s.pixel(68, 58), kInk);
  EXPECT_NE(s.pixel(12, 42), kInk);
}

TEST(RasterSurface, LinesWithFarEndsDrawTheirVisiblePart) {
  const double inf = std::numeric_limits<double>::infinity();
  RasterSurface s(design_of(50, 40));
  // Ends a trillion pixels off either side still clip to the 50 pixels of row 20.
  s.line(-1e12, 20, 1e12, 20, kInk, 1);
  EXPECT_EQ(count(s, kInk, 0, 20, 49, 20), 50);
  EXPECT_EQ(count_all(s, kInk), 50);
  s.clear();
  s.line(-1e15, -1e15, 1e15, 1e15 + 1, kInk, 150);
  EXPECT_GT(count_all(s, kInk), 0);
  s.clear();
  // An infinite or NaN endpoint draws nothing, and the third line lies wholly above and left of
  // the surface.
  s.line(0, 0, inf, 10, kInk, 3);
  s.line(0, std::nan(""), 10, 10, kInk, 3);
  s.line(-100, -100, -90, -50, kInk, 3);
  EXPECT_EQ(count_all(s, kInk), 0);
}

TEST(RasterSurface, OutlineBoxKeepsBothCornersAndAnEmptyInside) {
  // Corners given either way round draw the same box.
  const double corners[][4] = {{5, 250, 55, 252}, {55, 252, 5, 250}};
  for (const auto& c : corners) {
    RasterSurface s(design_of(100, 300));
    s.box(c[0], c[1], c[2], c[3], kInk, false);
    EXPECT_EQ(count(s, kInk, 5, 250, 55, 250), 51);
    EXPECT_EQ(count(s, kInk, 5, 252, 55, 252), 51);
    EXPECT_EQ(s.pixel(5, 251), kInk);
    EXPECT_EQ(s.pixel(55, 251), kInk);
    // Only row 251's two end pixels belong to the outline, so 51 + 51 + 2 = 104 pixels in all.
    EXPECT_EQ(count(s, kInk, 6, 251, 54, 251), 0);
    EXPECT_EQ(count_all(s, kInk), 51 + 51 + 2);
  }
}

TEST(RasterSurface, FilledBoxCoversItsCornersAndClipsToTheSurface) {
  RasterSurface s(design_of(15, 103, kInk));
  // The top edge 51.5 lies in row 51, and the bottom 103 and right 15 clip to the last row and
  // column, so rows 51..102 give 52 rows of 15.
  s.box(0, 51.5, 15, 103, kPaint, true);
  EXPECT_EQ(count(s, kPaint, 0, 0, 14, 50), 0);
  EXPECT_EQ(count(s, kPaint, 0, 51, 14, 102), 15 * 52);
  s.box(-1e300, -1e300, 1e300, 1e300, kPaper, true);
  EXPECT_EQ(count_all(s, kPaper), 15 * 103);
}

TEST(RasterSurface, UserScaleMapsUnitsButPenWidthStaysPixels) {
  // The attitude indicator's kind: 103 x 87 pixels drawn in 140 x 140 units.
  RasterSurface s(design_of(103, 87));
  // Units scale per axis: x pixels = x * 103 / 140 and y pixels = y * 87 / 140, so 140 units map
  // to 103 and 87, one past each edge.
  s.set_scale(140, 140);
  s.set_pixel(140, 140, kInk);
  EXPECT_EQ(s.pixel(103, 87), kPaper);  // just off the surface
  s.set_pixel(28, 70, kInk);            // 20.6, 43.5
  EXPECT_EQ(s.pixel(20, 43), kInk);
  s.line(0, 100, 140, 100, kPaint, 1);  // 62.1
  EXPECT_EQ(count(s, kPaint, 0, 62, 102, 62), 103);
  s.clear();
  // Only coordinates scale; the 20 is in pixels, so the band is checked with the same 8 and 12
  // limits as the unscaled test.
  s.line(-40, 70, 180, 70, kInk, 20);  // centre 43.5, 20 pixels wide whatever the units
  for (int y = 0; y < 87; ++y) {
    const bool inked = s.pixel(50, y) == kInk;
    if (std::abs(y - 43.5) <= 8) {
      EXPECT_TRUE(inked) << y;
    }
    if (std::abs(y - 43.5) >= 12) {
      EXPECT_FALSE(inked) << y;
    }
  }
}

TEST(RasterSurface, NonsenseScalesAreIgnored) {
  RasterSurface s(design_of(100, 50));
  // Zero, negative and NaN scales are each dropped, so (30,20) still lands on pixel (30,20).
  s.set_scale(0, 10);
  s.set_scale(-5, 10);
  s.set_scale(std::nan(""), 10);
  s.set_pixel(30, 20, kInk);
  EXPECT_EQ(s.pixel(30, 20), kInk);
}

TEST(RasterSurface, TextSitsBelowAndRightOfItsTopLeftCorner) {
  RasterSurface s(design_of(300, 100));
  s.text(100, 30, "Tower request", 12, false, kInk);
  EXPECT_GT(count_dark(s, 100, 30, 299, 99), 20);
  // Columns 98 and 99 are left unchecked, allowing a little bleed left of the starting column.
  EXPECT_EQ(count_marked(s, kPaper, 0, 0, 97, 99), 0);    // nothing left of it
  EXPECT_EQ(count_marked(s, kPaper, 0, 0, 299, 29), 0);   // nothing above it
  EXPECT_EQ(count_marked(s, kPaper, 0, 60, 299, 99), 0);  // 12 pt is 16 pixels tall
}

TEST(RasterSurface, TextGrowsWithSizeAndBold) {
  const auto ink = [](double size_pt, bool bold) {
    RasterSurface s(design_of(400, 100));
    s.text(5, 5, "outside", size_pt, bold, kInk);
    return count_dark(s, 0, 0, 399, 99);
  };
  // Larger or bold text must mark more dark pixels for the same word.
  EXPECT_GT(ink(25, false), ink(12, false));
  EXPECT_GT(ink(16, true), ink(16, false));
}

TEST(RasterSurface, TextPrintsPolishLettersAndNothingForEmptyText) {
  RasterSurface s(design_of(300, 60));
  // An empty string must leave every pixel exactly background, not even a faint mark.
  s.text(5, 5, "", 14.25, true, kInk);
  EXPECT_EQ(count_marked(s, kPaper, 0, 0, 299, 59), 0);
  // The string holds letters outside ASCII; the test asks only that it marks more than 30 dark
  // pixels.
  s.text(5, 5, "kąt_natarcia ś ż", 14.25, true, kInk);
  EXPECT_GT(count_dark(s, 0, 0, 299, 59), 30);
}

TEST(RasterSurface, TextUsesThePictureFace) {
  const auto render = [](const std::string& face) {
    RasterSurface s(design_of(300, 60, kPaper, face));
    s.text(5, 5, "Wiązka aktywna", 14.25, true, kInk);
    return s.image();
  };
  // Different faces must give different images, and the same face must give the same image twice.
  EXPECT_NE(render("Times New Roman"), render("Arial"));
  EXPECT_EQ(render("Arial"), render("Arial"));
}

TEST(RasterSurface, RevisionCountsEveryDrawing) {
  RasterSurface s(design_of(20, 20));
  unsigned long long last = s.revision();
  const auto changed = [&] {
    // Each call reports whether the revision rose since the last call and records the new value,
    // so the final call, with no drawing between, must report false.
    const bool moved = s.revision() > last;
    last = s.revision();
    return moved;
  };
  s.clear();
  EXPECT_TRUE(changed());
  s.set_pixel(1, 1, kInk);
  EXPECT_TRUE(changed());
  s.line(0, 0, 5, 5, kInk, 1);
  EXPECT_TRUE(changed());
  s.box(0, 0, 5, 5, kInk, false);
  EXPECT_TRUE(changed());
  s.text(0, 0, "A", 10, false, kInk);
  EXPECT_TRUE(changed());
  s.resize(30, 30);
  EXPECT_TRUE(changed());
  EXPECT_FALSE(changed());
}

TEST(RasterSurface, ResizeKeepsTheDrawingAndTheScaleUnits) {
  RasterSurface s(design_of(40, 30));
  s.set_pixel(10, 10, kInk);
  // Resizing keeps each pixel at its old place and fills the new columns with background.
  s.resize(80, 20);
  EXPECT_EQ(s.width_px(), 80);
  EXPECT_EQ(s.height_px(), 20);
  EXPECT_EQ(s.pixel(10, 10), kInk);
  EXPECT_EQ(count_all(s, kInk), 1);
  EXPECT_EQ(count(s, kPaper, 40, 0, 79, 19), 40 * 20);  // the new area is background

  s.set_scale(100, 100);
  // The scale stays in units: after resizing to 200 x 100, 100 units span 200 columns, so x 50
  // maps to 100, while y 50 still maps to 50.
  s.resize(200, 100);
  s.set_pixel(50, 50, kPaint);
  EXPECT_EQ(s.pixel(100, 50), kPaint);
}

TEST(RasterSurface, DegenerateSizesDrawNothingAndNeverFail) {
  RasterSurface s(design_of(10, 10));
  // A negative size is held at zero, and every drawing call afterwards must do nothing rather than
  // fail.
  s.resize(0, -5);
  EXPECT_EQ(s.width_px(), 0);
  EXPECT_EQ(s.height_px(), 0);
  s.clear();
  s.set_pixel(0, 0, kInk);
  s.line(0, 0, 5, 5, kInk, 150);
  s.box(0, 0, 5, 5, kInk, true);
  s.text(0, 0, "x", 12, true, kInk);
  EXPECT_EQ(s.pixel(0, 0), kPaper);  // no image: the background answers
  s.resize(10, 10);
  EXPECT_EQ(count_all(s, kPaper), 100);
}

TEST(RasterSurface, PixelsOffTheImageAnswerWithTheBackground) {
  const Rgb grey{192, 192, 192};
  RasterSurface s(design_of(10, 10, grey));
  s.box(0, 0, 9, 9, kInk, true);
  // Reads outside the image on any side return the background, not the colour drawn at the edge.
  EXPECT_EQ(s.pixel(-1, 0), grey);
  EXPECT_EQ(s.pixel(10, 0), grey);
  EXPECT_EQ(s.pixel(0, 1000000), grey);
  EXPECT_EQ(s.pixel(9, 9), kInk);
}

TEST(RasterSurface, FactoryMakesRasterSurfacesOfThePictureSize) {
  std::unique_ptr<Surface> s = make_raster_surface(design_of(33, 22));
  ASSERT_NE(dynamic_cast<RasterSurface*>(s.get()), nullptr);
  EXPECT_EQ(s->width_px(), 33);
  EXPECT_EQ(s->height_px(), 22);
  // The plain function converts to SurfaceFactory, and the result is sized from the design like a
  // direct call.
  SurfaceFactory factory = make_raster_surface;
  EXPECT_EQ(factory(design_of(5, 6))->height_px(), 6);
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
