#pragma once

#include <array>
#include <cstdint>

#include "core/sim.h"

namespace fd {

// Everything that makes one moment of a flight: the state, every control as the steps left it,
// the timers with their phase, the virtual time and the pictures' drawings. Capturing and
// applying it leaves the bindings (scroll bar handlers, timer handlers, the window's widgets)
// as they are.
struct FlightRecord {
  struct Bar {
    int min = 0;
    int max = 0;
    int large_step = 0;
    int value = 0;
  };

  SimState s;
  FormWindow form;
  std::array<Label, 37> okno;
  std::array<Label, 22> etykietka;
  std::array<Label, 10> gotowy_zestaw;
  std::array<Label, 5> label;                                // Label1..Label4; [0] unused
  std::array<Bar, 7> vscroll;                                // [0] unused
  std::array<Scheduler::Phase, Scheduler::kLast + 1> timer;  // [2]..[8]
  std::int64_t time = 0;
  std::array<SurfaceImage, 8> picture;  // [0] unused
};

FlightRecord capture_flight(const Sim& sim);
// Puts the record into the simulation; the record must come from `capture_flight` or from a
// file read in full, so that it fits the panel.
void apply_flight(Sim& sim, const FlightRecord& record);

}  // namespace fd
