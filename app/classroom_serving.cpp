/*
 * Adds a menu entry that starts an instructors' server on demand and shows its address. It builds
 * the serving chain in order: a ClassroomDesk over the window, SimulatorRoutes over that desk and
 * the event log, and a GuardedServer holding the token. serve reads the listen address, takes a
 * token, builds the three and starts listening. When listening fails, they are reset in reverse
 * order, so serving() stays false.
 */
#include "app/classroom_serving.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <iostream>

#include "app/classroom_desk.h"
#include "app/instructor_controls.h"
#include "classroom/access_token.h"
#include "classroom/guarded_server.h"
#include "classroom/room_file.h"
#include "classroom/simulator_routes.h"

namespace fd {

ClassroomServing::ClassroomServing(StationWindow& station, Sim& sim, WallClock& clock,
                                   InstructorControls& instructor)
    : QObject(&station), station_(station), sim_(sim), clock_(clock), instructor_(instructor) {
  serve_action = new QAction(QStringLiteral("Serve instructors…"), &station_);
  QMenu& menu = *instructor_.menu();
  // Beside the conditions, before Quit's group.
  QAction* before = nullptr;
  // The last separator is taken. With none, before stays null and insertAction appends the entry
  // at the end.
  for (QAction* a : menu.actions())
    if (a->isSeparator()) before = a;
  menu.insertAction(before, serve_action);
  connect(serve_action, &QAction::triggered, this, [this] {
    std::string error;
    // The menu entry serves at "0" with a new token. Once serving, a further trigger only shows
    // the address.
    if (!serving() && !serve("0", "", error)) {
      instructor_.tell(QString::fromStdString("Cannot serve instructors: " + error), true);
      return;
    }
    show_url();
  });
}

ClassroomServing::~ClassroomServing() = default;

bool ClassroomServing::serve(const std::string& where, const std::string& token_file,
                             std::string& error) {
  const auto address = read_listen_address(where, error);
  if (!address) return false;
  // An empty token stops serving, whether the token file could not be read or held nothing.
  std::string token = token_file.empty() ? new_access_token() : read_token_file(token_file, error);
  if (token.empty()) {
    error = "the token file " + token_file + ": " + error;
    return false;
  }
  // The desk, the routes and the server refer to one another in this order, so they are built in
  // it.
  desk_ = std::make_unique<ClassroomDesk>(station_, sim_, clock_, instructor_, events_);
  routes_ = std::make_unique<SimulatorRoutes>(*desk_, events_);
  server_ = std::make_unique<GuardedServer>(std::move(token), *routes_);
  QString why;
  if (!server_->start(QHostAddress(QString::fromStdString(address->address)),
                      static_cast<quint16>(address->port), why)) {
    error = "cannot listen at " + where + ": " + why.toStdString();
    server_.reset();
    routes_.reset();
    desk_.reset();
    return false;
  }
  std::cerr << "flightdeck: serving instructors at " << url().toStdString() << std::endl;
  // Later triggers of the entry show the address rather than start serving.
  serve_action->setText(QStringLiteral("Instructors' address…"));
  instructor_.tell(QStringLiteral("Serving instructors at ") + url());
  return true;
}

// Empty before serving; otherwise the base URL with the token as a query parameter.
QString ClassroomServing::url() const {
  if (!server_) return {};
  return server_->base_url() + QStringLiteral("?token=") + QString::fromStdString(server_->token());
}

void ClassroomServing::show_url() {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Serving instructors"),
                  QStringLiteral("An instructor's room reaches this simulator at\n\n%1\n\n"
                                 "Give them the address and token; anyone who has the token can "
                                 "watch and steer this flight.")
                      .arg(url()),
                  QMessageBox::Ok, &station_);
  // The address can be selected, to copy it for the instructors.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.exec();
}

}  // namespace fd
