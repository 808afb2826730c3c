#include "deck/flight_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/state_fields.h"

namespace fd {

namespace {

constexpr std::string_view kMagic = "flightdeck-flight";
constexpr std::string_view kEnd = "end";
constexpr int kMaxSidePx = 16384;
constexpr int kInt16Min = -32768;
constexpr int kInt16Max = 32767;
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

constexpr std::size_t kMaxPatternBytes = 32;

// ---- Values as text -------------------------------------------------------------------------

std::string number_text(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string whole_text(std::int64_t v) { return std::to_string(v); }

std::string quote_text(std::string_view text) {
  std::string q = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        q += "\\\"";
        break;
      case '\\':
        q += "\\\\";
        break;
      case '\n':
        q += "\\n";
        break;
      case '\r':
        q += "\\r";
        break;
      case '\t':
        q += "\\t";
        break;
      default:
        q += c;
    }
  }
  return q + "\"";
}

const char* const kHex = "0123456789abcdef";

std::string colour_text(Rgb c) {
  std::string t = "#";
  for (std::uint8_t v : {c.r, c.g, c.b}) {
    t += kHex[v >> 4];
    t += kHex[v & 15];
  }
  return t;
}

std::string_view align_text(Align a) {
  return a == Align::Left ? "left" : a == Align::Centre ? "centre" : "right";
}

// A reason a value was refused, empty when it was read.
using Reason = std::string;

Reason read_number(std::string_view t, double& v) {
  double x = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), x);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
    return "not a number: " + quote_text(t);
  if (!std::isfinite(x)) return "not a finite number: " + quote_text(t);
  v = x;
  return {};
}

Reason read_whole(std::string_view t, std::int64_t lo, std::int64_t hi, std::int64_t& v) {
  std::int64_t x = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), x);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
    return "not a whole number: " + quote_text(t);
  if (x < lo || x > hi)
    return "out of range " + whole_text(lo) + " to " + whole_text(hi) + ": " + std::string(t);
  v = x;
  return {};
}

template <typename Int>
Reason read_int(std::string_view t, std::int64_t lo, std::int64_t hi, Int& v) {
  std::int64_t x = 0;
  Reason why = read_whole(t, lo, hi, x);
  if (why.empty()) v = static_cast<Int>(x);
  return why;
}

Reason read_flag(std::string_view t, bool& v) {
  if (t != "0" && t != "1") return "not 0 or 1: " + quote_text(t);
  v = t == "1";
  return {};
}

Reason read_text(std::string_view t, std::string& v) {
  if (t.size() < 2 || t.front() != '"' || t.back() != '"') return "not a quoted text";
  std::string out;
  for (std::size_t i = 1; i + 1 < t.size(); ++i) {
    char c = t[i];
    if (c == '"') return "a bare double quote inside a text";
    if (c == '\\') {
      if (i + 2 >= t.size()) return "a text ends in a backslash";
      switch (t[++i]) {
        case '"':
          c = '"';
          break;
        case '\\':
          c = '\\';
          break;
        case 'n':
          c = '\n';
          break;
        case 'r':
          c = '\r';
          break;
        case 't':
          c = '\t';
          break;
        default:
          return "an unknown escape in a text";
      }
    }
    out += c;
  }
  v = std::move(out);
  return {};
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool parse_rgb(std::string_view t, Rgb& v) {
  if (t.size() != 6) return false;
  std::uint8_t parts[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = hex_digit(t[2 * i]);
    const int lo = hex_digit(t[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    parts[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  v = {parts[0], parts[1], parts[2]};
  return true;
}

Reason read_colour(std::string_view t, Rgb& v) {
  if (t.empty() || t.front() != '#' || !parse_rgb(t.substr(1), v))
    return "not a colour #rrggbb: " + quote_text(t);
  return {};
}

Reason read_align(std::string_view t, Align& v) {
  for (Align a : {Align::Left, Align::Centre, Align::Right})
    if (t == align_text(a)) {
      v = a;
      return {};
    }
  return "not left, centre or right: " + quote_text(t);
}

Reason read_pattern(std::string_view t, std::string& v) {
  std::string text;
  if (Reason why = read_text(t, text); !why.empty()) return why;
  if (text.size() > kMaxPatternBytes || text.find_first_not_of("0#.") != std::string::npos)
    return "not a number pattern: " + std::string(t);
  v = std::move(text);
  return {};
}

// A picture's row: runs of "COUNT*rrggbb" separated by spaces, as wide as the picture.
std::string row_text(const std::vector<Rgb>& pixels, std::size_t from, int width) {
  std::string t;
  for (int x = 0; x < width;) {
    const Rgb c = pixels[from + static_cast<std::size_t>(x)];
    int run = 1;
    while (x + run < width && pixels[from + static_cast<std::size_t>(x + run)] == c) ++run;
    if (!t.empty()) t += ' ';
    t += std::to_string(run) + "*" + colour_text(c).substr(1);
    x += run;
  }
  return t;
}

Reason read_row(std::string_view t, int width, std::vector<Rgb>& pixels) {
  int filled = 0;
  while (!t.empty()) {
    const std::size_t end = std::min(t.find(' '), t.size());
    const std::string_view run = t.substr(0, end);
    t.remove_prefix(end == t.size() ? end : end + 1);
    const std::size_t star = run.find('*');
    int count = 0;
    Rgb c;
    const char* count_end = run.data() + std::min(star, run.size());
    const auto r = std::from_chars(run.data(), count_end, count);
    if (star == std::string_view::npos || r.ec != std::errc() || r.ptr != count_end || count <= 0 ||
        !parse_rgb(run.substr(star + 1), c))
      return "not a row of COUNT*rrggbb runs";
    if (count > width - filled) return "a row wider than the picture";
    pixels.insert(pixels.end(), static_cast<std::size_t>(count), c);
    filled += count;
  }
  if (filled != width) return "a row narrower than the picture";
  return {};
}

// ---- The table of values --------------------------------------------------------------------

struct Field {
  std::string name;
  std::function<std::string(const FlightRecord&)> write;
  std::function<Reason(FlightRecord&, std::string_view)> read;
};

// `get` is a generic lambda giving the value's place in a record, const or not.
template <typename Get, typename Show, typename Parse>
Field field(std::string name, Get get, Show show, Parse parse) {
  Field f;
  f.name = std::move(name);
  f.write = [get, show](const FlightRecord& r) -> std::string { return show(get(r)); };
  f.read = [get, parse](FlightRecord& r, std::string_view t) -> Reason { return parse(t, get(r)); };
  return f;
}

template <typename Get>
Field number(std::string name, Get get) {
  return field(std::move(name), get, number_text, read_number);
}
template <typename Get>
Field whole(std::string name, Get get, std::int64_t lo, std::int64_t hi) {
  return field(
      std::move(name), get, [](std::int64_t v) { return whole_text(v); },
      [lo, hi](std::string_view t, auto& v) { return read_int(t, lo, hi, v); });
}
template <typename Get>
Field flag(std::string name, Get get) {
  return field(
      std::move(name), get, [](bool v) { return std::string(v ? "1" : "0"); }, read_flag);
}
template <typename Get>
Field text(std::string name, Get get) {
  return field(
      std::move(name), get, [](const std::string& v) { return quote_text(v); }, read_text);
}
template <typename Get>
Field colour(std::string name, Get get) {
  return field(std::move(name), get, colour_text, read_colour);
}

void add_place(std::vector<Field>& t, const std::string& p, auto get) {
  t.push_back(whole(
      p + "place.left", [get](auto& r) -> auto& { return get(r).left; }, kInt16Min, kIntMax));
  t.push_back(whole(
      p + "place.top", [get](auto& r) -> auto& { return get(r).top; }, kInt16Min, kIntMax));
  t.push_back(whole(
      p + "place.width", [get](auto& r) -> auto& { return get(r).width; }, 0, kIntMax));
  t.push_back(whole(
      p + "place.height", [get](auto& r) -> auto& { return get(r).height; }, 0, kIntMax));
}

void add_label(std::vector<Field>& t, const std::string& name, auto get) {
  const std::string p = name + ".";
  add_place(
      t, p, [get](auto& r) -> auto& { return get(r).place; });
  t.push_back(text(
      p + "caption", [get](auto& r) -> auto& { return get(r).caption; }));
  t.push_back(colour(
      p + "fore", [get](auto& r) -> auto& { return get(r).fore; }));
  t.push_back(colour(
      p + "back", [get](auto& r) -> auto& { return get(r).back; }));
  t.push_back(flag(
      p + "transparent", [get](auto& r) -> auto& { return get(r).transparent; }));
  t.push_back(text(
      p + "font_face", [get](auto& r) -> auto& { return get(r).font_face; }));
  t.push_back(number(
      p + "font_size", [get](auto& r) -> auto& { return get(r).font_size; }));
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

template <std::size_t N>
void add_label_array(std::vector<Field>& t, std::string_view name,
                     const std::array<Label, N>& shape,
                     std::array<Label, N> FlightRecord::*member) {
  for (std::size_t n = 0; n < N; ++n) {
    if (!shape[n].exists) continue;
    add_label(
        t, std::string(name) + "[" + std::to_string(n) + "]",
        [ member, n ](auto& r) -> auto& { return (r.*member)[n]; });
  }
}

void add_diag(std::vector<Field>& t, std::string_view name, DiagTable SimState::*member) {
  for (std::size_t n = 0; n < std::tuple_size_v<DiagTable>; ++n) {
    const std::string p = std::string(name) + "[" + std::to_string(n) + "].";
    auto row = [ member, n ](auto& r) -> auto& { return (r.s.*member)[n]; };
    t.push_back(text(
        p + "label", [row](auto& r) -> auto& { return row(r).label; }));
    t.push_back(number(
        p + "number", [row](auto& r) -> auto& { return row(r).number; }));
    t.push_back(field(
        p + "pattern", [row](auto& r) -> auto& { return row(r).pattern; },
        [](const std::string& v) { return quote_text(v); }, read_pattern));
  }
}

// Every value of a record of this shape, in file order; picture rows are added apart.
std::vector<Field> fields(const FlightRecord& shape) {
  std::vector<Field> t;
  t.push_back(whole(
      "time", [](auto& r) -> auto& { return r.time; }, 0, kInt64Max));
  for (int n = Scheduler::kFirst; n <= Scheduler::kLast; ++n) {
    const std::string p = "Timer" + std::to_string(n) + ".";
    auto timer = [n](auto& r) -> auto& { return r.timer[static_cast<std::size_t>(n)]; };
    t.push_back(flag(
        p + "enabled", [timer](auto& r) -> auto& { return timer(r).enabled; }));
    t.push_back(whole(
        p + "interval", [timer](auto& r) -> auto& { return timer(r).interval; }, 0, kIntMax));
    t.push_back(whole(
        p + "due", [timer](auto& r) -> auto& { return timer(r).due; }, 0, kInt64Max));
  }

  for (const StateField& f : state_fields()) {
    const std::string name(f.name);
    if (const auto m = std::get_if<double SimState::*>(&f.member)) {
      t.push_back(number(
          name, [m = *m](auto& r) -> auto& { return r.s.*m; }));
    } else {
      const auto s = std::get<std::string SimState::*>(f.member);
      t.push_back(text(
          name, [s](auto& r) -> auto& { return r.s.*s; }));
    }
  }
  add_diag(t, "diag_left", &SimState::diag_left);
  add_diag(t, "diag_right", &SimState::diag_right);

  t.push_back(text(
      "Form1.caption", [](auto& r) -> auto& { return r.form.caption; }));
  t.push_back(colour(
      "Form1.background", [](auto& r) -> auto& { return r.form.background; }));
  t.push_back(whole(
      "Form1.width", [](auto& r) -> auto& { return r.form.width_twips; }, 0, kIntMax));
  t.push_back(whole(
      "Form1.height", [](auto& r) -> auto& { return r.form.height_twips; }, 0, kIntMax));

  add_label_array(t, "Okno_wyswietlania", shape.okno, &FlightRecord::okno);
  add_label_array(t, "Etykietka", shape.etykietka, &FlightRecord::etykietka);
  add_label_array(t, "gotowy_zestaw", shape.gotowy_zestaw, &FlightRecord::gotowy_zestaw);
  for (int n = ctl::kFirstSingleLabel; n <= ctl::kLastSingleLabel; ++n)
    add_label(
        t, "Label" + std::to_string(n), [n](auto& r) -> auto& { return r.label[n]; });

  for (int n = ctl::kFirstBar; n <= ctl::kLastBar; ++n) {
    const std::string p = "VScroll" + std::to_string(n) + ".";
    auto bar = [n](auto& r) -> auto& { return r.vscroll[n]; };
    t.push_back(whole(
        p + "min", [bar](auto& r) -> auto& { return bar(r).min; }, kInt16Min, kInt16Max));
    t.push_back(whole(
        p + "max", [bar](auto& r) -> auto& { return bar(r).max; }, kInt16Min, kInt16Max));
    t.push_back(whole(
        p + "large_step", [bar](auto& r) -> auto& { return bar(r).large_step; }, 0, kIntMax));
    t.push_back(whole(
        p + "value", [bar](auto& r) -> auto& { return bar(r).value; }, kInt16Min, kInt16Max));
  }

  for (std::size_t n = 1; n < shape.picture.size(); ++n) {
    const std::string p = "Picture" + std::to_string(n) + ".";
    auto pic = [n](auto& r) -> auto& { return r.picture[n]; };
    t.push_back(whole(
        p + "width", [pic](auto& r) -> auto& { return pic(r).width; }, 0, kMaxSidePx));
    t.push_back(whole(
        p + "height", [pic](auto& r) -> auto& { return pic(r).height; }, 0, kMaxSidePx));
    t.push_back(number(
        p + "scale_width", [pic](auto& r) -> auto& { return pic(r).scale_width; }));
    t.push_back(number(
        p + "scale_height", [pic](auto& r) -> auto& { return pic(r).scale_height; }));
  }
  return t;
}

std::string row_name(std::size_t picture, int row) {
  return "Picture" + std::to_string(picture) + ".row" + std::to_string(row);
}
std::string image_name(std::size_t picture) {
  return "Picture" + std::to_string(picture) + ".image";
}

// ---- Checks across values -------------------------------------------------------------------

Reason check_record(const FlightRecord& r) {
  for (std::size_t n = 1; n < r.vscroll.size(); ++n) {
    const FlightRecord::Bar& b = r.vscroll[n];
    if (b.value < std::min(b.min, b.max) || b.value > std::max(b.min, b.max))
      return "VScroll" + std::to_string(n) + ".value lies outside its min and max";
  }
  for (int n = Scheduler::kFirst; n <= Scheduler::kLast; ++n) {
    const Scheduler::Phase& t = r.timer[static_cast<std::size_t>(n)];
    if (t.enabled && t.interval > 0 && t.due < r.time)
      return "Timer" + std::to_string(n) + ".due lies before the time";
  }
  for (std::size_t n = 1; n < r.picture.size(); ++n) {
    const SurfaceImage& p = r.picture[n];
    if (p.scale_width < 0 || p.scale_height < 0)
      return "Picture" + std::to_string(n) + " has a negative scale";
  }
  return {};
}

}  // namespace

void write_flight(std::ostream& out, const FlightRecord& record) {
  out << kMagic << ' ' << kFlightFileVersion << '\n';
  for (const Field& f : fields(record)) out << f.name << '=' << f.write(record) << '\n';
  for (std::size_t n = 1; n < record.picture.size(); ++n) {
    const SurfaceImage& p = record.picture[n];
    const bool kept =
        !p.pixels.empty() && p.pixels.size() == static_cast<std::size_t>(p.width) * p.height;
    out << image_name(n) << '=' << (kept ? "rows" : "none") << '\n';
    if (!kept) continue;
    for (int y = 0; y < p.height; ++y)
      out << row_name(n, y) << '='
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
  if (in.bad()) return "cannot be read to its end";
  if (lines.empty()) return "empty file";

  const std::string prefix = std::string(kMagic) + " ";
  if (!lines.front().starts_with(prefix))
    return "not a saved flight (the first line is not \"" + std::string(kMagic) + " VERSION\")";
  std::int64_t version = 0;
  if (!read_whole(std::string_view(lines.front()).substr(prefix.size()), 0, kIntMax, version)
           .empty())
    return "not a saved flight (no format version on the first line)";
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
    if (eq == std::string::npos || eq == 0)
      return "line " + whole_text(number) + ": not NAME=VALUE";
    const auto [it, added] =
        values.try_emplace(line.substr(0, eq), Line{line.substr(eq + 1), number});
    if (!added) return "line " + whole_text(number) + ": " + it->first + " is given twice";
  }

  // Every name the file may hold, so that a stray one is named before anything is missing.
  std::set<std::string, std::less<>> known;
  for (const Field& f : fields(record)) known.insert(f.name);
  for (std::size_t n = 1; n < record.picture.size(); ++n) known.insert(image_name(n));
  for (const auto& [name, l] : values) {
    if (known.contains(name)) continue;
    bool row = false;
    for (std::size_t n = 1; n < record.picture.size() && !row; ++n) {
      const std::string p = "Picture" + std::to_string(n) + ".row";
      std::int64_t y = 0;
      row = name.starts_with(p) &&
            read_whole(std::string_view(name).substr(p.size()), 0, kMaxSidePx - 1, y).empty() &&
            name == row_name(n, static_cast<int>(y));
    }
    if (!row) return "line " + whole_text(l.number) + ": unknown name " + name;
  }

  auto take = [&](const std::string& name, const auto& read) -> Reason {
    const auto it = values.find(name);
    if (it == values.end()) return "missing " + name;
    it->second.used = true;
    Reason why = read(it->second.value);
    if (!why.empty()) return "line " + whole_text(it->second.number) + ": " + name + ": " + why;
    return {};
  };
  for (const Field& f : fields(record)) {
    Reason why = take(f.name, [&](std::string_view t) { return f.read(record, t); });
    if (!why.empty()) return why;
  }
  for (std::size_t n = 1; n < record.picture.size(); ++n) {
    SurfaceImage& p = record.picture[n];
    p.pixels.clear();
    bool kept = false;
    Reason why = take(image_name(n), [&](std::string_view t) -> Reason {
      if (t != "rows" && t != "none") return "not rows or none: " + quote_text(t);
      kept = t == "rows";
      return {};
    });
    if (!why.empty()) return why;
    if (!kept) continue;
    p.pixels.reserve(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
      why =
          take(row_name(n, y), [&](std::string_view t) { return read_row(t, p.width, p.pixels); });
      if (!why.empty()) return why;
    }
  }
  for (const auto& [name, l] : values)
    if (!l.used) return "line " + whole_text(l.number) + ": unknown name " + name;
  return check_record(record);
}

std::string save_flight(const Sim& sim, const std::string& path) {
  std::ostringstream text;
  write_flight(text, capture_flight(sim));
  const std::string bytes = text.str();

  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temp = (folder / (target.filename().string() + ".saving-XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return path + ": cannot save: " + std::strerror(errno);
  auto fail = [&](int error) {
    ::close(fd);
    ::unlink(temp.c_str());
    return path + ": cannot save: " + std::strerror(error);
  };
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    done += static_cast<std::size_t>(n);
  }
  // A saved flight is readable by its owner's group and others, as any file the user writes.
  if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return path + ": cannot save: " + std::strerror(error);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return path + ": cannot save: " + std::strerror(error);
  }
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

std::string open_flight(Sim& sim, const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return path + ": is a folder, not a saved flight";
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot open: " + std::strerror(errno);
  FlightRecord staged = capture_flight(sim);
  const std::string why = read_flight(in, staged);
  if (!why.empty()) return path + ": " + why;
  apply_flight(sim, staged);
  return {};
}

}  // namespace fd
