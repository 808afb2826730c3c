#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <ostream>
#include <sstream>

#include "bench/common.h"
#include "deck/main_tick.h"
#include "deck/steps.h"
#include "flights/flight_history.h"
#include "panel/charts.h"
#include "panel/diagnostics_print.h"
#include "panel/refresh.h"
#include "panel/window_strip.h"
#include "script/script_runner.h"
#include "view/raster_surface.h"
#include "view/recording_surface.h"

namespace fd::bench {
namespace {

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

void BM_BatchOneHourRaster(benchmark::State& state) { fly_batch_hour(state, make_raster_surface); }
BENCHMARK(BM_BatchOneHourRaster)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the batch tool of the window build does: pictures recorded, drawn only when read.
void BM_BatchOneHourRecording(benchmark::State& state) {
  fly_batch_hour(state, make_recording_surface);
}
BENCHMARK(BM_BatchOneHourRecording)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MainTickRecording(benchmark::State& state) {
  fly(state, kTicksPerHour, make_recording_surface, [](Sim& sim) { main_tick(sim); });
}
BENCHMARK(BM_MainTickRecording);

// The window build's batch tool and the window draw on recording surfaces: twelve simulated
// hours without and with marks, and a keyframe, whose pictures must be drawn to be kept.
void BM_TwelveHoursRecordingMarksOff(benchmark::State& state) {
  fly_long<FlightHistory>(state, make_recording_surface, false);
}
BENCHMARK(BM_TwelveHoursRecordingMarksOff)->Unit(benchmark::kMillisecond);
void BM_TwelveHoursRecordingMarksOn(benchmark::State& state) {
  fly_long<FlightHistory>(state, make_recording_surface, true);
}
BENCHMARK(BM_TwelveHoursRecordingMarksOn)->Unit(benchmark::kMillisecond);

void BM_KeyframeRecording(benchmark::State& state) {
  auto sim = started_sim(make_recording_surface);
  std::size_t bytes = 0;
  for (auto _ : state) {
    sim->p.timers.advance(500);  // something new drawn, as between two keyframes
    FlightHistory history(*sim, make_recording_surface);
    bytes = history.bytes();
  }
  // What a history holds with one keyframe: its pictures, run-length encoded.
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_KeyframeRecording)->Unit(benchmark::kMicrosecond);

void BM_KeyframeRaster(benchmark::State& state) {
  auto sim = started_sim(make_raster_surface);
  for (auto _ : state) {
    FlightHistory history(*sim, make_raster_surface);
    benchmark::DoNotOptimize(history.bytes());
  }
}
BENCHMARK(BM_KeyframeRaster)->Unit(benchmark::kMicrosecond);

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
