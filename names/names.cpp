/*
 * Turns the names scripts use into NamedValues: a canonical name, a kind and a reader that is
 * handed the Sim at read time. find_name first maps a plain name through the name table to its own
 * spelling, adding the property a bare control stands for. resolve then tries the fixed names
 * (state fields, time, checks, score, ground values, responses, gains) before parsing HEAD or
 * HEAD[INDEX] with a .PROPERTY for label arrays, single labels, bars, timers and diagnostics
 * tables. give_plain_words then adds the user's label and unit, and plain_spelling maps a
 * canonical name back for trace headers.
 */
#include "names/names.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "autopilot/law_gains.h"
#include "core/name_table.h"
#include "core/weather.h"
#include "deck/approach_score.h"
#include "deck/script_error.h"
#include "panel/model/control_names.h"

namespace fd {

namespace {

// The number of rows in each diagnostics table, taken from DiagTable's tuple size; diag_cell
// accepts rows 0 to kDiagRows - 1.
constexpr int kDiagRows = static_cast<int>(std::tuple_size_v<DiagTable>);

// Each entry pairs a family with the name scripts use for it and a captureless lambda that
// converts to the function pointer LabelArray::members, giving a span over that panel array.
const std::array kLabelArrays{
    LabelArray{Control::DisplayWindow, family_of(Control::DisplayWindow).name,
               [](Panel& p) { return std::span<Label>(p.okno); }},
    LabelArray{Control::CaptionLabel, family_of(Control::CaptionLabel).name,
               [](Panel& p) { return std::span<Label>(p.etykietka); }},
    LabelArray{Control::PresetLabel, family_of(Control::PresetLabel).name,
               [](Panel& p) { return std::span<Label>(p.gotowy_zestaw); }},
};

// A name's head: `base`, or `base[index]`.
struct Head {
  std::string_view base;
  std::string_view index;  // the digits between the brackets
  // True only when brackets were found; index is then non-empty.
  bool indexed = false;
};

// Splits at the first '['; the head must end in ']' with at least one character between the
// brackets. "Etykietka[12]" has open 9 and size 13, so 11 > 12 fails the test and index is the two
// characters from 10, "12". "X[]" has open 1 and size 3, so 3 > 2 and it throws.
Head split_head(std::string_view head, std::string_view whole) {
  Head h;
  const auto open = head.find('[');
  if (open == std::string_view::npos) {
    h.base = head;
    return h;
  }
  if (head.back() != ']' || open + 2 > head.size() - 1)
    throw ScriptError("malformed index in " + excerpt(whole));
  h.base = head.substr(0, open);
  h.index = head.substr(open + 1, head.size() - open - 2);
  h.indexed = true;
  return h;
}

// Accepts ASCII digits only, so signs, blanks and empty text fail and no index can come out
// negative. A number too large for int makes from_chars report an error, and that fails too. "007"
// gives 7.
bool parse_small(std::string_view digits, int& out) {
  if (digits.empty()) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  return res.ec == std::errc() && res.ptr == digits.data() + digits.size();
}

// Being [[noreturn]] lets the callers' if-else chains end here without setting a reader.
[[noreturn]] void unknown_property(std::string_view whole, std::string_view choices) {
  throw ScriptError("unknown property in " + excerpt(whole) + " (one of " + std::string(choices) +
                    ")");
}

// f is captured by reference, so the StateField must outlive the NamedValue. number() gives a
// member pointer into the state; without one the field is read as text. Setting field is what lets
// set assign it.
NamedValue state_variable(const StateField& f) {
  NamedValue v;
  v.name = std::string(f.name);
  v.field = &f;
  v.kind = f.number() ? ValueKind::number : ValueKind::text;
  v.read = [&f](Sim& sim) -> Value {
    if (const auto number = f.number()) return sim.s.*number;
    return std::string(f.text(sim.s));
  };
  return v;
}

// The property is matched twice: first to pick the reader, where an unknown one throws, then to
// pick the kind. font_size keeps the default number kind. The Label is fetched through label at
// every read, not held.
NamedValue label_property(std::function<Label&(Sim&)> label, std::string name,
                          std::string_view prop, std::string_view whole) {
  NamedValue v;
  v.name = std::move(name) + "." + std::string(prop);
  if (prop == "caption")
    v.read = [label](Sim& sim) -> Value { return label(sim).caption.str(); };
  else if (prop == "fore")
    v.read = [label](Sim& sim) -> Value { return label(sim).fore; };
  else if (prop == "back")
    v.read = [label](Sim& sim) -> Value { return label(sim).back; };
  else if (prop == "visible")
    v.read = [label](Sim& sim) -> Value { return label(sim).visible; };
  else if (prop == "font_size")
    v.read = [label](Sim& sim) -> Value { return label(sim).font_size; };
  else if (prop == "bold")
    v.read = [label](Sim& sim) -> Value { return label(sim).bold; };
  else
    unknown_property(whole, "caption, fore, back, visible, font_size, bold");
  if (prop == "caption")
    v.kind = ValueKind::text;
  else if (prop == "fore" || prop == "back")
    v.kind = ValueKind::colour;
  else if (prop == "visible" || prop == "bold")
    v.kind = ValueKind::flag;
  return v;
}

// The member's existence is checked against panel when the name is resolved. Each read then
// indexes sim.p again through the same members function, so the reader follows whichever Sim it is
// given.
NamedValue array_member(const LabelArray& array, Panel& panel, const Head& h, std::string_view prop,
                        std::string_view whole) {
  if (!h.indexed)
    throw ScriptError(excerpt(whole) + " needs a member index: " + std::string(array.name) + "[N]");
  int n = 0;
  if (!parse_small(h.index, n)) throw ScriptError("malformed index in " + excerpt(whole));
  const auto members = array.members(panel);
  if (n >= static_cast<int>(members.size()) || !members[static_cast<std::size_t>(n)].exists)
    throw ScriptError(std::string(array.name) + " has no member " + std::to_string(n));
  const auto get = array.members;
  return label_property(
      [get, n](Sim& sim) -> Label& { return get(sim.p)[static_cast<std::size_t>(n)]; },
      control_name(array.control, n), prop, whole);
}

NamedValue single_label(int n, std::string_view prop, std::string_view whole) {
  return label_property([n](Sim& sim) -> Label& { return sim.p.single_label(n); },
                        control_name(Control::SingleLabel, n), prop, whole);
}

// Every property of a bar is a whole number, and at(n) finds the bar anew on each read.
NamedValue scroll_bar(int n, std::string_view prop, std::string_view whole) {
  NamedValue v;
  v.name = control_name(Control::Bar, n) + "." + std::string(prop);
  v.kind = ValueKind::whole;
  const auto bar = [n](Sim& sim) -> const ScrollBar& { return sim.p.vscroll.at(n); };
  if (prop == "value")
    v.read = [bar](Sim& sim) -> Value { return std::int64_t{bar(sim).value()}; };
  else if (prop == "min")
    v.read = [bar](Sim& sim) -> Value { return std::int64_t{bar(sim).min()}; };
  else if (prop == "max")
    v.read = [bar](Sim& sim) -> Value { return std::int64_t{bar(sim).max()}; };
  else
    unknown_property(whole, "value, min, max");
  return v;
}

// The kind is set after the property is validated, so only enabled and interval reach it.
NamedValue timer(int n, std::string_view prop, std::string_view whole) {
  NamedValue v;
  v.name = control_name(Control::Timer, n) + "." + std::string(prop);
  if (prop == "enabled")
    v.read = [n](Sim& sim) -> Value { return sim.p.timers.enabled(n); };
  else if (prop == "interval")
    v.read = [n](Sim& sim) -> Value { return std::int64_t{sim.p.timers.interval(n)}; };
  else
    unknown_property(whole, "enabled, interval");
  v.kind = prop == "enabled" ? ValueKind::flag : ValueKind::whole;
  return v;
}

// Left and right tables share this code; left picks diag_left and kDiagLeftName. parse_small has
// already ruled out negative rows, so only the upper bound needs a test. Both properties read as
// text.
NamedValue diag_cell(bool left, const Head& h, std::string_view prop, std::string_view whole) {
  const std::string table(left ? kDiagLeftName : kDiagRightName);
  if (!h.indexed) throw ScriptError(excerpt(whole) + " needs a row index: " + table + "[R]");
  int row = 0;
  if (!parse_small(h.index, row)) throw ScriptError("malformed index in " + excerpt(whole));
  if (row >= kDiagRows)
    throw ScriptError(table + " has rows 0 to " + std::to_string(kDiagRows - 1) + ", not " +
                      std::to_string(row));
  NamedValue v;
  v.name = table + "[" + std::to_string(row) + "]." + std::string(prop);
  v.kind = ValueKind::text;
  const auto cell = [left, row](Sim& sim) -> const DiagRow& {
    return (left ? sim.s.diag_left : sim.s.diag_right)[static_cast<std::size_t>(row)];
  };
  if (prop == "label")
    v.read = [cell](Sim& sim) -> Value { return std::string(cell(sim).label); };
  else if (prop == "value")
    v.read = [cell](Sim& sim) -> Value { return cell(sim).value(); };
  else
    unknown_property(whole, "label, value");
  return v;
}

}  // namespace

// A linear search of the three arrays by script name; nullptr when none matches.
const LabelArray* find_label_array(std::string_view name) {
  for (const LabelArray& a : kLabelArrays)
    if (a.name == name) return &a;
  return nullptr;
}

// Makes the same checks as array_member for a bare index word: its digits must parse and must name
// an existing member of panel's array.
int member_index(const LabelArray& array, Panel& panel, std::string_view word) {
  int n = 0;
  const auto members = array.members(panel);
  if (!parse_small(word, n))
    throw ScriptError("malformed member index for " + std::string(array.name) + ": " +
                      excerpt(word));
  if (n >= static_cast<int>(members.size()) || !members[static_cast<std::size_t>(n)].exists)
    throw ScriptError(std::string(array.name) + " has no member " + excerpt(word));
  return n;
}

// Tries the family's canonical numbered name first, then a plain name that stands for a member of
// the same family; a plain name of another family counts as unknown. The error gives the family's
// range from its first to its last member.
int control_number(std::string_view word, Control family) {
  if (const auto n = numbered_member(family, word)) return *n;
  if (const auto plain = plain_control(word); plain && plain->first == family) return plain->second;
  const ControlFamily& f = family_of(family);
  throw ScriptError("unknown control " + excerpt(word) + " (" + control_name(family, f.first) +
                    " to " + control_name(family, f.last) + ")");
}

namespace {

// The values over the ground that the wind makes, read from the state.
constexpr std::string_view kGroundSpeedName = "predkosc_nad_ziemia";
constexpr std::string_view kDriftAngleName = "kat_znoszenia";
// Neither is a state field: resolve reads them through ground_speed_kmh and drift_angle_deg.
bool is_ground_name(std::string_view name) {
  return name == kGroundSpeedName || name == kDriftAngleName;
}

// The gain a name such as "gain_altitude_kp" stands for.
std::optional<std::size_t> gain_value_slot(std::string_view name) {
  // Compares against every slot's value name; the index returned is the slot passed to
  // gain_in_force.
  for (std::size_t i = 0; i < kGainSlotCount; ++i)
    if (gain_value_name(gain_slots()[i]) == name) return i;
  return std::nullopt;
}

// The control and member a canonical name such as "Etykietka[1]" or "VScroll3" stands for.
std::optional<std::pair<Control, int>> member_of(std::string_view head) {
  // The bracket form takes the family from the text before '[' and the index from the characters
  // after it up to the last one; the member's existence is not checked. Without brackets, each
  // family's numbered_member is tried in turn and the first match wins.
  const auto open = head.find('[');
  if (open != std::string_view::npos) {
    const ControlFamily* f = family_named(head.substr(0, open));
    int n = 0;
    if (f == nullptr || !parse_small(head.substr(open + 1, head.size() - open - 2), n))
      return std::nullopt;
    return std::pair{f->control, n};
  }
  for (const ControlFamily& f : kControlFamilies)
    if (const auto n = numbered_member(f.control, head)) return std::pair{f.control, *n};
  return std::nullopt;
}

// The user's words for a resolved name: a state variable's label, or a control's for what
// it shows (a caption, a bar's value).
void give_plain_words(NamedValue& v) {
  // The label falls back to the name itself, with no unit. Fixed names look up their own words. A
  // control's words attach only to its caption or value, so "VScroll1.max" keeps its own name and
  // gets no unit.
  v.label = v.name;
  if (v.field != nullptr || v.name == "time" || find_score_item(v.name) != nullptr ||
      is_ground_name(v.name) || v.name.starts_with("checks_") || gain_value_slot(v.name) ||
      find_response_name(v.name)) {
    if (const PlainLabel* plain = state_label(v.name)) {
      v.label = std::string(plain->label);
      v.unit = std::string(plain->unit);
    }
    return;
  }
  const auto dot = v.name.find('.');
  if (dot == std::string::npos) return;
  const std::string_view prop = std::string_view(v.name).substr(dot + 1);
  if (prop != "caption" && prop != "value") return;
  if (const auto member = member_of(std::string_view(v.name).substr(0, dot))) {
    if (const PlainLabel* l = state_label(control_name(member->first, member->second))) {
      v.label = std::string(l->label);
      v.unit = std::string(l->unit);
    }
  }
}

// What a control named alone stands for in a value: a bar's position, a label's caption.
std::string_view shown_property(std::string_view own) {
  // Pictures, timers and names that are no control get nothing, which leaves the name bare.
  if (const auto member = member_of(own)) {
    if (member->first == Control::Bar) return ".value";
    if (member->first != Control::Picture && member->first != Control::Timer) return ".caption";
  }
  return "";
}

// Fixed names are tried before any control syntax, so a fixed name wins over a control spelled the
// same way.
NamedValue resolve(std::string_view name, Panel& panel) {
  if (const StateField* f = find_state_field(name)) return state_variable(*f);
  if (name == "time") {
    NamedValue v;
    v.name = "time";
    v.kind = ValueKind::whole;
    // The clock is the scheduler's time, the same clock that stamps a trace's rows.
    v.read = [](Sim& sim) -> Value { return std::int64_t{sim.p.timers.now()}; };
    return v;
  }
  if (name == "checks_passed" || name == "checks_failed") {
    NamedValue v;
    v.name = std::string(name);
    v.kind = ValueKind::whole;
    if (name == "checks_passed")
      v.read = [](Sim& sim) -> Value { return sim.checks.passed; };
    else
      v.read = [](Sim& sim) -> Value { return sim.checks.failed; };
    return v;
  }
  if (const ScoreItem* item = find_score_item(name)) {
    NamedValue v;
    v.name = std::string(item->name);
    v.kind = item->kind;
    // item points into the score table entry found here, and the reader applies it to the Sim's
    // score at each read.
    v.read = [item](Sim& sim) { return item->read(sim.score); };
    return v;
  }
  if (is_ground_name(name)) {
    NamedValue v;
    v.name = std::string(name);
    // These two keep the default number kind.
    if (name == kGroundSpeedName)
      v.read = [](Sim& sim) -> Value { return ground_speed_kmh(sim.s); };
    else
      v.read = [](Sim& sim) -> Value { return drift_angle_deg(sim.s); };
    return v;
  }
  if (const auto response = find_response_name(name)) {
    NamedValue v;
    v.name = std::string(name);
    v.kind = response_figures()[response->second].kind;
    // The loop and the figure index are captured by value. Before any step on that loop, latest
    // gives null and the read gives monostate, no value.
    v.read = [loop = response->first, figure = response->second](Sim& sim) -> Value {
      const StepMeter* meter = sim.responses.latest(loop);
      if (!meter) return std::monostate{};
      return response_figures()[figure].read(*meter);
    };
    return v;
  }
  if (const auto slot = gain_value_slot(name)) {
    NamedValue v;
    v.name = std::string(name);
    // The gain is read from the state by slot at every read, so a change to it shows at once.
    v.read = [slot = *slot](Sim& sim) -> Value { return gain_in_force(sim.s, slot); };
    return v;
  }
  // Everything before the first dot is the head and the rest is the property; with no dot the
  // property is empty. "diag_left[3].value" gives the head "diag_left[3]" and the property
  // "value".
  const auto dot = name.find('.');
  const std::string_view head_text = name.substr(0, dot);
  const std::string_view prop = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  // A name such as ".caption" has an empty head.
  if (head_text.empty()) throw ScriptError("unknown name " + excerpt(name));
  const Head h = split_head(head_text, name);
  // Both checks are lambdas so that each family applies only its own rules: label arrays and
  // diagnostics tables need an index, while single labels, bars and timers refuse one.
  const auto needs_property = [&](std::string_view choices) {
    if (dot == std::string_view::npos)
      throw ScriptError(excerpt(name) + " needs a property (one of " + std::string(choices) + ")");
  };
  const auto no_index = [&] {
    if (h.indexed) throw ScriptError(excerpt(h.base) + " takes no index");
  };

  if (const LabelArray* array = find_label_array(h.base)) {
    needs_property("caption, fore, back, visible, font_size, bold");
    return array_member(*array, panel, h, prop, name);
  }
  if (const auto n = numbered_member(Control::SingleLabel, h.base)) {
    no_index();
    needs_property("caption, fore, back, visible, font_size, bold");
    return single_label(*n, prop, name);
  }
  if (const auto n = numbered_member(Control::Bar, h.base)) {
    no_index();
    needs_property("value, min, max");
    return scroll_bar(*n, prop, name);
  }
  if (const auto n = numbered_member(Control::Timer, h.base)) {
    no_index();
    needs_property("enabled, interval");
    return timer(*n, prop, name);
  }
  // The index is checked inside diag_cell, which requires one.
  if (h.base == kDiagLeftName || h.base == kDiagRightName) {
    needs_property("label, value");
    return diag_cell(h.base == kDiagLeftName, h, prop, name);
  }
  throw ScriptError("unknown name " + excerpt(name));
}

}  // namespace

// An entry whose plain name equals its own name is not an alias of a control, so it gives nothing;
// otherwise the own name is read as a control member.
std::optional<std::pair<Control, int>> plain_control(std::string_view word) {
  const NameWords* words = words_of_plain(word);
  if (words == nullptr || words->plain == words->own) return std::nullopt;
  return member_of(words->own);
}

// Only the head before the first dot is looked up as a plain name. "heading_bar" maps to VScroll1,
// gains ".value" and resolves as "VScroll1.value", while "heading_bar.max" becomes "VScroll1.max".
// A state name found by its plain spelling gets no property, because shown_property adds nothing
// for a non-control. shown keeps the user's spelling when a plain name was used, else the
// canonical name.
NamedValue find_name(std::string_view name, Panel& panel) {
  const auto dot = name.find('.');
  const NameWords* plain = words_of_plain(name.substr(0, dot));
  std::string own(name);
  if (plain != nullptr) {
    own = std::string(plain->own);
    if (dot != std::string_view::npos)
      own += name.substr(dot);
    else
      own += shown_property(own);
  }
  NamedValue v = resolve(own, panel);
  v.shown = plain != nullptr ? std::string(name) : v.name;
  give_plain_words(v);
  return v;
}

// A whole-name match covers state variables and other fixed names. Otherwise the head before the
// dot is mapped, and the property is dropped when it is the one the control named alone stands
// for: "VScroll1.value" gives "heading_bar" and "VScroll1.max" gives "heading_bar.max". Names the
// table lacks come back unchanged.
std::string plain_spelling(const NamedValue& value) {
  if (const NameWords* words = words_of_own(value.name)) return std::string(words->plain);
  const auto dot = value.name.find('.');
  if (dot == std::string::npos) return value.name;
  const std::string_view own = std::string_view(value.name).substr(0, dot);
  const std::string_view prop = std::string_view(value.name).substr(dot);
  const NameWords* words = words_of_own(own);
  if (words == nullptr) return value.name;
  return std::string(words->plain) + (prop == shown_property(own) ? "" : std::string(prop));
}

std::string plain_value_words(const NamedValue& value, std::string_view text, const Panel& panel) {
  // Only the touchdown verdict label's caption gets these special readings.
  const std::string verdict =
      control_name(Control::CaptionLabel, ctl::kTouchdownVerdict) + ".caption";
  if (value.name == verdict) {
    // The label keeps its design caption until the first touchdown; a touchdown flown level or
    // climbing (a bounce) gets no verdict.
    if (text == panel.etykietka[ctl::kTouchdownVerdict].caption.str()) return "no touchdown";
    if (text.empty()) return "on the ground, no verdict";
  }
  // An empty field is an empty text where the name holds texts, else a name with no value yet.
  if (text.empty()) return value.kind == ValueKind::text ? "(empty text)" : "(no value)";
  return std::string(text);
}

}  // namespace fd
