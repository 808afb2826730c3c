#pragma once

#include <sstream>
#include <string>

#include "flights/flight_file.h"
#include "flights/flight_format.h"
#include "flights/flight_record.h"
#include "deck/sim.h"
#include "deck/startup.h"
#include "tests/support/files.h"
#include "tests/support/in_process_script.h"

namespace fd::testing {

// A simulation as a saved flight's text: every variable, control, timer and picture.
inline std::string flight_text(const Sim& sim) {
  std::ostringstream out;
  write_flight(out, capture_flight(sim));
  return out.str();
}

// Script lines that put the aircraft inside the ILS beam at 800 m, on the runway's course, and
// engage the approach.
inline const std::string kIntoTheBeam =
    "set drogaX -59.5\nset drogaY -103.5\nset wysokosc 800\nset kurs 270\n"
    "scroll VScroll1 270\nclick Okno_wyswietlania 4\n";

// What a batch script printed, and the flight it saved where it ended.
struct FlightEnd {
  Outcome outcome;
  std::string saved;  // the saved flight's bytes
};

// One flight brought to a moment two ways and flown on from there, by batch scripts run in this
// process: a test saves the moment once, flies on each way and compares the ends byte for byte.
// The files live in a scratch folder of their own.
class SplitFlight {
 public:
  explicit SplitFlight(const std::string& prefix) : dir_(prefix) {}

  std::string moment_file() const { return (dir_ / "moment.flight").string(); }
  // The line that opens the moment in a script.
  std::string load_moment() const { return "load " + moment_file() + "\n"; }

  // Runs `lines` and saves the flight where they end as the moment.
  Outcome save_moment(const std::string& lines) const {
    return run(lines + "save " + moment_file() + "\n");
  }

  // Runs `lines` and saves the flight where they end, in a file of its own.
  FlightEnd fly(const std::string& lines) {
    const std::string file = (dir_ / ("end" + std::to_string(++ends_) + ".flight")).string();
    FlightEnd end{run(lines + "save " + file + "\n"), ""};
    end.saved = read_file(file);
    return end;
  }

  // Opens the moment in `sim`, started as the window starts; the reason when it cannot.
  std::string open_moment(Sim& sim) const {
    form_load(sim);
    form_activate(sim);
    return open_flight(sim, moment_file());
  }

 private:
  ScratchFolder dir_;
  int ends_ = 0;
};

}  // namespace fd::testing
