#include "view/vector_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "script/script_commands.h"
#include "deck/startup.h"
#include "view/raster_surface.h"
#include "view/recording_surface.h"
#include "tests/gui/panel_fixture.h"

namespace fd {
namespace {

constexpr const char* kCannotRead =
    "this processor does not report which register states are in use "
    "(CPUID leaf 0Dh, sub-leaf 1, EAX bit 2)";

// Dirties the upper halves as any AVX code may, so that each case starts from the state it
// must leave clean whatever it found. Built without an AVX target on purpose: the compiler
// would end such a function with a vzeroupper of its own.
void dirty_upper_halves() {
  if (__builtin_cpu_supports("avx")) __asm__ volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
}

PictureDesign picture(int w, int h) {
  PictureDesign design;
  design.place = {0, 0, (w + 2) * kTwipsPerPixel, (h + 2) * kTwipsPerPixel};
  design.background = {255, 255, 255};
  return design;
}

TEST(VectorState, TheCheckSeesDirtyUpperHalvesAndTheirRelease) {
  if (!vector_state_in_use_readable()) GTEST_SKIP() << kCannotRead;
  dirty_upper_halves();
  EXPECT_TRUE(upper_vector_state_in_use());
  release_upper_vector_state();
  EXPECT_FALSE(upper_vector_state_in_use());
}

// Each way into the raster engine that a picture takes, on an image large enough for the
// engine's wide fills.
TEST(VectorState, RasterWorkLeavesTheUpperHalvesClean) {
  if (!vector_state_in_use_readable()) GTEST_SKIP() << kCannotRead;
  RasterSurface s(picture(479, 295));
  const SurfaceImage saved = s.save_image();
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"clear", [&] { s.clear(); }},
      {"filled box",
       [&] {
         s.box(0, 0, 400, 200, {0, 170, 0}, true);
       }},
      {"open box",
       [&] {
         s.box(3, 3, 300, 100, {0, 0, 0}, false);
       }},
      {"thick line",
       [&] {
         s.line(0, 0, 470, 290, {0, 0, 0}, 20);
       }},
      {"text",
       [&] {
         s.text(5, 5, "Wiązka aktywna 270 [deg]", 14.25, true, {0, 0, 0});
       }},
      {"resize", [&] { s.resize(600, 400); }},
      {"restore", [&] { s.restore_image(saved); }},
  };
  for (const auto& [name, call] : cases) {
    dirty_upper_halves();
    call();
    EXPECT_FALSE(upper_vector_state_in_use()) << name;
  }
}

// A simulated hour as the batch tool flies it, pictures drawn as they are in real use (the
// recording surfaces flush into their images, and a script reads a pixel now and then): no
// line may leave the model's registers dirty for the lines after it.
TEST(VectorState, AnHourOfBatchLinesLeavesTheUpperHalvesClean) {
  if (!vector_state_in_use_readable()) GTEST_SKIP() << kCannotRead;
  BatchOptions options;
  options.surfaces = make_recording_surface;
  Sim sim(options.surfaces);
  std::ostringstream out;
  ScriptCommands commands(sim, out, options);
  form_load(sim);
  form_activate(sim);
  release_upper_vector_state();
  int dirty_lines = 0;
  long long number = 0;
  for (int second = 0; second < 3600; ++second) {
    commands.run_line("run 1000", ++number);
    if (upper_vector_state_in_use()) ++dirty_lines;
    if (second % 60 == 59) {
      commands.run_line("pixel Picture1 100 100", ++number);
      if (upper_vector_state_in_use()) ++dirty_lines;
    }
  }
  EXPECT_EQ(dirty_lines, 0) << "of " << number << " lines";
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
