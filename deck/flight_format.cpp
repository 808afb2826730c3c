/*
 * Writes and reads the saved-flight text: a first line of the magic word and format version, a
 * NAME=VALUE line per flight field, for each picture from index 1 a rows-or-none line and then a
 * line per pixel row, and a closing end line. Reading loads all lines, checks the first line and
 * the end line, maps names to values, refuses repeated or unknown names, takes fields and pictures
 * in the order writing gives them, and refuses any line left untaken.
 */
#include "deck/flight_format.h"

#include <functional>
#include <istream>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <string_view>
#include <vector>

#include "core/text_codec.h"
#include "deck/flight_schema.h"

namespace fd {

namespace {
constexpr std::string_view kMagic = "flightdeck-flight";
constexpr std::string_view kEnd = "end";
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
}  // namespace

void write_flight(std::ostream& out, const FlightRecord& record) {
  out << kMagic << ' ' << kFlightFileVersion << '\n';
  for (const FlightField& f : flight_fields(record))
    out << f.name << '=' << f.write(record) << '\n';
  for (std::size_t n = 1; n < record.picture.size(); ++n) {
    const SurfaceImage& p = record.picture[n];
    // An image whose pixel count is not width times height is written as none, with no row lines.
    const bool kept =
        !p.pixels.empty() && p.pixels.size() == static_cast<std::size_t>(p.width) * p.height;
    out << picture_image_name(n) << '=' << (kept ? "rows" : "none") << '\n';
    if (!kept) continue;
    for (int y = 0; y < p.height; ++y)
      out << picture_row_name(n, y) << '='
          << row_text(p.pixels, static_cast<std::size_t>(y) * p.width, p.width) << '\n';
  }
  out << kEnd << '\n';
}

std::string read_flight(std::istream& in, FlightRecord& record) {
  struct Line {
    std::string value;
    long long number = 0;
    bool used = false;
  };
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  // bad marks a read failure; reaching the end of the file only sets eof and fail, which end the
  // loop normally.
  if (in.bad()) return "cannot be read to its end";
  if (lines.empty()) return "empty file";

  const std::string prefix = std::string(kMagic) + " ";
  if (!lines.front().starts_with(prefix))
    return "not a saved flight (the first line is not \"" + std::string(kMagic) + " VERSION\")";
  std::int64_t version = 0;
  if (!read_whole(std::string_view(lines.front()).substr(prefix.size()), 0, kIntMax, version)
           .empty())
    return "not a saved flight (no format version on the first line)";
  // Any version but kFlightFileVersion, older or newer, is refused.
  if (version != kFlightFileVersion)
    return "saved in format version " + whole_text(version) + "; this program reads version " +
           whole_text(kFlightFileVersion);
  std::size_t end = 1;
  while (end < lines.size() && lines[end] != kEnd) ++end;
  if (end == lines.size()) return "truncated (no end line)";
  if (end + 1 < lines.size()) return "line " + whole_text(end + 2) + ": text after the end line";

  std::map<std::string, Line, std::less<>> values;
  for (std::size_t i = 1; i < end; ++i) {
    const std::string& line = lines[i];
    const long long number = static_cast<long long>(i) + 1;
    const std::size_t eq = line.find('=');
    // Only the first = splits, so a value may hold = or be empty, but a name may not be empty.
    if (eq == std::string::npos || eq == 0)
      return "line " + whole_text(number) + ": not NAME=VALUE";
    const auto [it, added] =
        values.try_emplace(line.substr(0, eq), Line{line.substr(eq + 1), number});
    if (!added) return "line " + whole_text(number) + ": " + it->first + " is given twice";
  }

  // Every name the file may hold, so that a stray one is named before anything is missing.
  std::set<std::string, std::less<>> known;
  for (const FlightField& f : flight_fields(record)) known.insert(f.name);
  for (std::size_t n = 1; n < record.picture.size(); ++n) known.insert(picture_image_name(n));
  for (const auto& [name, l] : values) {
    if (known.contains(name)) continue;
    bool row = false;
    // Row names pass if is_picture_row_name accepts them for some picture index; whether a row is
    // read at all is settled by the used flags at the end.
    for (std::size_t n = 1; n < record.picture.size() && !row; ++n)
      row = is_picture_row_name(name, n);
    if (!row) return "line " + whole_text(l.number) + ": unknown name " + name;
  }

  auto take = [&](const std::string& name, const auto& read) -> Reason {
    const auto it = values.find(name);
    // A missing name is reported with no line number, as no line holds it.
    if (it == values.end()) return "missing " + name;
    it->second.used = true;
    Reason why = read(it->second.value);
    if (!why.empty()) return "line " + whole_text(it->second.number) + ": " + name + ": " + why;
    return {};
  };
  for (const FlightField& f : flight_fields(record)) {
    Reason why = take(f.name, [&](std::string_view t) { return f.read(record, t); });
    if (!why.empty()) return why;
  }
  for (std::size_t n = 1; n < record.picture.size(); ++n) {
    SurfaceImage& p = record.picture[n];
    // Cleared first so an image marked none is read back with no pixels.
    p.pixels.clear();
    bool kept = false;
    Reason why = take(picture_image_name(n), [&](std::string_view t) -> Reason {
      if (t != "rows" && t != "none") return "not rows or none: " + quote_text(t);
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
  // A line that passed the name checks but was never taken, as a row line under an image marked
  // none would be, is refused here as unknown.
  for (const auto& [name, l] : values)
    if (!l.used) return "line " + whole_text(l.number) + ": unknown name " + name;
  return finish_flight_record(record);
}

}  // namespace fd
