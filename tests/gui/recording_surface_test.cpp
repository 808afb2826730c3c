#include "view/recording_surface.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/format.h"
#include "flights/flight_record.h"
#include "flights/restart.h"
#include "panel/charts.h"
#include "panel/printed_rows.h"
#include "tests/gui/panel_fixture.h"

namespace fd {
namespace {

constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kPaint{0, 170, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr auto kBound = RecordingSurface::kMaxOperations;

PictureDesign design_of_size(int w, int h, std::string face = "") {
  PictureDesign design;
  design.place = {0, 0, (w + 2) * kTwipsPerPixel, (h + 2) * kTwipsPerPixel};
  design.background = kPaper;
  design.font_face = std::move(face);
  return design;
}

using Drawing = std::function<void(Surface&)>;

// Every kind of call, with the awkward arguments the rasteriser has to survive.
void mixed_operations(Surface& s, int seed) {
  const double o = seed % 7;
  s.set_pixel(3 + o, 4, kInk);
  s.set_pixel(10.6 + o, 19.4, kRed);
  s.line(5, 10 + o, 45, 12, kPaint, 1);
  s.line(60 - o, 5, 20, 70, kInk, 3);
  s.line(30, 30, 30, 30, kRed, 20);  // no length: the pen's dot
  s.line(-1e12, 40, 1e12, 41 + o, kPaint, 2);
  s.box(5 + o, 5, 25, 18, kRed, false);
  s.box(70, 60, 50 + o, 45, kPaint, true);
  s.box(-1e9, -1e9, 1e9, 3, kInk, false);
  s.text(8, 50 - o, "Wiązka aktywna", 8.25, false, kInk);
  s.text(40, 20, "270 [deg]", 14.25, true, kRed);
  s.set_pixel(-3, 5, kInk);
  s.set_pixel(80.5, 5, kInk);
  s.set_pixel(kNan, 5, kInk);
  s.line(kInf, 0, 5, 5, kInk, 1);
  s.box(0, kNan, 5, 5, kInk, true);
  s.text(kNan, 5, "x", 10, false, kInk);
  s.text(5, 5, "x", kInf, false, kInk);
  s.text(2e6, 5, "far", 10, false, kInk);
  s.text(5, 5, "", 10, false, kInk);
}

// Draws the same calls on an immediate and a recording surface of the same design and expects
// the same image and the same revision count.
void expect_same_pixels(const PictureDesign& design, const Drawing& draw, const char* what) {
  RasterSurface immediate(design);
  RecordingSurface recording(design);
  draw(immediate);
  draw(recording);
  EXPECT_EQ(recording.revision(), immediate.revision()) << what;
  EXPECT_EQ(recording.width_px(), immediate.width_px()) << what;
  EXPECT_EQ(recording.height_px(), immediate.height_px()) << what;
  EXPECT_TRUE(recording.image() == immediate.image()) << what;
  EXPECT_EQ(recording.pixel(0, 0), immediate.pixel(0, 0)) << what;
}

TEST(RecordingSurface, DrawsTheSamePixelsAsImmediateDrawing) {
  struct Case {
    const char* what;
    Drawing draw;
  } cases[] = {
      {"every kind of call", [](Surface& s) { mixed_operations(s, 0); }},
      {"drawing, a clear, more drawing",
       [](Surface& s) {
         mixed_operations(s, 1);
         s.clear();
         mixed_operations(s, 2);
       }},
      {"a clear last",
       [](Surface& s) {
         mixed_operations(s, 3);
         s.clear();
       }},
      {"a user scale, thick pens in pixels",
       [](Surface& s) {
         s.set_scale(140, 140);
         s.line(10, 70, 130, 60, kInk, 20);
         s.line(65, 70, 75, 70, kRed, 1);
         mixed_operations(s, 4);
       }},
      {"a scale set between calls",
       [](Surface& s) {
         mixed_operations(s, 5);
         s.set_scale(40, 200);
         mixed_operations(s, 6);
       }},
      {"resized while drawing",
       [](Surface& s) {
         mixed_operations(s, 0);
         s.resize(s.width_px(), s.height_px());  // the same size: nothing to do
         s.resize(50, 120);
         mixed_operations(s, 1);
         s.resize(0, 0);
         mixed_operations(s, 2);
         s.resize(90, 90);
         s.set_pixel(88, 88, kRed);
       }},
      {"read between calls",
       [](Surface& s) {
         mixed_operations(s, 2);
         (void)s.pixel(10, 10);
         s.box(0, 0, 30, 30, kPaint, true);
         (void)s.pixel(-1, -1);
         mixed_operations(s, 3);
       }},
      {"past the bound, with clears",
       [](Surface& s) {
         for (std::size_t i = 0; i < 3 * kBound + 7; ++i) {
           const double v = static_cast<double>(i % 97);
           s.set_pixel(v * 0.81, (v * 37) / 97 + 0.5, Rgb{static_cast<std::uint8_t>(i), 0, 0});
           if (i % 5 == 0) s.line(v, 0, 80 - v, 80, kPaint, 1 + static_cast<int>(i % 3));
           if (i % 11 == 0) s.text(v / 2, v / 3, std::to_string(i), 6 + v / 10, i % 2, kInk);
           if (i == kBound + 3) s.clear();
         }
       }},
      {"signs printed over themselves, read part-way through the run",
       [](Surface& s) {
         for (std::size_t i = 0; i < 3 * kBound + 1; ++i) {
           s.text(5, -2, "+", 8.25, true, kInk);
           s.text(8, 11, "-", 8.25, true, kInk);
         }
         (void)s.pixel(1, 1);
         s.text(8, 11, "-", 8.25, true, kInk);
         s.line(0, 0, 30, 30, kRed, 1);
         for (std::size_t i = 0; i < 2 * kBound; ++i) s.box(2, 2, 9, 9, kPaint, i % 2 == 0);
         s.set_pixel(20, 3, kInk);
       }},
      {"a steady run broken off, then cleared",
       [](Surface& s) {
         for (std::size_t i = 0; i < 2 * kBound; ++i) {
           s.line(1, 1, 40, 20, kRed, 3);
           s.text(4, 4, "Wiązka", 8.25, false, kPaint);
           s.set_pixel(30, 2, kInk);
         }
         s.line(1, 1, 40, 20, kRed, 3);
         s.set_scale(160, 160);
         s.line(1, 1, 40, 20, kRed, 3);
         s.text(4, 4, "Wiązka", 8.25, false, kPaint);
         s.clear();
         for (std::size_t i = 0; i < 2 * kBound; ++i) s.set_pixel(3, 3, kInk);
         s.set_pixel(4, 3, kInk);
       }},
      {"texts past the bound of letters",
       [](Surface& s) {
         const std::string line(200, 'W');
         for (int i = 0; i < 300; ++i) s.text(0, i % 80, line, 7, false, kInk);
         s.text(0, 40, std::string(RecordingSurface::kMaxTextBytes + 5, 'i'), 7, true, kRed);
         s.text(0, 60, "ąćęłńóśźż", 9, true, kPaint);
       }},
  };
  for (const Case& c : cases) {
    expect_same_pixels(design_of_size(80, 80), c.draw, c.what);
    expect_same_pixels(design_of_size(80, 80, "Times New Roman"), c.draw, c.what);
  }
}

// A long flight, the map cleared now and then, the flight opened again from a copy of itself
// and restarted with another preset.
void fly_long_flight(Sim& sim) {
  form_load(sim);
  form_activate(sim);
  sim.p.timers.advance(3 * kBound * 500 + 250);
  chart_clearing(sim);
  sim.p.timers.advance(20000);
  apply_flight(sim, capture_flight(sim));
  sim.p.timers.advance(750);
  restart_flight(sim, 2);
  sim.p.timers.advance(30250);
}

const ImageSurface& image_surface(const Sim& sim, std::size_t n) {
  return dynamic_cast<const ImageSurface&>(*sim.p.picture[n].surface);
}

// What the batch tool draws: every picture of a long flight.
TEST(RecordingSurface, AFlightDrawsTheSamePicturesAsImmediateDrawing) {
  Sim immediate{make_raster_surface};
  Sim recording{make_recording_surface};
  fly_long_flight(immediate);
  fly_long_flight(recording);
  ASSERT_EQ(immediate.s.wysokosc, recording.s.wysokosc);
  for (std::size_t n = 1; n < immediate.p.picture.size(); ++n) {
    const ImageSurface& a = image_surface(immediate, n);
    const ImageSurface& b = image_surface(recording, n);
    EXPECT_EQ(b.revision(), a.revision()) << "picture " << n;
    EXPECT_TRUE(b.image() == a.image()) << "picture " << n;
  }
}

// A saved flight keeps the pictures as drawn, pixels and scale, and opening it replaces what was
// waiting to be drawn.
TEST(RecordingSurface, APictureSavedAndRestoredIsTheImageItWas) {
  Sim immediate{make_raster_surface};
  Sim recording{make_recording_surface};
  fly_long_flight(immediate);
  fly_long_flight(recording);
  for (std::size_t n = 1; n < immediate.p.picture.size(); ++n) {
    const SurfaceImage expected = immediate.p.picture[n].surface->save_image();
    const SurfaceImage saved = recording.p.picture[n].surface->save_image();
    EXPECT_EQ(saved.pixels, expected.pixels) << "picture " << n;
    EXPECT_EQ(saved.scale_width, expected.scale_width) << "picture " << n;
    EXPECT_EQ(saved.scale_height, expected.scale_height) << "picture " << n;

    RecordingSurface opened(recording.p.picture[n].design);
    opened.box(0, 0, 5000, 5000, kRed, true);
    opened.restore_image(saved);
    EXPECT_TRUE(opened.image() == image_surface(immediate, n).image()) << "picture " << n;
    EXPECT_EQ(opened.save_image().scale_width, expected.scale_width) << "picture " << n;
  }
}

// A whole drawing for the tests: a diagnostics table (its context), printed with its letters as
// the decimal separator, the first number as the rows' pitch.
void print_table(Surface& surface, const WholeDrawing& drawing) {
  draw_rows(surface, *static_cast<const DiagTable*>(drawing.context),
            {2, 70, -3, drawing.numbers[0], 8.25, true, kInk}, drawing.letters);
}

WholeDrawing table_drawing(const DiagTable& table, double pitch, std::string_view separator) {
  return {print_table, {pitch, 0, 0, 0}, separator, &table, 2 * static_cast<int>(table.size())};
}

// A table kept for later shows as its texts would have, whatever the separator then in force:
// a value only where there is a pattern, signs and non-finite numbers as the formatter makes them.
TEST(RecordingSurface, AKeptTableDrawsAsItsTextsWithItsOwnSeparator) {
  const DiagTable rows = {DiagRow{"Ciag", -0.04, "0.0"}, DiagRow{"Opor", 1234.5678, "###0.00"},
                          DiagRow{"", std::numeric_limits<double>::quiet_NaN(), "0.000"},
                          DiagRow{"Bez wartosci", 3, ""}, DiagRow{"Wysokosc", -7.25, "000.0"}};
  for (const char* separator : {",", "."}) {
    RasterSurface immediate(design_of_size(140, 60));
    RecordingSurface kept(design_of_size(140, 60));
    immediate.draw_whole(table_drawing(rows, 11, separator));
    kept.draw_whole(table_drawing(rows, 11, separator));
    EXPECT_EQ(kept.pending_operations(), 1u);
    EXPECT_EQ(kept.revision(), immediate.revision());
    set_decimal_separator(std::string(separator) == "," ? "." : ",");
    EXPECT_TRUE(kept.image() == immediate.image()) << separator;
    set_decimal_separator(".");
  }
}

// Drawn again and again, a whole drawing replaces the last one; among other calls and past the
// bound it keeps the order of drawing. Numbers, letters and context all count.
TEST(RecordingSurface, WholeDrawingsReplaceTheLastAndKeepTheOrder) {
  DiagTable rows{};
  for (std::size_t r = 0; r < rows.size(); ++r)
    rows[r] = {"#", static_cast<double>(r) * 0.5, "0.0"};
  DiagTable few{};
  for (std::size_t r = 0; r < 7; ++r) few[r] = rows[r];
  RasterSurface immediate(design_of_size(60, 160));
  RecordingSurface kept(design_of_size(60, 160));
  for (std::size_t round = 0; round < kBound; ++round) {
    for (Surface* s : {static_cast<Surface*>(&immediate), static_cast<Surface*>(&kept)}) {
      const double pitch = 0.25 + static_cast<double>(round % 3) * 0.25;
      s->draw_whole(table_drawing(round % 5 == 0 ? few : rows, pitch, round % 7 == 0 ? "," : "."));
      if (round % 4 == 0) s->line(0, static_cast<double>(round % 160), 59, 20, kInk, 2);
    }
    if (round % 100 == 0) {
      EXPECT_EQ(kept.revision(), immediate.revision()) << round;
      EXPECT_TRUE(kept.image() == immediate.image()) << round;
    }
  }
  EXPECT_LE(kept.pending_operations(), 2u);
  EXPECT_EQ(kept.revision(), immediate.revision());
  EXPECT_TRUE(kept.image() == immediate.image());
}

TEST(RecordingSurface, DrawsNothingUntilRead) {
  RecordingSurface s(design_of_size(40, 40));
  s.box(0, 0, 39, 39, kInk, true);
  s.set_pixel(5, 5, kRed);
  EXPECT_EQ(s.pending_operations(), 2u);
  EXPECT_EQ(s.pixel(5, 5), kRed);
  EXPECT_EQ(s.pending_operations(), 0u);
  EXPECT_EQ(s.pixel(6, 5), kInk);
  s.clear();
  s.line(0, 0, 39, 0, kPaint, 1);
  EXPECT_EQ(s.pending_operations(), 1u);
  EXPECT_EQ(s.image().pixel(6, 5), qRgb(255, 255, 255));
  EXPECT_EQ(s.pixel(20, 0), kPaint);
}

// Signs printed over themselves every tick, as the limiter's are while the altitude holds:
// once the run is seen to change nothing, the repeats are neither kept nor drawn.
TEST(RecordingSurface, ARunThatChangesNothingIsNotKept) {
  RecordingSurface s(design_of_size(20, 20));
  for (std::size_t i = 0; i < 10 * kBound; ++i) {
    s.text(5, -2, "+", 8.25, true, kInk);
    s.text(8, 11, "-", 8.25, true, kInk);
  }
  EXPECT_EQ(s.pending_operations(), 0u);
  EXPECT_EQ(s.revision(), 20 * kBound);
  s.text(0, 0, "x", 8.25, true, kInk);
  EXPECT_EQ(s.pending_operations(), 1u);
}

// A track of points never cleared, as the map draws for a day: the list is drawn in at its
// bound, so what the surface holds stops growing.
TEST(RecordingSurface, MemoryStaysBoundedOverManyOperations) {
  RecordingSurface s(design_of_size(100, 100));
  const auto draw = [&s](std::size_t count) {
    std::size_t most = 0;
    for (std::size_t i = 0; i < count; ++i) {
      s.set_pixel(static_cast<double>(i % 100), static_cast<double>(i / 100 % 100), kInk);
      if (i % 3 == 0) s.text(1, 1, "220 km/h", 8, false, kRed);
      most = std::max(most, s.pending_operations());
    }
    return most;
  };
  EXPECT_LE(draw(2 * kBound), kBound);
  const std::size_t held = s.held_bytes();
  EXPECT_GT(held, 0u);
  EXPECT_LE(draw(100 * kBound), kBound);
  EXPECT_EQ(s.held_bytes(), held);
  EXPECT_EQ(s.pixel(99, 99), kInk);
}

TEST(RecordingSurface, FactoryMakesRecordingSurfacesOfThePictureSize) {
  SurfaceFactory factory = make_recording_surface;
  std::unique_ptr<Surface> s = factory(design_of_size(33, 22));
  ASSERT_NE(dynamic_cast<RecordingSurface*>(s.get()), nullptr);
  EXPECT_EQ(s->width_px(), 33);
  EXPECT_EQ(s->height_px(), 22);
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
