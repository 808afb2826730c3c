// The window at "as fast as possible" beside the batch tool's own pace, in one run: how many
// simulated seconds each flies per wall-clock second, and how often the window repaints.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <string>

#include "bench/common.h"
#include "deck/sim.h"
#include "deck/startup.h"
#include "view/panel_window.h"
#include "view/recording_surface.h"
#include "view/station_window.h"
#include "view/wall_clock.h"

namespace fd::bench {
namespace {

constexpr int kWindowWallMs = 3000;

// Counts the panel's repaints: the paint events of the view that shows it.
class FrameCounter : public QObject {
 public:
  int frames = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++frames;
    return QObject::eventFilter(watched, event);
  }
};

// The whole window as the program makes it, the clock at "as fast as possible", for three
// seconds of the wall clock.
void BM_WindowFastest(benchmark::State& state) {
  for (auto _ : state) {
    Sim sim{make_recording_surface};
    form_load(sim);
    form_activate(sim);
    StationWindow station(sim);
    PanelWindow& window = station.panel();
    WallClock clock(sim);
    const Subscription syncing = clock.after_events.subscribe([&window] { window.sync(); });
    FrameCounter frames;
    station.view().viewport()->installEventFilter(&frames);
    station.show();
    window.sync();
    clock.set_speed(WallClock::kFastest);
    const std::int64_t start_ms = sim.p.timers.now();
    QElapsedTimer wall;
    wall.start();
    clock.start();
    QTimer::singleShot(kWindowWallMs, qApp, &QCoreApplication::quit);
    QApplication::exec();
    const double wall_s = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
    state.SetIterationTime(wall_s);
    state.counters["sim_s_per_wall_s"] =
        static_cast<double>(sim.p.timers.now() - start_ms) / 1000.0 / wall_s;
    state.counters["repaints_per_s"] = frames.frames / wall_s;
  }
}
BENCHMARK(BM_WindowFastest)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The batch tool's hour with pictures that draw nothing, as the headless build flies it.
void BM_BatchOneHourNull(benchmark::State& state) { fly_batch_hour(state); }
BENCHMARK(BM_BatchOneHourNull)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace fd::bench

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  fd::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double window = reporter.counter("BM_WindowFastest", "sim_s_per_wall_s");
  const double batch = reporter.counter("BM_BatchOneHourNull", "sim_s_per_wall_s");
  if (window > 0 && batch > 0) {
    std::printf(
        "window at \"as fast as possible\": %.0f simulated s per wall s, %.0f repaints per s; "
        "the batch tool %.0f: the window flies at %.0f %% of its pace\n",
        window, reporter.counter("BM_WindowFastest", "repaints_per_s"), batch,
        100 * window / batch);
  }
  benchmark::Shutdown();
  return 0;
}
