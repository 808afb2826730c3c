/*
 * Writes a text listing of every name in the name table for a person to read. A fresh Sim is put
 * through form_load first, so bar limits and control placements read as they stand after start-up.
 * Each table entry becomes a Row whose takes column comes from takes_of. Entries are sorted into
 * groups, plain controls first and the rest by the own name's prefix, and write_rows prints each
 * group as a table aligned by character count.
 */
#include "names/name_listing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/gain_overrides.h"
#include "core/gain_ranges.h"
#include "core/name_table.h"
#include "core/state_fields.h"
#include "core/state_ranges.h"
#include "deck/startup.h"
#include "names/control_place.h"
#include "names/names.h"

namespace fd {

namespace {

// One listing line: the plain name, the own name, the unit, the values it takes (may be empty) and
// what it is.
struct Row {
  std::string plain, own, unit, takes, what;
};

// Integer division drops any part pixel, so a placement a pixel and a half from the edge prints as
// 1.
std::string pixels(const Placement& p) {
  return "at x " + std::to_string(p.left / kTwipsPerPixel) + ", y " +
         std::to_string(p.top / kTwipsPerPixel) + " px";
}

// Where a control sits on the panel after start-up, in the panel's pixels from its top left.
std::string place_of(Sim& sim, Control c, int n) {
  const std::optional<Placement> place = control_place(sim.p, c, n);
  return place ? pixels(*place) : "not shown";
}

// Checks in order: a state field's range or choices, then a plain control, then the clock, then
// the gain names, which point to the tune parameter that sets them; anything else is read only. A
// bar gives its present low to high, while other controls give nothing here because their place is
// added by the caller.
std::string takes_of(Sim& sim, const NameWords& w) {
  if (const StateField* f = find_state_field(w.own)) {
    if (f->number()) {
      // A number whose range is the full -kMaxStateMagnitude to kMaxStateMagnitude has no limit
      // worth printing.
      const ValueRange r = state_range(w.own);
      return r.low == -kMaxStateMagnitude && r.high == kMaxStateMagnitude ? "any number"
                                                                          : state_range_text(w.own);
    }
    const std::string choices = f->choices();
    return choices.empty() ? "a text" : "one of " + choices;
  }
  if (const auto control = plain_control(w.plain)) {
    if (control->first == Control::Bar) {
      const ScrollBar& bar = sim.p.vscroll.at(static_cast<std::size_t>(control->second));
      return std::to_string(bar.low()) + " to " + std::to_string(bar.high());
    }
    return "";
  }
  if (w.own == "time") return "0 and up";
  for (const GainSlot& g : gain_slots())
    if (gain_value_name(g) == w.own)
      return "read only; tune " + std::string(g.loop_name) + " " + std::string(g.param_name) +
             " takes " + gain_range_text(g);
  return "read only";
}

// Prints one group: a title, a header row, then rows whose first three columns are padded to the
// widest entry of this group alone, so each group is sized on its own.
void write_rows(std::ostream& out, const std::string& title, const std::vector<Row>& rows) {
  // Columns by characters, not bytes: "m/s²".
  const auto width = [](const std::string& s) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte character
    // such as ² counts once.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  };
  // The starting widths are the lengths of the header words, "plain name" 10, "own name" 8 and
  // "unit" 4, so a header never overflows its column.
  std::size_t plain = 10, own = 8, unit = 4;
  for (const Row& r : rows) {
    plain = std::max(plain, width(r.plain));
    own = std::max(own, width(r.own));
    unit = std::max(unit, width(r.unit));
  }
  const auto pad = [&width](std::string s, std::size_t n) {
    if (width(s) < n) s.append(n - width(s), ' ');
    return s;
  };
  out << title << "\n\n"
      << pad("plain name", plain) << "  " << pad("own name", own) << "  " << pad("unit", unit)
      << "  what it is; what it takes\n";
  for (const Row& r : rows) {
    std::string line = pad(r.plain, plain) + "  " + pad(r.own, own) + "  " + pad(r.unit, unit) +
                       "  " + r.what + (r.takes.empty() ? "" : "; " + r.takes);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\n";
  }
  out << "\n";
}

}  // namespace

void write_name_listing(std::ostream& out) {
  Sim sim;
  // form_load runs before any row is built so that the bar limits and placements printed are those
  // after start-up.
  form_load(sim);
  std::vector<Row> state, score, gains, responses, controls, checks;
  Row clock;
  // The branch order decides the group: a plain control goes to controls even if its own name also
  // has one of the prefixes tested below.
  for (const NameWords& w : name_table()) {
    Row r{std::string(w.plain), std::string(w.own), std::string(w.words.unit), takes_of(sim, w),
          std::string(w.words.label)};
    if (const auto control = plain_control(w.plain)) {
      // A bar's row ends as its range, a semicolon and its place; a label, whose takes is empty,
      // shows its place alone.
      r.takes =
          (r.takes.empty() ? "" : r.takes + "; ") + place_of(sim, control->first, control->second);
      controls.push_back(std::move(r));
    } else if (w.own.starts_with("score_")) {
      score.push_back(std::move(r));
    } else if (w.own.starts_with("response_")) {
      responses.push_back(std::move(r));
    } else if (w.own.starts_with("gain_")) {
      gains.push_back(std::move(r));
    } else if (w.own == "time") {
      // The clock is a single Row: a later "time" entry would replace an earlier one, and with
      // none its group prints an empty line.
      clock = std::move(r);
    } else if (w.own.starts_with("checks_")) {
      checks.push_back(std::move(r));
    } else {
      state.push_back(std::move(r));
    }
  }
  out << "Every name a script, a condition, a trace, a plot or a sweep's collect takes. The plain\n"
         "name and the own name are the same thing; saved flights and dumps use the own name.\n"
         "A control named alone stands for what it shows: a bar's position, a label's caption;\n"
         "NAME.PROPERTY reads one property (VScroll1.max, approach_letter.fore).\n\n";
  // Groups print in this fixed order, whatever order the table lists the names in.
  write_rows(out, "State variables", state);
  write_rows(out, "The clock", {clock});
  write_rows(out, "The approach's score (no value before the beam is captured)", score);
  write_rows(out, "A lesson's checks so far", checks);
  write_rows(out, "The loops' gains in force: the student's (tune) where set, else the law's",
             gains);
  write_rows(out, "The loops' answers to their latest setpoint step (no value before one)",
             responses);
  write_rows(out, "The panel's controls, where they sit from its top left", controls);
}

}  // namespace fd
