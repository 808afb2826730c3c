#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/sim_state.h"
#include "panel/model/panel.h"

namespace fd {

// Rewrites every live display window, then draws the charts and instruments.
void panel_refresh_step(const SimState& s, Panel& panel);

// What one refresh shows in the display windows, taken from the state when it runs.
struct ShownValues {
  static constexpr std::size_t kNumbers = 19;
  std::array<double, kNumbers> numbers{};  // the numeric windows' numbers
  std::string separator;                   // the decimal separator then in force
  Mode speed_mode{}, course_mode{}, ils_mode{}, altitude_mode{}, vertical_mode{};
  Beam beam{};
  // The two colours a refresh sets only in some modes; empty: left as they were.
  std::optional<Rgb> ils_letter_colour;
  std::optional<Rgb> beam_caption_colour;
  std::uint32_t frozen_windows = 0;  // bit N: Okno_wyswietlania N keeps what it shows
};

// Writes the display windows as a refresh showing `values` does.
void write_display_windows(const ShownValues& values, DisplayWindows::Labels& okno);

// The same refresh for the main tick: the charts are drawn at once, but the display windows are
// written only when something next reads or writes them (a repaint, a print, a save), from the
// values of the last refresh before. They read the same as if written at every tick. Lives as
// long as the panel it refreshes.
class DeferredRefresh {
 public:
  void step(const SimState& s, Panel& panel);

 private:
  static void write(void* self, DisplayWindows::Labels& okno);
  ShownValues values_;
};

}  // namespace fd
