#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <ostream>
#include <sstream>

#include "script/script_runner.h"
#include "bench/common.h"
#include "deck/steps.h"
#include "panel/charts.h"
#include "panel/diagnostics_print.h"
#include "panel/refresh.h"
#include "view/raster_surface.h"
#include "view/recording_surface.h"
#include "panel/window_strip.h"

namespace fd::bench {
namespace {

constexpr double kHourSimulatedS = 3600;

// Every per-tick benchmark flies one hour on real images, then starts again.
template <typename Step>
void run_ticks(benchmark::State& state, Step step) {
  fly(state, kTicksPerHour, make_raster_surface, step);
}

// The whole tick, every display window refreshed and every chart drawn into real images.
void BM_MainTickRaster(benchmark::State& state) {
  run_ticks(state, [](Sim& sim) { main_tick(sim); });
}
BENCHMARK(BM_MainTickRaster);

// The flight advances between refreshes so each refresh shows new values.
void BM_PanelRefreshRaster(benchmark::State& state) {
  run_ticks(state, [](Sim& sim) { panel_refresh_step(sim); });
}
BENCHMARK(BM_PanelRefreshRaster);

void BM_ChartDrawingRaster(benchmark::State& state) {
  run_ticks(state, [](Sim& sim) { chart_drawing(sim); });
}
BENCHMARK(BM_ChartDrawingRaster);

void BM_WindowStripRaster(benchmark::State& state) {
  run_ticks(state, [](Sim& sim) { window_strip_step(sim); });
}
BENCHMARK(BM_WindowStripRaster);

// Hidden at design, so this is what the tick pays until the picture is shown.
void BM_DiagnosticsPrintRaster(benchmark::State& state) {
  run_ticks(state, [](Sim& sim) { diagnostics_print_step(sim); });
}
BENCHMARK(BM_DiagnosticsPrintRaster);

void BM_ChartClearingRaster(benchmark::State& state) {
  run_ticks(state, [](Sim& sim) { chart_clearing(sim); });
}
BENCHMARK(BM_ChartClearingRaster);

void BM_BatchOneHourRaster(benchmark::State& state) {
  std::ostream discard(nullptr);
  BatchOptions options;
  options.surfaces = make_raster_surface;
  for (auto _ : state) {
    std::istringstream script("run 3600000\n");
    benchmark::DoNotOptimize(run_script(script, discard, discard, options));
  }
  state.counters["sim_s_per_wall_s"] =
      benchmark::Counter(kHourSimulatedS, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BatchOneHourRaster)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the batch tool of the window build does: pictures recorded, drawn only when read.
void BM_BatchOneHourRecording(benchmark::State& state) {
  std::ostream discard(nullptr);
  BatchOptions options;
  options.surfaces = make_recording_surface;
  for (auto _ : state) {
    std::istringstream script("run 3600000\n");
    benchmark::DoNotOptimize(run_script(script, discard, discard, options));
  }
  state.counters["sim_s_per_wall_s"] =
      benchmark::Counter(kHourSimulatedS, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BatchOneHourRecording)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MainTickRecording(benchmark::State& state) {
  fly(state, kTicksPerHour, make_recording_surface, [](Sim& sim) { main_tick(sim); });
}
BENCHMARK(BM_MainTickRecording);

}  // namespace
}  // namespace fd::bench

int main(int argc, char** argv) {
  // Text on the surfaces needs a GUI application; no display is needed to rasterise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
