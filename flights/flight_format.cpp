/*
 * Writes a flight record as text and reads such text back, refusing anything out of shape with a
 * reason naming the line. write_flight emits the header, each schema field, each picture's marker
 * and rows, the condition lines, the gains that are set, and the end line. read_flight checks the
 * header and version, checks that the end line is last, then files every NAME=VALUE line in a map
 * keyed by name. It then takes the names in a fixed order through `take`, which marks each one
 * used. Any line left unused is refused, and finish_flight_record has the final say.
 */
#include "flights/flight_format.h"

#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <string_view>
#include <vector>

#include "core/gain_overrides.h"
#include "core/text_codec.h"
#include "flights/flight_conditions.h"
#include "flights/flight_schema.h"

namespace fd {

namespace {

constexpr std::string_view kMagic = "flightdeck-flight";
constexpr std::string_view kEnd = "end";
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The lines of a text one by one, without their line ends ("\n", or "\r\n").
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}
  bool next(std::string_view& line) {
    if (rest_.empty()) return false;
    const std::size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    // With no '\n' left, the rest is the last line. A text ending in "\n" therefore yields no
    // empty line after it, because rest_ is empty by then.
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    // Only one '\r' is stripped, so "x\r\r\n" reads as "x\r".
    if (line.ends_with('\r')) line.remove_suffix(1);
    return true;
  }

 private:
  std::string_view rest_;
};

// "tune.altitude.kp": a gain the student set (core/gain_overrides.h).
std::string tuned_gain_name(std::size_t slot) {
  const GainSlot& g = gain_slots()[slot];
  return "tune." + std::string(g.loop_name) + "." + std::string(g.param_name);
}

}  // namespace

void write_flight(std::ostream& out, const FlightRecord& record) {
  out << kMagic << ' ' << kFlightFileVersion << '\n';
  for (const FlightField& f : flight_fields(record))
    out << f.name << '=' << f.write(record) << '\n';
  // Picture slots start at 1 here and in read_flight, so slot 0 is neither written nor read.
  for (std::size_t n = 1; n < record.picture.size(); ++n) {
    const SurfaceImage& p = record.picture[n];
    // A picture is written as rows only when its pixel count matches its size: for example, 4×3
    // needs exactly 12 pixels. Otherwise it is written as "none", with no rows.
    const bool kept =
        !p.pixels.empty() && p.pixels.size() == static_cast<std::size_t>(p.width) * p.height;
    out << picture_image_name(n) << '=' << (kept ? "rows" : "none") << '\n';
    if (!kept) continue;
    // Row y is the `width` pixels that start at y*width.
    for (int y = 0; y < p.height; ++y)
      out << picture_row_name(n, y) << '='
          << row_text(p.pixels, static_cast<std::size_t>(y) * p.width, p.width) << '\n';
  }
  write_condition_lines(out, record.s.conditions);
  // The student's gains, only those set: a flight without them saves as it always did.
  for (std::size_t i = 0; i < kGainSlotCount; ++i)
    if (const auto& v = record.s.tuning.value[i])
      out << tuned_gain_name(i) << '=' << number_text(*v) << '\n';
  out << kEnd << '\n';
}

std::string read_flight(std::string_view text, FlightRecord& record) {
  struct LineValue {
    std::string_view text;
    long long line = 0;
    bool used = false;
  };
  // The mark is removed before the emptiness check, so a file holding only a byte-order mark is
  // reported as "empty file".
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  if (text.empty()) return "empty file";
  Lines lines(text);
  std::string_view line;
  lines.next(line);
  const std::string prefix = std::string(kMagic) + " ";
  if (!line.starts_with(prefix))
    return "not a saved flight (the first line is not \"" + std::string(kMagic) + " VERSION\")";
  std::int64_t version = 0;
  // The version is the whole rest of the first line after "flightdeck-flight ", read as an integer
  // from 0 to INT_MAX.
  if (!read_whole(line.substr(prefix.size()), 0, kIntMax, version).empty())
    return "not a saved flight (no format version on the first line)";
  if (version != kFlightFileVersion)
    return "saved in format version " + whole_text(version) + "; this program reads version " +
           whole_text(kFlightFileVersion);
  // The end first, so that a file cut short is named as such whatever its last line holds.
  {
    Lines scan(text);
    long long number = 0;
    bool ended = false;
    while (scan.next(line)) {
      ++number;
      if (ended) return "line " + whole_text(number) + ": text after the end line";
      ended = number > 1 && line == kEnd;
    }
    if (!ended) return "truncated (no end line)";
  }

  // Every name the file may hold, so that a stray one is named before anything is missing.
  std::set<std::string, std::less<>> known;
  for (const FlightField& f : flight_fields(record)) known.insert(f.name);
  for (std::size_t n = 1; n < record.picture.size(); ++n) known.insert(picture_image_name(n));
  for (std::size_t i = 0; i < kGainSlotCount; ++i) known.insert(tuned_gain_name(i));
  const auto is_known = [&](std::string_view name) {
    // Condition lines and picture rows are matched by pattern rather than listed, since how many
    // of them a file holds depends on its contents.
    if (known.contains(name) || is_condition_line_name(name)) return true;
    for (std::size_t n = 1; n < record.picture.size(); ++n)
      if (is_picture_row_name(name, n)) return true;
    return false;
  };
  std::map<std::string, LineValue, std::less<>> values;
  // The scan above guarantees that the last line is the only end line, so this loop reads every
  // line between the header and the end.
  for (long long number = 2; lines.next(line) && line != kEnd; ++number) {
    const std::size_t eq = line.find('=');
    // An empty name is refused, but an empty value is passed on to the field's reader.
    if (eq == std::string_view::npos || eq == 0)
      return "line " + whole_text(number) + ": not NAME=VALUE";
    const std::string_view name = line.substr(0, eq);
    if (!is_known(name)) return "line " + whole_text(number) + ": unknown name " + excerpt(name);
    const auto [it, added] =
        values.try_emplace(std::string(name), LineValue{line.substr(eq + 1), number});
    if (!added) return "line " + whole_text(number) + ": " + it->first + " is given twice";
  }

  // Finds a name, marks it used and runs `read` on its value. A failure comes back prefixed with
  // the line number and the name, and a name that is absent gives "missing NAME".
  auto take = [&](const std::string& name, const auto& read) -> Reason {
    const auto it = values.find(name);
    if (it == values.end()) return "missing " + name;
    it->second.used = true;
    Reason why = read(it->second.text);
    if (!why.empty()) return "line " + whole_text(it->second.line) + ": " + name + ": " + why;
    return {};
  };
  for (const FlightField& f : flight_fields(record)) {
    Reason why = take(f.name, [&](std::string_view t) { return f.read(record, t); });
    if (!why.empty()) return why;
  }
  for (std::size_t n = 1; n < record.picture.size(); ++n) {
    SurfaceImage& p = record.picture[n];
    // The pixels are cleared even for "none", so a picture saved without rows reads back empty and
    // would be saved as "none" again.
    p.pixels.clear();
    bool kept = false;
    Reason why = take(picture_image_name(n), [&](std::string_view t) -> Reason {
      if (t != "rows" && t != "none") return "not rows or none: " + quoted_excerpt(t);
      kept = t == "rows";
      return {};
    });
    if (!why.empty()) return why;
    if (!kept) continue;
    p.pixels.reserve(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
      why = take(picture_row_name(n, y),
                 [&](std::string_view t) { return read_row(t, p.width, p.pixels); });
      if (!why.empty()) return why;
    }
  }
  // The conditions, in their order; none without the section.
  record.s.conditions = {};
  for (std::size_t n = 0; n < kMaxConditionLines && values.contains(condition_line_name(n)); ++n) {
    Reason why = take(condition_line_name(n), [&](std::string_view t) {
      return read_condition_line(t, record.s.conditions);
    });
    if (!why.empty()) return why;
  }
  // The student's gains, each optional, in their order (so that a lower limit is checked
  // against the upper one read before it is not: the upper comes after).
  record.s.tuning = {};
  for (std::size_t i = 0; i < kGainSlotCount; ++i) {
    const auto it = values.find(tuned_gain_name(i));
    if (it == values.end()) continue;
    Reason why = take(it->first, [&](std::string_view t) -> Reason {
      double v = 0;
      Reason bad = read_number(t, v);
      if (!bad.empty()) return bad;
      bad = gain_refusal(record.s.tuning, i, v);
      if (!bad.empty()) return bad;
      record.s.tuning.value[i] = v;
      return {};
    });
    if (!why.empty()) return why;
  }
  // Rows beyond a picture's height, or of a picture that keeps none.
  for (const auto& [name, v] : values)
    if (!v.used) return "line " + whole_text(v.line) + ": unknown name " + name;
  return finish_flight_record(record);
}

}  // namespace fd
