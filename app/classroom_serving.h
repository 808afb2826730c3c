#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include "classroom/simulator_desk.h"
#include "deck/sim.h"
#include "view/station_window.h"
#include "view/wall_clock.h"

class QAction;

namespace fd {

class ClassroomDesk;
class GuardedServer;
class InstructorControls;
class SimulatorRoutes;

// The window's server for the instructor's page, off until asked for: `--serve [ADDR:]PORT`
// or "Serve instructors…" in the menu. It listens on the loopback unless an address is given,
// with a token made at start (or read from a file a class shares), and the URL with its token
// is printed on standard error and shown in the window.
class ClassroomServing final : public QObject {
 public:
  ClassroomServing(StationWindow& station, Sim& sim, WallClock& clock,
                   InstructorControls& instructor);
  ~ClassroomServing() override;

  // Starts serving at `where` ([ADDR:]PORT) with the token in `token_file`, or a new one when
  // it is empty. False with `error` set when it cannot.
  bool serve(const std::string& where, const std::string& token_file, std::string& error);
  bool serving() const { return server_ != nullptr; }
  // "http://127.0.0.1:PORT/?token=…", once serving.
  QString url() const;

  QAction* serve_action;

 private:
  void show_url();

  StationWindow& station_;
  Sim& sim_;
  WallClock& clock_;
  InstructorControls& instructor_;
  EventLog events_;
  std::unique_ptr<ClassroomDesk> desk_;
  std::unique_ptr<SimulatorRoutes> routes_;
  std::unique_ptr<GuardedServer> server_;
};

}  // namespace fd
