#pragma once

#include <span>
#include <string>
#include <string_view>

namespace fd {

// What a name is in the user's words: a label for legends and tables and its unit (empty for a
// mode, a text or a pure number). `wysokosc` is "altitude" in "m".
struct PlainLabel {
  std::string_view label;
  std::string_view unit;
};

// One name of the simulation beside its plain English name. `own` is the spelling saved
// flights, dumps and older scripts use: a state variable (`wysokosc`), a control
// (`VScroll1`, `Okno_wyswietlania[4]`), an item of the approach's score or `time`. Scripts,
// conditions, traces, plots and sweeps take either spelling.
struct NameWords {
  std::string_view own;
  std::string_view plain;  // lower case, words joined by '_'
  PlainLabel words;
};

// The one table of names, in this order: the state variables in the dump order, `time`, the
// score's items in the order `score` prints them, then the controls family by family.
std::span<const NameWords> name_table();

// The entry of an own name or of a plain name, or null.
const NameWords* words_of_own(std::string_view own);
const NameWords* words_of_plain(std::string_view plain);

// The label of a state variable (or of any own name in the table), or null.
const PlainLabel* state_label(std::string_view own);

// How a person reads a value that the simulation holds in `unit`: in the unit the panel shows
// it in, `factor` of it to each unit held. The panel shows the aircraft's speed in km/h, which
// the state holds in m/s (`V`, `Vpozioma`, `a`); everything else is read as it is held.
struct Reading {
  std::string_view unit;
  double factor = 1;
};
Reading reading_of(std::string_view own, std::string_view unit);

// A number in `unit` as a person reads it: rounded to the decimals the panel's windows show for
// that unit (none for m, km/h and kg, one for degrees, m/s and %), with the unit after it:
// "-30.0°", "1200 m", "-3.6 m/s". Exact values stay with `print` and traces.
std::string amount_words(double value, std::string_view unit);
// A number as a script wrote it, with its unit: "15°", "1200 m".
std::string with_unit(std::string_view number, std::string_view unit);

}  // namespace fd
