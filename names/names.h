#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/state_fields.h"
#include "deck/sim.h"
#include "deck/values.h"
#include "panel/model/control_names.h"

namespace fd {

// Something a script can read by name: a state variable, the clock, a property of a label,
// scroll bar or timer, a cell of a diagnostics table, or an item of the approach's score.
struct NamedValue {
  std::string name;   // the simulation's own spelling, canonical: what saved flights know
  std::string shown;  // as `print` and a trace's header write it: the plain name where one was used
  std::function<Value(Sim&)> read;
  ValueKind kind = ValueKind::number;  // what `read` gives whenever it gives something
  const StateField* field = nullptr;   // set for state variables only: what `set` may assign
  // What it is in the user's words, for pictures and tables ("altitude", "m"); the name itself,
  // without a unit, where it has no words of its own.
  std::string label;
  std::string unit;
};

// Resolves a name such as `altitude` or `wysokosc`, `time`, `approach_letter`,
// `Okno_wyswietlania[4].caption`, `Label3.visible`, `VScroll5.min`, `Timer2.interval`,
// `diag_left[3].value` or `score_verdict`; throws ScriptError when the name, member (in `panel`) or
// property does not exist.
NamedValue find_name(std::string_view name, Panel& panel);

// The plain spelling of a resolved name, as a plain trace's header writes it: `altitude` for
// `wysokosc`, `heading_bar` for `VScroll1.value` (what the control named alone stands for),
// `heading_bar.max`; the own name where the table gives none (`diag_left[3].value`).
std::string plain_spelling(const NamedValue& value);

// A value's text as a picture's legend says it: what the touchdown verdict label shows before
// any touchdown ("no touchdown") and after one that earned no verdict ("on the ground, no
// verdict"); an empty field "(empty text)" or "(no value)" by the name's kind; any other text as
// it stands. `panel` gives the design
// captions.
std::string plain_value_words(const NamedValue& value, std::string_view text, const Panel& panel);

// The control and member a plain control name stands for (`heading_bar` is VScroll1), or
// nothing for a word that is not one.
std::optional<std::pair<Control, int>> plain_control(std::string_view word);

// One of the panel's label arrays, by the name scripts use for it.
struct LabelArray {
  Control control;
  std::string_view name;
  std::span<Label> (*members)(Panel&);
};
const LabelArray* find_label_array(std::string_view name);
// The index written in `word` of a member that exists in the array; throws ScriptError otherwise.
int member_index(const LabelArray& array, Panel& panel, std::string_view word);

// The number in the name of a numbered control ("VScroll4" or "speed_bar" gives 4); throws
// ScriptError when `word` is not a member of that family.
int control_number(std::string_view word, Control family);

}  // namespace fd
