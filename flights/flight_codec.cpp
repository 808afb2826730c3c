/*
 * Writes and reads the text form of each kind of value a saved flight holds. Every writer produces
 * a form its reader accepts back. Every reader checks the text and returns an empty reason when it
 * was read, or a reason naming an excerpt of the text otherwise. Picture rows are written as
 * colour runs and read back against the picture's width.
 */
#include "flights/flight_codec.h"

#include <charconv>

#include "core/text_codec.h"

namespace fd {

namespace {
// A number pattern may hold at most 32 bytes, all of them '0', '#' or '.'.
constexpr std::size_t kMaxPatternBytes = 32;
const char* const kHex = "0123456789abcdef";

// Only lowercase hex digits count; an uppercase digit gives -1 and so a refusal, matching the
// lowercase that `colour_text` writes.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads exactly six hex digits, two per channel, so "ff8000" gives 255, 128, 0. `v` is assigned
// only after all three pass.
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

// The pattern is read as a quoted text first, so its quoting and size rules apply before the
// character check.
Reason read_pattern(std::string_view t, std::string& v) {
  std::string text;
  if (Reason why = read_text(t, text); !why.empty()) return why;
  if (text.size() > kMaxPatternBytes || text.find_first_not_of("0#.") != std::string::npos)
    return "not a number pattern: " + quoted_excerpt(t);
  v = std::move(text);
  return {};
}
}  // namespace

// Numbers use the shortest text that reads back to the same double, so a save and a reopen keep
// every bit.
std::string number_text(double v) { return exact_number_text(v); }

std::string whole_text(std::int64_t v) { return whole_number_text(v); }

std::string colour_text(Rgb c) {
  std::string t = "#";
  for (std::uint8_t v : {c.r, c.g, c.b}) {
    // The high four bits are written first, then the low four, so a channel of 200 gives "c8".
    t += kHex[v >> 4];
    t += kHex[v & 15];
  }
  return t;
}

std::string_view align_text(Align a) {
  // Any value that is neither Left nor Centre is written as "right".
  return a == Align::Left ? "left" : a == Align::Centre ? "centre" : "right";
}

// A reason a value was refused, empty when it was read.
using Reason = std::string;

Reason read_number(std::string_view t, double& v) {
  switch (number_from_text(t, v)) {
    case NumberProblem::None:
      return {};
    case NumberProblem::NotFinite:
      return "not a finite number: " + quoted_excerpt(t);
    // Every problem other than a non-finite value gets the plain "not a number" reason.
    default:
      return "not a number: " + quoted_excerpt(t);
  }
}

Reason read_whole(std::string_view t, std::int64_t lo, std::int64_t hi, std::int64_t& v) {
  std::int64_t x = 0;
  if (whole_from_text(t, x) != NumberProblem::None)
    return "not a whole number: " + quoted_excerpt(t);
  // The range is checked only after a successful parse; with bounds 0 to 10, "12" parses but is
  // refused here.
  if (x < lo || x > hi)
    return "out of range " + whole_text(lo) + " to " + whole_text(hi) + ": " + excerpt(t);
  v = x;
  return {};
}

Reason read_flag(std::string_view t, bool& v) {
  // Only the exact texts "0" and "1" count; "true" or " 1" are refused.
  if (t != "0" && t != "1") return "not 0 or 1: " + quoted_excerpt(t);
  v = t == "1";
  return {};
}

Reason read_text(std::string_view t, std::string& v) {
  Unquoted u = unquote_text(t);
  if (!u.error.empty()) return u.error;
  // The quoted text must use up all of `t`; anything left after its end is refused.
  if (u.length != t.size()) return "a bare double quote inside a text";
  // The limit applies to the text once unquoted, not to its quoted form.
  if (u.text.size() > kMaxTextBytes)
    return "a text of " + whole_text(static_cast<std::int64_t>(u.text.size())) +
           " bytes, more than the " + whole_text(kMaxTextBytes) + " a text may hold";
  v = std::move(u.text);
  return {};
}

Reason read_colour(std::string_view t, Rgb& v) {
  // A colour is '#' followed by exactly six lowercase hex digits; an empty text is refused before
  // `front()` is read.
  if (t.empty() || t.front() != '#' || !parse_rgb(t.substr(1), v))
    return "not a colour #rrggbb: " + quoted_excerpt(t);
  return {};
}

Reason read_align(std::string_view t, Align& v) {
  // Only the exact words `align_text` writes are accepted, so "Left" or "center" are refused.
  for (Align a : {Align::Left, Align::Centre, Align::Right})
    if (t == align_text(a)) {
      v = a;
      return {};
    }
  return "not left, centre or right: " + quoted_excerpt(t);
}

Reason read_caption(std::string_view t, Caption& v) {
  std::string text;
  Reason why = read_text(t, text);
  if (why.empty()) v = text;
  return why;
}

Reason read_row_text(std::string_view t, RowText& v) {
  std::string text;
  Reason why = read_text(t, text);
  if (why.empty()) v = std::move(text);
  return why;
}

Reason read_row_pattern(std::string_view t, RowText& v) {
  std::string text;
  Reason why = read_pattern(t, text);
  if (why.empty()) v = std::move(text);
  return why;
}

// A picture's row: runs of "COUNT*rrggbb" separated by spaces, as wide as the picture.
std::string row_text(const std::vector<Rgb>& pixels, std::size_t from, int width) {
  // Each run grows while the next pixel has the same colour, so a width-3 row of red, red, white
  // gives "2*ff0000 1*ffffff".
  std::string t;
  for (int x = 0; x < width;) {
    const Rgb c = pixels[from + static_cast<std::size_t>(x)];
    int run = 1;
    while (x + run < width && pixels[from + static_cast<std::size_t>(x + run)] == c) ++run;
    if (!t.empty()) t += ' ';
    // `substr(1)` drops the '#' that `colour_text` puts first.
    t += std::to_string(run) + "*" + colour_text(c).substr(1);
    x += run;
  }
  return t;
}

Reason read_row(std::string_view t, int width, std::vector<Rgb>& pixels) {
  int filled = 0;
  while (!t.empty()) {
    // With no space left, `find` returns npos and `min` turns it into the text's size, so the last
    // run is the rest of the text.
    const std::size_t end = std::min(t.find(' '), t.size());
    const std::string_view run = t.substr(0, end);
    // The separating space is skipped too; after the last run `t` becomes empty and the loop ends.
    t.remove_prefix(end == t.size() ? end : end + 1);
    const std::size_t star = run.find('*');
    int count = 0;
    Rgb c;
    // The count is parsed up to the star, or over the whole run when there is none; that case is
    // then refused by the npos test below.
    const char* count_end = run.data() + std::min(star, run.size());
    const auto r = std::from_chars(run.data(), count_end, count);
    // A count followed by anything but the star, a count too large for an int, and a zero or
    // negative count are all refused here.
    if (star == std::string_view::npos || r.ec != std::errc() || r.ptr != count_end || count <= 0 ||
        !parse_rgb(run.substr(star + 1), c))
      return "not a row of COUNT*rrggbb runs";
    // A run that would pass the width is refused before its pixels are added.
    if (count > width - filled) return "a row wider than the picture";
    pixels.insert(pixels.end(), static_cast<std::size_t>(count), c);
    filled += count;
  }
  // An empty text fills nothing, so it is accepted only for a width of 0.
  if (filled != width) return "a row narrower than the picture";
  return {};
}

}  // namespace fd
