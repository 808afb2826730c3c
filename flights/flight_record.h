#pragma once

#include <array>
#include <cstdint>

#include "deck/sim.h"
#include "panel/model/controls.h"

namespace fd {

// Everything that makes one moment of a flight: the state, every control as the steps left it,
// the timers with their phase, the virtual time and the pictures' drawings. Capturing and
// applying it leaves the bindings (scroll bar handlers, timer handlers, the window's widgets)
// as they are.
struct FlightRecord {
  // A bar as it showed: its range and value come from the state (the setpoints, the throttle
  // lever and the vertical range), only the large step is the bar's own.
  struct Bar {
    int min = 0;
    int max = 0;
    int large_step = 0;
    int value = 0;
  };

  SimState s;
  FormWindow form;
  std::array<Label, ctl::kDisplayWindowCount> okno;
  std::array<Label, ctl::kCaptionLabelCount> etykietka;
  std::array<Label, ctl::kPresetLabelCount> gotowy_zestaw;
  std::array<Label, ctl::kLastSingleLabel + 1> label;        // Label1..Label4; [0] unused
  std::array<Bar, ctl::kLastBar + 1> vscroll;                // VScroll1..VScroll6; [0] unused
  std::array<Scheduler::Phase, Scheduler::kLast + 1> timer;  // Timer2..Timer8
  std::int64_t time = 0;
  std::array<SurfaceImage, ctl::kLastPicture + 1> picture;  // Picture1..Picture7; [0] unused
};

FlightRecord capture_flight(const Sim& sim);
// Puts the record into the simulation; the record must come from `capture_flight` or from a
// file read in full, so that it fits the panel.
void apply_flight(Sim& sim, const FlightRecord& record);

}  // namespace fd
