/*
 * Builds the table of named fields through which a saved flight is written from a FlightRecord and
 * read back into one. Each field pairs a name with a write lambda and a read lambda that share one
 * accessor. The small helpers wrap a show/parse pair around such an accessor. add_place,
 * add_label, add_label_array and add_diag expand one control or table into a field per property,
 * and flight_fields strings them together in file order. Reading every field is not enough:
 * finish_flight_record must run afterwards to copy the bars into the state and check the relations
 * between values.
 */
#include "flights/flight_schema.h"

#include <algorithm>
#include <limits>

#include "core/state_fields.h"
#include "core/state_ranges.h"
#include "core/text_codec.h"
#include "deck/setpoint_bars.h"
#include "panel/model/control_names.h"

namespace fd {

namespace {

// Bounds for a bar's min, max and value in a saved file; large_step is held to 0..kInt16Max.
constexpr int kInt16Min = -32768;
constexpr int kInt16Max = 32767;

// `get` is a generic lambda giving the value's place in a record, const or not.
template <typename Get, typename Show, typename Parse>
FlightField field(std::string name, Get get, Show show, Parse parse) {
  // The same `get` is called twice: on a const record, where its reference feeds `show`, and on a
  // mutable record, where `parse` writes through it. Each field therefore reads and writes exactly
  // one place.
  FlightField f;
  f.name = std::move(name);
  f.write = [get, show](const FlightRecord& r) -> std::string { return show(get(r)); };
  f.read = [get, parse](FlightRecord& r, std::string_view t) -> Reason { return parse(t, get(r)); };
  return f;
}

template <typename Get>
FlightField number(std::string name, Get get) {
  return field(std::move(name), get, number_text, read_number);
}
// A number within [lo, hi].
template <typename Get>
FlightField bounded_number(std::string name, Get get, double lo, double hi) {
  // The value is assigned only after both checks pass, so a refused text leaves the record as it
  // was. For example, with hi at 1e6 the text "2e6" reads as 2e6, is refused as out of range, and
  // v keeps its old value.
  return field(std::move(name), get, number_text, [lo, hi](std::string_view t, double& v) {
    double x = 0;
    if (Reason why = read_number(t, x); !why.empty()) return why;
    if (x < lo || x > hi) return "out of range " + range_text({lo, hi}) + ": " + excerpt(t);
    v = x;
    return Reason{};
  });
}
template <typename Get>
FlightField whole(std::string name, Get get, std::int64_t lo, std::int64_t hi) {
  // The parser takes `auto& v`, so one helper serves int and int64 members alike; the shower takes
  // int64, which an int widens to.
  return field(
      std::move(name), get, [](std::int64_t v) { return whole_text(v); },
      [lo, hi](std::string_view t, auto& v) { return read_int(t, lo, hi, v); });
}
template <typename Get>
FlightField flag(std::string name, Get get) {
  return field(
      std::move(name), get, [](bool v) { return std::string(v ? "1" : "0"); }, read_flag);
}
template <typename Get>
FlightField text(std::string name, Get get) {
  return field(
      std::move(name), get, [](const std::string& v) { return quote_text(v); }, read_text);
}
template <typename Get>
FlightField colour(std::string name, Get get) {
  return field(std::move(name), get, colour_text, read_colour);
}

// Left and top may be negative down to -kMaxFormSideTwips, while width and height start at 0. The
// prefix `p` already ends in ".", so names come out as "<control>.place.left".
void add_place(std::vector<FlightField>& t, const std::string& p, auto get) {
  t.push_back(whole(
      p + "place.left", [get](auto& r) -> auto& { return get(r).left; }, -kMaxFormSideTwips,
      kMaxFormSideTwips));
  t.push_back(whole(
      p + "place.top", [get](auto& r) -> auto& { return get(r).top; }, -kMaxFormSideTwips,
      kMaxFormSideTwips));
  t.push_back(whole(
      p + "place.width", [get](auto& r) -> auto& { return get(r).width; }, 0, kMaxFormSideTwips));
  t.push_back(whole(
      p + "place.height", [get](auto& r) -> auto& { return get(r).height; }, 0, kMaxFormSideTwips));
}

// Each label contributes its four place fields first, then caption through visible, always in the
// order pushed here.
void add_label(std::vector<FlightField>& t, const std::string& name, auto get) {
  const std::string p = name + ".";
  add_place(
      t, p, [get](auto& r) -> auto& { return get(r).place; });
  t.push_back(field(
      p + "caption", [get](auto& r) -> auto& { return get(r).caption; },
      [](const Caption& v) { return quote_text(v.str()); }, read_caption));
  t.push_back(colour(
      p + "fore", [get](auto& r) -> auto& { return get(r).fore; }));
  t.push_back(colour(
      p + "back", [get](auto& r) -> auto& { return get(r).back; }));
  t.push_back(flag(
      p + "transparent", [get](auto& r) -> auto& { return get(r).transparent; }));
  t.push_back(text(
      p + "font_face", [get](auto& r) -> auto& { return get(r).font_face; }));
  t.push_back(bounded_number(
      p + "font_size", [get](auto& r) -> auto& { return get(r).font_size; }, kMinFontSizePt,
      kMaxFontSizePt));
  t.push_back(flag(
      p + "bold", [get](auto& r) -> auto& { return get(r).bold; }));
  t.push_back(field(
      p + "align", [get](auto& r) -> auto& { return get(r).align; },
      [](Align a) { return std::string(align_text(a)); }, read_align));
  t.push_back(flag(
      p + "framed", [get](auto& r) -> auto& { return get(r).framed; }));
  t.push_back(flag(
      p + "visible", [get](auto& r) -> auto& { return get(r).visible; }));
}

// `shape` decides which elements get fields: an element whose `exists` is false is skipped, so the
// table lists only the labels this panel has. The name uses the array index n as it stands.
template <std::size_t N>
void add_label_array(std::vector<FlightField>& t, Control array, const std::array<Label, N>& shape,
                     std::array<Label, N> FlightRecord::*member) {
  for (std::size_t n = 0; n < N; ++n) {
    if (!shape[n].exists) continue;
    add_label(
        t, control_name(array, static_cast<int>(n)),
        [ member, n ](auto& r) -> auto& { return (r.*member)[n]; });
  }
}

// Each row of the table yields three fields, named "<name>[n].label", "<name>[n].number" and
// "<name>[n].pattern".
void add_diag(std::vector<FlightField>& t, std::string_view name, DiagTable SimState::*member) {
  for (std::size_t n = 0; n < std::tuple_size_v<DiagTable>; ++n) {
    const std::string p = std::string(name) + "[" + std::to_string(n) + "].";
    auto row = [ member, n ](auto& r) -> auto& { return (r.s.*member)[n]; };
    t.push_back(field(
        p + "label", [row](auto& r) -> auto& { return row(r).label; },
        [](const RowText& v) { return quote_text(v); }, read_row_text));
    // A row keeps the value it shows, whenever that is worked out.
    FlightField number_field;
    number_field.name = p + "number";
    // Writes shown(), the value the row displays, rather than the stored number.
    number_field.write = [row](const FlightRecord& r) { return number_text(row(r).shown()); };
    number_field.read = [row](FlightRecord& r, std::string_view text) -> Reason {
      DiagRow& d = row(r);
      // shown_from is cleared before the text is parsed, so it stays cleared even when read_number
      // refuses the text. The row then holds the number read from the file.
      d.shown_from = nullptr;
      return read_number(text, d.number);
    };
    t.push_back(std::move(number_field));
    t.push_back(field(
        p + "pattern", [row](auto& r) -> auto& { return row(r).pattern; },
        [](const RowText& v) { return quote_text(v); }, read_row_pattern));
  }
}

}  // namespace

// The order pushed here is the file order: time, timers, the state's values, both diagnostics
// tables, the form, the labels, the bars, then the pictures' sizes and scales.
std::vector<FlightField> flight_fields(const FlightRecord& shape) {
  std::vector<FlightField> t;
  t.push_back(whole(
      "time", [](auto& r) -> auto& { return r.time; }, 0, Scheduler::kEndOfTime));
  for (int n = Scheduler::kFirst; n <= Scheduler::kLast; ++n) {
    const std::string p = control_name(Control::Timer, n) + ".";
    auto timer = [n](auto& r) -> auto& { return r.timer[static_cast<std::size_t>(n)]; };
    t.push_back(flag(
        p + "enabled", [timer](auto& r) -> auto& { return timer(r).enabled; }));
    t.push_back(whole(
        p + "interval", [timer](auto& r) -> auto& { return timer(r).interval; },
        kMinTimerIntervalMs, kMaxTimerIntervalMs));
    // `due` may run one maximum interval past kEndOfTime, while `time` itself stops at kEndOfTime.
    t.push_back(whole(
        p + "due", [timer](auto& r) -> auto& { return timer(r).due; }, 0,
        Scheduler::kEndOfTime + kMaxTimerIntervalMs));
  }

  // A numeric state field is bounded by the range state_range gives for its name. Every other
  // field is read as quoted text and handed to set_text.
  for (const StateField& f : state_fields()) {
    const std::string name(f.name);
    if (const auto m = f.number()) {
      const ValueRange range = state_range(name);
      t.push_back(bounded_number(
          name, [m](auto& r) -> auto& { return r.s.*m; }, range.low, range.high));
      continue;
    }
    // A text, or a mode written as its text.
    FlightField text_field;
    text_field.name = name;
    // These lambdas hold a reference to the StateField element, so the sequence state_fields()
    // returns must outlive the table.
    text_field.write = [&f](const FlightRecord& r) { return quote_text(f.text(r.s)); };
    text_field.read = [&f](FlightRecord& r, std::string_view written) -> Reason {
      std::string v;
      if (Reason why = read_text(written, v); !why.empty()) return why;
      // set_text refuses a text outside the field's choices; the refusal lists those choices and
      // quotes the text.
      if (!f.set_text(r.s, v)) return "not one of " + f.choices() + ": " + quote_text(v);
      return {};
    };
    t.push_back(std::move(text_field));
  }
  add_diag(t, kDiagLeftName, &SimState::diag_left);
  add_diag(t, kDiagRightName, &SimState::diag_right);

  t.push_back(text(
      std::string(kFormName) + ".caption", [](auto& r) -> auto& { return r.form.caption; }));
  t.push_back(colour(
      std::string(kFormName) + ".background", [](auto& r) -> auto& { return r.form.background; }));
  t.push_back(whole(
      std::string(kFormName) + ".width", [](auto& r) -> auto& { return r.form.width_twips; }, 0,
      kMaxFormSideTwips));
  t.push_back(whole(
      std::string(kFormName) + ".height", [](auto& r) -> auto& { return r.form.height_twips; }, 0,
      kMaxFormSideTwips));

  // Label arrays follow `shape`. The single labels are always listed, from kFirstSingleLabel to
  // kLastSingleLabel.
  add_label_array(t, Control::DisplayWindow, shape.okno, &FlightRecord::okno);
  add_label_array(t, Control::CaptionLabel, shape.etykietka, &FlightRecord::etykietka);
  add_label_array(t, Control::PresetLabel, shape.gotowy_zestaw, &FlightRecord::gotowy_zestaw);
  for (int n = ctl::kFirstSingleLabel; n <= ctl::kLastSingleLabel; ++n)
    add_label(
        t, control_name(Control::SingleLabel, n), [n](auto& r) -> auto& { return r.label[n]; });

  // Each bar is only bounded to int16 here. Whether its range and value agree with the state is
  // checked later, in finish_flight_record.
  for (int n = ctl::kFirstBar; n <= ctl::kLastBar; ++n) {
    const std::string p = control_name(Control::Bar, n) + ".";
    auto bar = [n](auto& r) -> auto& { return r.vscroll[n]; };
    t.push_back(whole(
        p + "min", [bar](auto& r) -> auto& { return bar(r).min; }, kInt16Min, kInt16Max));
    t.push_back(whole(
        p + "max", [bar](auto& r) -> auto& { return bar(r).max; }, kInt16Min, kInt16Max));
    t.push_back(whole(
        p + "large_step", [bar](auto& r) -> auto& { return bar(r).large_step; }, 0, kInt16Max));
    t.push_back(whole(
        p + "value", [bar](auto& r) -> auto& { return bar(r).value; }, kInt16Min, kInt16Max));
  }

  // Starts at 1, because element [0] is unused. A scale of 0 passes here; a nonzero scale below
  // kMinPictureScale is refused only in finish_flight_record.
  for (std::size_t n = 1; n < shape.picture.size(); ++n) {
    const std::string p = control_name(Control::Picture, static_cast<int>(n)) + ".";
    auto pic = [n](auto& r) -> auto& { return r.picture[n]; };
    t.push_back(whole(
        p + "width", [pic](auto& r) -> auto& { return pic(r).width; }, 0, kMaxPictureSidePx));
    t.push_back(whole(
        p + "height", [pic](auto& r) -> auto& { return pic(r).height; }, 0, kMaxPictureSidePx));
    t.push_back(bounded_number(
        p + "scale_width", [pic](auto& r) -> auto& { return pic(r).scale_width; }, 0,
        kMaxPictureScale));
    t.push_back(bounded_number(
        p + "scale_height", [pic](auto& r) -> auto& { return pic(r).scale_height; }, 0,
        kMaxPictureScale));
  }
  return t;
}

std::string picture_image_name(std::size_t picture) {
  return control_name(Control::Picture, static_cast<int>(picture)) + ".image";
}

std::string picture_row_name(std::size_t picture, int row) {
  return control_name(Control::Picture, static_cast<int>(picture)) + ".row" + std::to_string(row);
}

// A name is taken only if it has the prefix, its suffix reads as a whole number in [0,
// kMaxPictureSidePx - 1], and it equals the name picture_row_name builds for that number. Any
// other spelling of the same row number is therefore refused.
bool is_picture_row_name(std::string_view name, std::size_t picture) {
  const std::string prefix = control_name(Control::Picture, static_cast<int>(picture)) + ".row";
  std::int64_t y = 0;
  return name.starts_with(prefix) &&
         read_whole(name.substr(prefix.size()), 0, kMaxPictureSidePx - 1, y).empty() &&
         name == picture_row_name(picture, static_cast<int>(y));
}

Reason finish_flight_record(FlightRecord& r) {
  // min and max may come in either order. For example, min 10, max 0 and value 5 passes, while
  // value 11 is refused.
  for (std::size_t n = 1; n < r.vscroll.size(); ++n) {
    const FlightRecord::Bar& b = r.vscroll[n];
    if (b.value < std::min(b.min, b.max) || b.value > std::max(b.min, b.max))
      return control_name(Control::Bar, static_cast<int>(n)) +
             ".value lies outside its min and max";
  }
  // These two values reach the state only through the bars' lines. They must be stored before the
  // loop below compares every bar with bar_position, which is worked out from the state.
  r.s.throttle_lever = r.vscroll[ctl::kThrottleLever].value;
  r.s.vertical_range = {r.vscroll[ctl::kVerticalBar].min, r.vscroll[ctl::kVerticalBar].max};
  for (int n = ctl::kFirstBar; n <= ctl::kLastBar; ++n) {
    // Every other line of a bar says again what the state says.
    const FlightRecord::Bar& b = r.vscroll[static_cast<std::size_t>(n)];
    const ScrollBar::Position shown = bar_position(r.s, n);
    const std::string bar = control_name(Control::Bar, n);
    // For example, if the state gives a range of 0 to 100 and the file says 0 to 200, the refusal
    // names both ranges.
    if (b.min != shown.min || b.max != shown.max)
      return bar + " has the range " + std::to_string(shown.min) + " to " +
             std::to_string(shown.max) + " on this panel, not " + std::to_string(b.min) + " to " +
             std::to_string(b.max);
    if (b.value != shown.value)
      return bar + ".value " + std::to_string(b.value) + " is not the " +
             std::to_string(shown.value) + " its setpoint gives";
  }
  for (int n = Scheduler::kFirst; n <= Scheduler::kLast; ++n) {
    const Scheduler::Phase& t = r.timer[static_cast<std::size_t>(n)];
    // Only an enabled timer with a positive interval must be due at or after the time. For
    // example, with time 5000, a due of 4000 is refused, while a disabled timer may hold any due.
    if (t.enabled && t.interval > 0 && t.due < r.time)
      return control_name(Control::Timer, n) + ".due lies before the time";
  }
  for (std::size_t n = 1; n < r.picture.size(); ++n) {
    const SurfaceImage& p = r.picture[n];
    // Units far smaller than a pixel put every drawing beyond any finite pixel.
    const auto tiny = [](double scale) { return scale != 0 && scale < kMinPictureScale; };
    if (tiny(p.scale_width) || tiny(p.scale_height))
      return control_name(Control::Picture, static_cast<int>(n)) + " has a scale of 0 (none) or " +
             range_text({kMinPictureScale, kMaxPictureScale}) + " units, not " +
             number_text(p.scale_width) + " x " + number_text(p.scale_height);
  }
  // An empty Reason means every relation holds and the record may be applied.
  return {};
}

}  // namespace fd
