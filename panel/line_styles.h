#pragma once

#include <cstddef>
#include <string_view>

#include "panel/model/color.h"

namespace fd {

// How a quantity is drawn in every picture, the plots, the Loops window and the docs alike.
struct LineStyle {
  Rgb colour;
  bool setpoint = false;  // dashed, lighter and under what it sets
  bool compass = false;   // an angle of the compass: 0 to 360, wrapping at north
};

// The style of a value by its own name: a state variable (`kurs`), a control (`VScroll1`,
// `Okno_wyswietlania[2]`) or a control's shown value (`VScroll1.value`,
// `Okno_wyswietlania[2].caption`). A quantity and its setpoint share a colour; a name the table
// does not hold takes one from a spare palette, by its name, so the same every time.
LineStyle line_style(std::string_view own);

// The colour a chart gives a line whose quantity's colour another line of the chart already
// shows in the same dash: the n-th of the spare palette.
Rgb spare_colour(std::size_t n);

// A setpoint's colour: its quantity's, lightened, so that the line it sets shows over it.
Rgb setpoint_tint(Rgb colour);

}  // namespace fd
