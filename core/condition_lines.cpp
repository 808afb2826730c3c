/*
 * Parses and writes the instructor's condition lines. apply_condition_line splits a line at blanks
 * and tabs, apply_condition_words dispatches on the first word, and each command handler checks
 * every word before it changes the Conditions, so a refused line leaves them as they were.
 * condition_lines writes the state back as lines the parser accepts, and conditions_words sums it
 * up for a status line.
 */
#include "core/condition_lines.h"

#include <array>
#include <cstdint>

#include "core/name_table.h"
#include "core/text_codec.h"
#include "core/weather.h"

namespace fd {

namespace {

constexpr double kMaxWind_kmh = 400;
constexpr double kMaxLayerAltitude_m = 20000;
constexpr std::array<std::string_view, 4> kLevels{"none", "light", "moderate", "severe"};

using Words = std::span<const std::string_view>;

// Reads one number into value and checks it against the closed range low to high, returning the
// error text or empty; callers pass a field of a local copy, so a failure leaves nothing half set.
std::string number_in(std::string_view word, double low, double high, std::string_view what,
                      double& value) {
  if (number_from_text(word, value) != NumberProblem::None)
    return "malformed number: " + excerpt(word);
  if (value < low || value > high)
    return std::string(what) + " must lie within " + exact_number_text(low) + " to " +
           exact_number_text(high) + ", not " + excerpt(word);
  return {};
}

std::string wind(Conditions& c, Words w) {
  // Needs at least the command, a direction and a speed; with only `wind`, the direction is
  // reported missing.
  if (w.size() < 3) return w.size() < 2 ? "missing wind direction" : "missing wind speed";
  // Works on a copy, so a bad later layer leaves c untouched.
  Conditions next = c;
  next.wind = {};
  int n = 0;
  std::size_t i = 1;
  double altitude = 0;
  for (;;) {
    WindLayer layer{.altitude_m = altitude};
    if (auto e = number_in(w[i], 0, 360, "wind direction", layer.from_deg); !e.empty()) return e;
    if (auto e = number_in(w[i + 1], 0, kMaxWind_kmh, "wind speed", layer.kmh); !e.empty())
      return e;
    next.wind[static_cast<std::size_t>(n++)] = layer;
    i += 2;
    if (i == w.size()) break;
    if (w[i] != "at") return "extra argument " + excerpt(w[i]);
    if (n == kMaxWindLayers) return "at most " + std::to_string(kMaxWindLayers) + " wind layers";
    // A further layer needs four words: at, altitude, direction, speed; e.g. `wind 270 20 at 1000
    // 300 40` has seven words, and at i = 3 the test 3 + 3 >= 7 fails, so the layer is read.
    if (i + 3 >= w.size()) return "a layer takes at ALT_M FROM_DEG KMH";
    const double below = altitude;
    if (auto e = number_in(w[i + 1], 0, kMaxLayerAltitude_m, "layer altitude", altitude);
        !e.empty())
      return e;
    // Altitudes must strictly rise from layer to layer; the first layer's 0 counts, so a second
    // layer at 0 is refused.
    if (altitude <= below) return "layers go up: " + excerpt(w[i + 1]) + " m is not above the last";
    i += 2;
  }
  // A calm everywhere is still air, exactly.
  bool calm = true;
  for (int k = 0; k < n; ++k) calm = calm && next.wind[static_cast<std::size_t>(k)].kmh == 0;
  // If every layer has zero speed, the wind is cleared and wind_layers set to 0, so moves_air
  // stays false.
  next.wind_layers = calm ? 0 : n;
  if (calm) next.wind = {};
  c = next;
  return {};
}

std::string turbulence(Conditions& c, Words w) {
  if (w.size() < 2) return "missing turbulence level";
  std::size_t level = 0;
  while (level < kLevels.size() && kLevels[level] != w[1]) ++level;
  if (level == kLevels.size())
    return "turbulence is none, light, moderate or severe, not " + excerpt(w[1]);
  std::uint64_t seed = c.seed;
  if (w.size() > 2) {
    if (w[2] != "seed") return "extra argument " + excerpt(w[2]);
    if (w.size() < 4) return "missing seed";
    std::int64_t n = 0;
    // The seed is read as a signed whole number, must not be negative, and is stored as unsigned.
    if (whole_from_text(w[3], n) != NumberProblem::None || n < 0)
      return "a seed is a whole number from 0, not " + excerpt(w[3]);
    seed = static_cast<std::uint64_t>(n);
    if (w.size() > 4) return "extra argument " + excerpt(w[4]);
  }
  c.turbulence = static_cast<Turbulence>(level);
  c.seed = seed;
  // start_gusts is called with the new level and seed already in place; at level none the gust
  // state is then zeroed.
  start_gusts(c);
  if (c.turbulence == Turbulence::none) c.gusts = {};
  return {};
}

// Repaired, engines stopped for want of fuel run again (on negative fuel, as without the option).
void set_fuel_exhaustion(Failures& f, bool on) {
  f.fuel_exhaustion = on;
  if (!on) f.starved = false;
}

// The failure a line names, set to `on`; `repair` may leave out the number to mean all.
std::string failure(Failures& f, Words w, bool on) {
  if (w.size() < 2) return "missing failure (engine, ils, window, flaps, gear or fuel)";
  const std::string_view name = w[1];
  // Only engine and window take a number, so they allow three words and the others two.
  const bool numbered = name == "engine" || name == "window";
  const std::size_t most = numbered ? 3 : 2;
  if (w.size() > most) return "extra argument " + excerpt(w[most]);
  if (!numbered) {
    // Of the unnumbered names, `all` works only with repair, where it resets every failure, fuel
    // and starved included.
    if (name == "ils")
      f.ils = on;
    else if (name == "flaps")
      f.flaps = on;
    else if (name == "gear")
      f.gear = on;
    else if (name == "fuel")
      set_fuel_exhaustion(f, on);
    else if (name == "all" && !on)
      f = {};
    else
      return "unknown failure " + excerpt(name) + " (engine, ils, window, flaps, gear or fuel)";
    return {};
  }
  // With no number, fail asks for one, while repair clears both engines or every window.
  if (w.size() < 3) {
    if (on) return std::string(name == "engine" ? "missing engine (1 or 2)" : "missing window");
    if (name == "engine")
      f.engine_left = f.engine_right = false;
    else
      f.frozen_windows = 0;
    return {};
  }
  std::int64_t n = 0;
  const bool whole = whole_from_text(w[2], n) == NumberProblem::None;
  if (name == "engine") {
    if (!whole || n < 1 || n > 2) return "engine is 1 or 2, not " + excerpt(w[2]);
    (n == 1 ? f.engine_left : f.engine_right) = on;
    return {};
  }
  if (!whole || n < 0 || n > kLastFreezableWindow)
    return "window is 0 to " + std::to_string(kLastFreezableWindow) + ", not " + excerpt(w[2]);
  // Window n is bit n of frozen_windows; e.g. window 3 is bit value 8 (1 << 3), and repair clears
  // only that bit.
  const std::uint32_t bit = std::uint32_t{1} << n;
  f.frozen_windows = on ? (f.frozen_windows | bit) : (f.frozen_windows & ~bit);
  return {};
}

std::string gusts(Conditions& c, Words w) {
  // A gusts line is exactly the command, four generator words and two speeds.
  if (w.size() != 7) return "gusts take four words of state and two speeds";
  Gusts g;
  for (std::size_t i = 0; i < 4; ++i) {
    std::int64_t n = 0;
    if (whole_from_text(w[i + 1], n) != NumberProblem::None)
      return "malformed gust state " + excerpt(w[i + 1]);
    // Generator words are read as signed 64-bit numbers and kept as their unsigned bit pattern;
    // condition_lines writes them back as signed, so values above the signed range survive the
    // round trip.
    g.random[i] = static_cast<std::uint64_t>(n);
  }
  if (auto e = number_in(w[5], -1000, 1000, "gust", g.along_mps); !e.empty()) return e;
  if (auto e = number_in(w[6], -1000, 1000, "gust", g.vertical_mps); !e.empty()) return e;
  c.gusts = g;
  return {};
}

std::string words_of(const WindLayer& l) {
  return exact_number_text(l.from_deg) + " " + exact_number_text(l.kmh);
}

std::string window_list(std::uint32_t mask) {
  std::string list;
  // Window numbers in rising order, comma-separated; e.g. mask 0b1010 gives "1,3".
  for (int n = 0; n <= kLastFreezableWindow; ++n)
    if (mask & (std::uint32_t{1} << n)) list += (list.empty() ? "" : ",") + std::to_string(n);
  return list;
}

}  // namespace

bool is_condition_word(std::string_view word) {
  return word == "wind" || word == "turbulence" || word == "fail" || word == "repair";
}

std::string apply_condition_words(Conditions& c, Words w) {
  if (w.empty()) return "missing command";
  if (w[0] == "wind") return wind(c, w);
  if (w[0] == "turbulence") return turbulence(c, w);
  if (w[0] == "fail" || w[0] == "repair") {
    Failures f = c.failures;
    if (auto e = failure(f, w, w[0] == "fail"); !e.empty()) return e;
    c.failures = f;
    return {};
  }
  if (w[0] == "gusts") return gusts(c, w);
  return "unknown command " + excerpt(w[0]);
}

std::string apply_condition_line(Conditions& c, std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Runs of blanks and tabs separate words and no empty word is produced, so leading or trailing
    // blanks do no harm.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return apply_condition_words(c, words);
}

std::vector<std::string> condition_lines(const Conditions& c, bool with_gusts) {
  std::vector<std::string> lines;
  if (c.wind_layers > 0) {
    // Altitudes are written only from the second layer on, since the parser puts the first layer
    // at 0.
    std::string line = "wind " + words_of(c.wind[0]);
    for (int i = 1; i < c.wind_layers; ++i) {
      const WindLayer& l = c.wind[static_cast<std::size_t>(i)];
      line += " at " + exact_number_text(l.altitude_m) + " " + words_of(l);
    }
    lines.push_back(line);
  }
  if (c.turbulence != Turbulence::none) {
    // The seed is always written, even when it is the default 1.
    lines.push_back("turbulence " + std::string(kLevels[static_cast<std::size_t>(c.turbulence)]) +
                    " seed " + std::to_string(c.seed));
    // The gust state comes after the turbulence line because reading that line calls start_gusts,
    // which would otherwise overwrite the restored state.
    if (with_gusts) {
      std::string line = "gusts";
      for (std::uint64_t r : c.gusts.random)
        line += " " + std::to_string(static_cast<std::int64_t>(r));
      line += " " + exact_number_text(c.gusts.along_mps) + " " +
              exact_number_text(c.gusts.vertical_mps);
      lines.push_back(line);
    }
  }
  const Failures& f = c.failures;
  if (f.engine_left) lines.push_back("fail engine 1");
  if (f.engine_right) lines.push_back("fail engine 2");
  if (f.ils) lines.push_back("fail ils");
  for (int n = 0; n <= kLastFreezableWindow; ++n)
    if (f.frozen_windows & (std::uint32_t{1} << n))
      lines.push_back("fail window " + std::to_string(n));
  if (f.flaps) lines.push_back("fail flaps");
  if (f.gear) lines.push_back("fail gear");
  if (f.fuel_exhaustion) lines.push_back("fail fuel");
  return lines;
}

std::string conditions_words(const Conditions& c) {
  std::vector<std::string> items;
  if (c.wind_layers > 0) {
    const WindLayer& l = c.wind[0];
    std::string item =
        "wind " + amount_words(l.from_deg, "deg") + " " + amount_words(l.kmh, "km/h");
    if (c.wind_layers > 1) item += " + " + std::to_string(c.wind_layers - 1) + " layers";
    items.push_back(item);
  }
  if (c.turbulence != Turbulence::none)
    items.push_back("turbulence " + std::string(kLevels[static_cast<std::size_t>(c.turbulence)]));
  const Failures& f = c.failures;
  if (f.engine_left) items.emplace_back("engine 1 out");
  if (f.engine_right) items.emplace_back("engine 2 out");
  if (f.ils) items.emplace_back("ILS off");
  if (f.frozen_windows != 0) items.push_back("window " + window_list(f.frozen_windows) + " frozen");
  if (f.flaps) items.emplace_back("flaps stuck");
  if (f.gear) items.emplace_back("gear stuck");
  if (f.fuel_exhaustion) items.emplace_back(f.starved ? "fuel exhausted" : "fuel exhaustion on");
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " · ") + item;
  return text;
}

}  // namespace fd
