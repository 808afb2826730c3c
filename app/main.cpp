#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/classroom_serving.h"
#include "app/command_line.h"
#include "app/icon.h"
#include "app/instructor_controls.h"
#include "app/runtime_dir.h"
#include "app/script_player.h"
#include "classroom/room_hub.h"
#include "core/command_options.h"
#include "core/format.h"
#include "core/text_codec.h"
#include "deck/sim.h"
#include "deck/startup.h"
#include "flights/flight_history.h"
#include "panel/linux_joystick.h"
#include "panel/model/observers.h"
#include "view/debrief_picture.h"
#include "view/loop_charts.h"
#include "view/panel_window.h"
#include "view/recording_surface.h"
#include "view/snapshot.h"
#include "view/station_window.h"
#include "view/wall_clock.h"

namespace {

constexpr std::string_view kNoDisplay =
    "flightdeck: no display to open the panel window on (neither DISPLAY nor WAYLAND_DISPLAY is\n"
    "set). Run it on a desktop, or without a screen under a virtual X server:\n"
    "    xvfb-run flightdeck\n"
    "or with Qt's offscreen platform (the window is drawn but not shown):\n"
    "    QT_QPA_PLATFORM=offscreen flightdeck\n";

const char* env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

bool has_display() { return env("QT_QPA_PLATFORM") || env("DISPLAY") || env("WAYLAND_DISPLAY"); }

// The display the toolkit is about to open, as the user named it.
std::string display_name() {
  if (const char* platform = env("QT_QPA_PLATFORM"))
    return std::string("the Qt platform \"") + platform + "\"";
  if (const char* wayland = env("WAYLAND_DISPLAY"))
    return std::string("the Wayland display \"") + wayland + "\"";
  return std::string("the X display \"") + env("DISPLAY") + "\"";
}

// While the toolkit starts, its notices are held back: if it cannot open the display it stops
// the program with a fatal message, and one clear line is better than its advice to reinstall.
std::vector<QString> start_notices;

void while_starting(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtFatalMsg) {
    start_notices.push_back(text);
    return;
  }
  std::fprintf(stderr, "flightdeck: cannot open the panel window on %s\n", display_name().c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

int run_window(int argc, char** argv) {
  const fd::CommandLine line = fd::parse_command_line({argv + 1, argv + argc});
  switch (line.action) {
    case fd::CommandLine::Action::help:
      std::cout << fd::help_text();
      return 0;
    case fd::CommandLine::Action::version:
      std::cout << fd::version_text();
      return 0;
    case fd::CommandLine::Action::error:
      std::cerr << fd::command_line_mistake("flightdeck", line.error);
      return 2;
    case fd::CommandLine::Action::run:
      break;
  }
  // The instructor's hub has no window of its own: it serves a page to a browser.
  if (!line.options.classroom.empty())
    return fd::run_room_hub(argc, argv, line.options.classroom, line.options.serve,
                            line.options.serve_token_file);
  if (!has_display()) {
    std::cerr << kNoDisplay;
    return 1;
  }

  // The command line is the program's own: the toolkit reads none of it.
  int qt_argc = 1;
  // Without a runtime folder the toolkit warns on every start, about nothing the user did.
  fd::provide_runtime_dir();
  qInstallMessageHandler(while_starting);
  QApplication app(qt_argc, argv);
  qInstallMessageHandler(nullptr);
  for (const QString& notice : start_notices) std::cerr << notice.toStdString() << "\n";
  QApplication::setWindowIcon(fd::flightdeck_icon());
  QGuiApplication::setDesktopFileName(QStringLiteral("flightdeck"));

  // Shown numbers follow the user's locale; everything else reads numbers the same everywhere.
  std::setlocale(LC_ALL, "");
  fd::use_locale_decimal_separator();
  std::setlocale(LC_NUMERIC, "C");

  const fd::AppOptions& o = line.options;
  fd::Sim sim{fd::make_recording_surface};
  sim.joystick = fd::linux_joystick_poll(o.joystick);
  // A joystick asked for by name and not there is worth a word; the default one is not.
  if (o.joystick_given) {
    if (const std::string problem = fd::joystick_problem(o.joystick); !problem.empty())
      std::cerr << "flightdeck: warning: the joystick " << fd::excerpt(o.joystick) << ": "
                << problem << "; going on without it\n";
  }
  fd::form_load(sim);
  // Activated before the window is made, so that it opens at the size activation gives it.
  fd::form_activate(sim);
  // The marks of the last half hour, for Backspace, the menu's Rewind and the timeline.
  fd::FlightHistory history(sim, fd::make_recording_surface);

  fd::StationWindow station(sim);
  fd::PanelWindow& window = station.panel();
  fd::WallClock clock(sim);
  const fd::Subscription syncing = clock.after_events.subscribe([&window] { window.sync(); });
  const fd::Subscription rescheduling =
      window.after_input.subscribe([&clock] { clock.reschedule(); });
  fd::InstructorControls instructor(station, sim, clock);
  // Closing the station ends the program, whatever other window is open.
  const fd::Subscription quitting = station.closed.subscribe([] { QApplication::quit(); });

  station.show();
  window.sync();
  clock.start();

  // The flight asked for, through the instructor's own operations. Until the window is up a
  // file refused (a saved flight, a script to record to) is one line naming it and the reason,
  // and the program ends with status 2, as for any bad argument. File names keep their bytes.
  const auto report = std::move(instructor.report);
  bool refused = false;
  instructor.report = [&refused](const QString& message) {
    std::cerr << "flightdeck: " << message.toStdString() << "\n";
    refused = true;
  };
  fd::RecordingStart start{.how = "preset 4 at launch"};
  if (o.preset) {
    instructor.restart(*o.preset);
    start = {.kind = fd::RecordingStart::Kind::preset,
             .preset = *o.preset,
             .how = "preset " + std::to_string(*o.preset)};
  }
  if (!o.open.empty()) {
    if (!instructor.open_file(o.open) || refused) return 2;
    start = {.kind = fd::RecordingStart::Kind::flight,
             .path = o.open,
             .how = "the saved flight " + o.open};
  }
  instructor.set_speed(o.speed);
  if (o.paused) instructor.toggle_pause();
  if (!o.record.empty() && !instructor.record_to(o.record, start)) return 2;
  if (!o.trace.empty() && !instructor.trace_to(o.trace)) return 2;
  instructor.report = report;
  if (o.plots) instructor.show_loops();
  fd::ScriptPlayer player(sim, window, clock, std::cout, std::cerr,
                          {.surfaces = fd::make_recording_surface,
                           .snapshot = fd::snapshot_png,
                           .plot = fd::plot_file,
                           .debrief = fd::debrief_file});
  if (!o.play.empty()) {
    if (!player.load(o.play)) return 2;
    instructor.follow(player);
    // Started from the event loop, once the window is up.
    QTimer::singleShot(0, &player, [&player] { player.start(); });
  }
  // A lesson that cannot be read is refused as a bad argument; one that fails on the way says so
  // in the status line and fails the program's status, as a played script does.
  if (!o.lesson.empty()) {
    instructor.report = [](const QString&) {};  // the player has said why on standard error
    if (!o.report.empty()) instructor.keep_gradebook(o.report, o.name);
    if (!instructor.lesson_file(o.lesson)) return 2;
    instructor.report = report;
  }

  // The instructors' server, when asked for: a port that cannot be had is a bad argument.
  fd::ClassroomServing classroom(station, sim, clock, instructor);
  if (!o.serve.empty()) {
    std::string error;
    if (!classroom.serve(o.serve, o.serve_token_file, error)) {
      std::cerr << "flightdeck: --serve " << error << "\n";
      return 2;
    }
  }

  if (o.quit_after_ms) QTimer::singleShot(*o.quit_after_ms, &app, &QApplication::quit);
  const int shown = app.exec();
  // A played script or a trace that failed fails the program, as a script fails the batch tool.
  return std::max(shown, instructor.finish());
}

}  // namespace

// Whatever fails on the way ends the program with one line and status 2, never an abort.
int main(int argc, char** argv) {
  try {
    return run_window(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "flightdeck: internal error: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "flightdeck: internal error\n";
  }
  return 2;
}
