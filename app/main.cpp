#include <QApplication>
#include <QTimer>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>

#include "core/format.h"
#include "deck/sim.h"
#include "deck/startup.h"
#include "panel/linux_joystick.h"
#include "panel/view/loops_window.h"
#include "panel/view/panel_window.h"
#include "panel/view/raster_surface.h"
#include "panel/view/wall_clock.h"

namespace {

constexpr std::string_view kUsage =
    "usage: flightdeck [--quit-after MS]\n"
    "Opens the flight-deck panel. --quit-after MS closes it after MS milliseconds.\n";

constexpr std::string_view kNoDisplay =
    "flightdeck: no display to open the panel window on (neither DISPLAY nor WAYLAND_DISPLAY is\n"
    "set). Run it on a desktop, or without a screen under a virtual X server:\n"
    "    xvfb-run make run\n"
    "or with Qt's offscreen platform (the window is drawn but not shown):\n"
    "    QT_QPA_PLATFORM=offscreen make run\n";

bool has_display() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

struct Options {
  std::optional<int> quit_after_ms;
};

std::optional<Options> parse(const QStringList& args) {
  Options options;
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--quit-after") && i + 1 < args.size()) {
      const std::string text = args[++i].toStdString();
      int ms = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
      if (ec != std::errc{} || end != text.data() + text.size() || ms < 0) return std::nullopt;
      options.quit_after_ms = ms;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  if (!has_display()) {
    std::cerr << kNoDisplay;
    return 1;
  }
  QApplication app(argc, argv);
  // Shown numbers follow the user's locale; everything else reads numbers the same everywhere.
  std::setlocale(LC_ALL, "");
  fd::use_locale_decimal_separator();
  std::setlocale(LC_NUMERIC, "C");

  const auto options = parse(QApplication::arguments());
  if (!options) {
    std::cerr << kUsage;
    return 2;
  }

  fd::Sim sim{fd::make_raster_surface};
  sim.joystick = fd::linux_joystick_poll();
  fd::form_load(sim);

  fd::PanelWindow window(sim);
  fd::WallClock clock(sim);
  clock.after_events = [&window] { window.sync(); };
  window.after_input = [&clock] { clock.reschedule(); };
  fd::add_loops_key(window, sim);

  window.show();
  fd::form_activate(sim);
  window.sync();
  clock.start();

  if (options->quit_after_ms)
    QTimer::singleShot(*options->quit_after_ms, &app, &QApplication::quit);
  return app.exec();
}
