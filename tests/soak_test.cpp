// Long headless flights from every preset under a seeded random operator: the state never goes
// to NaN or infinity, every bar stays within its range, every mode holds one of its texts, and
// the same seed flies the same flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/presets.h"
#include "core/state_fields.h"
#include "core/state_ranges.h"
#include "core/text_codec.h"
#include "deck/inputs.h"
#include "deck/main_tick.h"
#include "deck/sim.h"
#include "deck/startup.h"
#include "deck/steps.h"
#include "flights/flight_file.h"
#include "flights/flight_format.h"
#include "tests/support/files.h"

namespace fd {
namespace {

constexpr std::uint32_t kSeed = 20240611;
constexpr std::int64_t kMsPerHour = 3'600'000;
// Sized so the whole file stays well under a minute in the sanitizer Debug build; `make soak`
// flies far longer through FD_SOAK_HOURS.
constexpr int kSoakHoursPerPreset = 4;
constexpr int kRepeatHours = 1;
constexpr int kApproachSoakHours = 1;
constexpr int kFullThrottleHours = 5;
constexpr double kEmptyAircraftKg = 50000;
// Timer2 at its slow interval still ticks every 3 s.
constexpr int kSlowestTicksPerHour = 1200;

constexpr int kModeChannels = 5;
constexpr int kIlsChannel = 2;
// The display windows that request flaps 0 / 40 and gear up / down.
constexpr int kFlapAndGearButtons[] = {ctl::kFlaps0Button, ctl::kFlaps40Button, ctl::kGearUpButton,
                                       ctl::kGearDownButton};
constexpr int kFlaps40Button = 20;
constexpr int kGearDownButton = 28;
constexpr int kIlsModeLetter = 4;
constexpr int kSpeedModeLetter = 15;
constexpr int kHeadingModeLetter = 17;
constexpr int kAltitudeModeLetter = 19;
constexpr int kVerticalModeLetter = 5;
constexpr int kModeLetters[kModeChannels] = {kIlsModeLetter, kVerticalModeLetter, kSpeedModeLetter,
                                             kHeadingModeLetter, kAltitudeModeLetter};

int soak_hours_per_preset() {
  const char* hours = std::getenv("FD_SOAK_HOURS");
  return hours != nullptr && std::atoi(hours) > 0 ? std::atoi(hours) : kSoakHoursPerPreset;
}

std::string number_text(double v) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// What is wrong with the state and the controls right now; empty when every rule holds.
std::string first_problem(Sim& sim) {
  const SimState& s = sim.s;
  for (const StateField& field : state_fields()) {
    if (const auto* member = std::get_if<double SimState::*>(&field.member)) {
      const double v = s.*(*member);
      if (!std::isfinite(v)) return std::string(field.name) + " = " + number_text(v);
    }
  }
  for (int bar = ctl::kFirstBar; bar <= ctl::kLastBar; ++bar) {
    const ScrollBar& b = sim.p.vscroll[bar];
    if (!b.in_range(b.value()))
      return "VScroll" + std::to_string(bar) + " value " + std::to_string(b.value()) + " outside " +
             std::to_string(b.min()) + ".." + std::to_string(b.max());
  }
  struct ModeRule {
    const char* name;
    Mode SimState::*mode;
    std::vector<Mode> allowed;
  };
  static const ModeRule kRules[] = {
      {"stan_auto_reg_kursu", &SimState::stan_auto_reg_kursu, {Mode::Auto, Mode::Manual}},
      {"stan_auto_reg_prekosci", &SimState::stan_auto_reg_prekosci, {Mode::Auto, Mode::Manual}},
      {"stan_auto_reg_ILS_wysokosci",
       &SimState::stan_auto_reg_ILS_wysokosci,
       {Mode::Auto, Mode::Manual}},
      {"stan_auto_regulatora_wysokosci",
       &SimState::stan_auto_regulatora_wysokosci,
       {Mode::Auto, Mode::Manual, Mode::Forced}},
      {"stan_auto_regulatora_opadania",
       &SimState::stan_auto_regulatora_opadania,
       {Mode::Auto, Mode::Manual, Mode::Active, Mode::Waiting}},
      // Empty until the first stall check, then a copy of the altitude mode.
      {"saved_alt_mode",
       &SimState::saved_alt_mode,
       {Mode::Unset, Mode::Auto, Mode::Manual, Mode::Forced}},
  };
  for (const ModeRule& rule : kRules) {
    const Mode value = s.*rule.mode;
    if (std::find(rule.allowed.begin(), rule.allowed.end(), value) == rule.allowed.end())
      return std::string(rule.name) + " = \"" + std::string(text_of(value)) + "\"";
  }
  if (s.wysokosc < 0) return "wysokosc = " + number_text(s.wysokosc);
  if (s.stall_latched != 0 && s.stall_latched != 1)
    return "stall_latched = " + number_text(s.stall_latched);
  return {};
}

// What the flight went through, so a soak that never left level cruise cannot pass unnoticed.
struct Coverage {
  std::set<std::string> modes[kModeChannels];  // heading, speed, ILS, altitude, vertical
  std::set<int> bar_values[ctl::kLastBar + 1];
  double max_flaps = 0;
  double max_gear = 0;
  double max_bank_deg = 0;
  long long approach_ticks = 0;
  long long beam_ticks = 0;
  long long stalled_ticks = 0;
  long long ground_ticks = 0;

  void record(Sim& sim) {
    const SimState& s = sim.s;
    const Mode mode_values[] = {s.stan_auto_reg_kursu, s.stan_auto_reg_prekosci,
                                s.stan_auto_reg_ILS_wysokosci, s.stan_auto_regulatora_wysokosci,
                                s.stan_auto_regulatora_opadania};
    for (int i = 0; i < kModeChannels; ++i) modes[i].insert(std::string(text_of(mode_values[i])));
    for (int bar = ctl::kFirstBar; bar <= ctl::kLastBar; ++bar)
      bar_values[bar].insert(sim.p.vscroll[bar].value());
    max_flaps = std::max(max_flaps, s.klapy);
    max_gear = std::max(max_gear, s.stan_podwozia);
    max_bank_deg = std::max(max_bank_deg, std::abs(s.dk));
    approach_ticks += s.stan_auto_reg_ILS_wysokosci == Mode::Auto;
    beam_ticks += s.stan_wiazki_ILS == Beam::Active;
    stalled_ticks += s.stall_latched == 1;
    ground_ticks += s.wysokosc <= 0;
  }
};

// Checks the rules after every main tick and keeps the first breach with its moment.
struct TickWatch {
  long long ticks = 0;
  std::string first_breach;
  Coverage coverage;
  // A flight opened with the engines below idle burns negative fuel; that is the file's doing.
  bool fuel_may_rise = false;

  // `fuel_before` is the fuel as the tick began: no tick adds any.
  void check(Sim& sim, double fuel_before) {
    ++ticks;
    coverage.record(sim);
    if (!first_breach.empty()) return;
    std::string problem = first_problem(sim);
    if (problem.empty() && !fuel_may_rise && sim.s.zapas_paliwa > fuel_before)
      problem = "zapas_paliwa rose from " + number_text(fuel_before) + " to " +
                number_text(sim.s.zapas_paliwa);
    if (!problem.empty())
      first_breach = "after tick " + std::to_string(ticks) + " at " +
                     std::to_string(sim.p.timers.now()) + " ms: " + problem;
  }
};

// An operator at the panel, from a fixed seed, in spells of two moods: one who does anything the
// panel allows at random moments, and one who follows the tower into the beam, engages the
// approach and lets it fly down to the runway.
class RandomOperator {
 public:
  enum class Moods { Both, FollowTowerOnly };
  RandomOperator(std::uint32_t seed, Moods moods) : rng_(seed), moods_(moods) {
    obedient_ = uniform(0, 1) == 1;  // the first spell flips it
  }

  // One input, then the clock runs on.
  void act(Sim& sim) {
    const std::int64_t now = sim.p.timers.now();
    if (now >= mood_ends_ms_) {
      // Spells alternate, so every flight has its share of both.
      obedient_ = moods_ == Moods::FollowTowerOnly || !obedient_;
      mood_ends_ms_ = now + (obedient_ ? uniform(5, 30) : uniform(5, 20)) * kMsPerMinute;
    }
    if (obedient_) {
      follow_the_tower(sim);
      sim.p.timers.advance(uniform(2'000, 20'000));
    } else {
      anything(sim);
      const bool hands_off = uniform(0, 99) == 0;
      sim.p.timers.advance(hands_off ? uniform(10'000, 120'000) : uniform(1, 1500));
    }
  }

 private:
  static constexpr std::int64_t kMsPerMinute = 60'000;
  static constexpr int kApproachAltitudeM = 900;
  static constexpr int kTowerSlowSpeedKmh = 220;

  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

  void anything(Sim& sim) {
    const int roll = uniform(0, 99);
    if (roll < 20) {
      click_display_window(sim, uniform(0, ctl::kDisplayWindowCount - 1));
    } else if (roll < 28) {
      click_display_window(sim, kModeLetters[uniform(0, kModeChannels - 1)]);
    } else if (roll < 35) {
      const int buttons = static_cast<int>(std::size(kFlapAndGearButtons));
      click_display_window(sim, kFlapAndGearButtons[uniform(0, buttons - 1)]);
    } else if (roll < 60) {
      const int bar = uniform(ctl::kFirstBar, ctl::kLastBar);
      const ScrollBar& b = sim.p.vscroll[bar];
      operator_scroll(sim, bar, uniform(b.low(), b.high()));
    } else if (roll < 70) {
      press_caption_label(sim, uniform(0, 1) ? ctl::kRollRightLabel : ctl::kRollLeftLabel);
    } else if (roll < 80) {
      release_caption_label(sim, uniform(0, 1) ? ctl::kRollRightLabel : ctl::kRollLeftLabel);
    } else if (roll < 88) {
      caption_label_event(sim);
    } else if (roll < 91) {
      click_label1(sim);
    } else if (roll < 94) {
      click_label3(sim);
    } else if (roll < 95) {
      click_preset_label(sim, uniform(0, kPresetCount - 1));
    }
  }

  void caption_label_event(Sim& sim) {
    int n = uniform(0, ctl::kCaptionLabelCount - 1);
    while (!sim.p.etykietka[n].exists) n = uniform(0, ctl::kCaptionLabelCount - 1);
    switch (uniform(0, 2)) {
      case 0:
        press_caption_label(sim, n);
        break;
      case 1:
        release_caption_label(sim, n);
        break;
      default:
        click_caption_label(sim, n);
        break;
    }
  }

  // Reads the panel as a pilot would: the beam caption, the mode letters, the tower's strip.
  void follow_the_tower(Sim& sim) {
    const SimState& s = sim.s;
    release_caption_label(sim, ctl::kRollRightLabel);
    release_caption_label(sim, ctl::kRollLeftLabel);
    if (s.stan_auto_reg_ILS_wysokosci == Mode::Auto) return;  // the approach flies itself
    if (s.stan_wiazki_ILS == Beam::Active) {
      click_display_window(sim, kIlsModeLetter);
      click_display_window(sim, kFlaps40Button);
      click_display_window(sim, kGearDownButton);
      return;
    }
    if (s.stan_auto_reg_kursu != Mode::Auto) click_display_window(sim, kHeadingModeLetter);
    if (s.stan_auto_regulatora_wysokosci != Mode::Auto)
      click_display_window(sim, kAltitudeModeLetter);
    if (s.stan_auto_reg_prekosci != Mode::Auto) click_display_window(sim, kSpeedModeLetter);
    operator_scroll(sim, 6, kApproachAltitudeM);
    operator_scroll(sim, 2, sim.p.vscroll[ctl::kBankLimiterBar].high());
    int course = 0;
    const std::string& request = s.zadanie_kursu;
    const auto parsed = std::from_chars(request.data(), request.data() + request.size(), course);
    if (request == "220 km/h") {
      operator_scroll(sim, 4, kTowerSlowSpeedKmh);
    } else if (parsed.ec == std::errc{}) {
      const ScrollBar& bar = sim.p.vscroll[ctl::kCourseBar];
      operator_scroll(sim, 1, std::clamp(course, bar.low(), bar.high()));
    }
  }

  std::mt19937 rng_;
  Moods moods_;
  bool obedient_ = false;
  std::int64_t mood_ends_ms_ = 0;
};

struct SoakResult {
  long long ticks = 0;
  std::string first_breach;
  Coverage coverage;
  std::vector<std::string> final_state;
};

// Every variable, bar, timer and caption, exactly, for comparing two runs.
std::vector<std::string> full_picture(Sim& sim) {
  std::vector<std::string> lines;
  for (const StateField& field : state_fields()) {
    if (const auto number = field.number())
      lines.push_back(std::string(field.name) + "=" + number_text(sim.s.*number));
    else
      lines.push_back(std::string(field.name) + "=\"" + std::string(field.text(sim.s)) + "\"");
  }
  lines.push_back("time=" + std::to_string(sim.p.timers.now()));
  for (int bar = ctl::kFirstBar; bar <= ctl::kLastBar; ++bar)
    lines.push_back("VScroll" + std::to_string(bar) + "=" +
                    std::to_string(sim.p.vscroll[bar].value()));
  for (int t = Scheduler::kFirst; t <= Scheduler::kLast; ++t)
    lines.push_back("Timer" + std::to_string(t) + "=" + std::to_string(sim.p.timers.enabled(t)) +
                    "/" + std::to_string(sim.p.timers.interval(t)));
  for (int n = 0; n < ctl::kDisplayWindowCount; ++n)
    lines.push_back("okno" + std::to_string(n) + "=" + sim.p.okno[n].caption);
  return lines;
}

SoakResult soak(int preset, std::uint32_t seed, int hours,
                RandomOperator::Moods moods = RandomOperator::Moods::Both) {
  auto sim = std::make_unique<Sim>();
  TickWatch watch;
  sim->p.timers.set_handler(ctl::kMainTickTimer, [&sim = *sim, &watch] {
    const double fuel = sim.s.zapas_paliwa;
    main_tick(sim);
    watch.check(sim, fuel);
  });
  form_load(*sim);
  form_activate(*sim);
  click_preset_label(*sim, preset);

  RandomOperator pilot(seed, moods);
  const std::int64_t end = hours * kMsPerHour;
  while (sim->p.timers.now() < end && watch.first_breach.empty()) {
    pilot.act(*sim);
    // A breach made by an input or a side timer shows here even before the next tick.
    if (watch.first_breach.empty()) {
      const std::string problem = first_problem(*sim);
      if (!problem.empty())
        watch.first_breach =
            "after an input at " + std::to_string(sim->p.timers.now()) + " ms: " + problem;
    }
  }
  return {watch.ticks, watch.first_breach, watch.coverage, full_picture(*sim)};
}

class SoakFromPreset : public ::testing::TestWithParam<int> {};

TEST_P(SoakFromPreset, StateStaysFiniteInRangeAndInItsModes) {
  const int preset = GetParam();
  const int hours = soak_hours_per_preset();
  const SoakResult result = soak(preset, kSeed + preset, hours);
  EXPECT_EQ(result.first_breach, "") << "preset " << preset;
  EXPECT_GE(result.ticks, static_cast<long long>(hours) * kSlowestTicksPerHour)
      << "preset " << preset;
  std::cout << "preset " << preset << ": " << hours << " h, " << result.ticks << " ticks\n";

  // The operator's inputs reached every channel, bar and surface along the way. The ILS mode
  // holds "A" only inside the beam, which a random flight may never meet: see SoakApproach.
  const Coverage& seen = result.coverage;
  for (int channel = 0; channel < kModeChannels; ++channel)
    if (channel != kIlsChannel) {
      EXPECT_GE(seen.modes[channel].size(), 2u)
          << "preset " << preset << ", mode channel " << channel;
    }
  for (int bar : {1, 2, 4, 5, 6}) EXPECT_GE(seen.bar_values[bar].size(), 5u) << "VScroll" << bar;
  EXPECT_GT(seen.max_flaps, 0);
  EXPECT_GT(seen.max_gear, 0);
  EXPECT_GT(seen.max_bank_deg, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPreset, SoakFromPreset, ::testing::Range(0, kPresetCount));

TEST(SoakApproach, FollowingTheTowerEndsInApproachesAndTouchdowns) {
  // The approach, the couplings and the touchdown see long use too, not just cruise.
  const SoakResult result =
      soak(4, kSeed, kApproachSoakHours, RandomOperator::Moods::FollowTowerOnly);
  EXPECT_EQ(result.first_breach, "");
  EXPECT_GT(result.coverage.beam_ticks, 0);
  EXPECT_GT(result.coverage.approach_ticks, 0);
  EXPECT_GT(result.coverage.ground_ticks, 0);
}

TEST(SoakEdge, FullThrottleLongAfterTheFuelIsGone) {
  // The fuel has no lower limit: at full power it passes the empty aircraft's mass within four
  // hours, and the flight must stay finite past that.
  auto sim = std::make_unique<Sim>();
  TickWatch watch;
  sim->p.timers.set_handler(ctl::kMainTickTimer, [&sim = *sim, &watch] {
    const double fuel = sim.s.zapas_paliwa;
    main_tick(sim);
    watch.check(sim, fuel);
  });
  form_load(*sim);
  form_activate(*sim);
  click_display_window(*sim, kSpeedModeLetter);  // the lever drives the engines
  operator_scroll(*sim, ctl::kThrottleLever, sim->p.vscroll[ctl::kThrottleLever].high());
  sim->p.timers.advance(kFullThrottleHours * kMsPerHour);
  EXPECT_EQ(watch.first_breach, "");
  EXPECT_LT(sim->s.zapas_paliwa, -kEmptyAircraftKg) << "the fuel never ran that far out";
}

// A saved flight of preset 4 a few seconds in, with some variables changed (the bars showing a
// setpoint follow them, as they do in the window).
std::string flight_with(const std::function<void(SimState&)>& change) {
  Sim sim;
  form_load(sim);
  form_activate(sim);
  sim.p.timers.advance(3000);
  change(sim.s);
  std::ostringstream out;
  write_flight(out, capture_flight(sim));
  return out.str();
}

// The values a variable may be given that lie furthest from the flight: the ends of its range,
// the smallest numbers on either side of 0, and 0.
std::vector<double> extremes(const std::string& name) {
  const ValueRange r = state_range(name);
  const double tiny = std::numeric_limits<double>::denorm_min();
  std::vector<double> values;
  for (const double v : {r.low, r.high, -tiny, 0.0, tiny, r.low + 1, r.high - 1})
    if (in_state_range(name, v) && std::find(values.begin(), values.end(), v) == values.end())
      values.push_back(v);
  return values;
}

// Opens the flight, flies it for a few minutes under the random operator and says what broke.
std::string fly_opened(const std::string& path, std::uint32_t seed) {
  constexpr std::int64_t kFlightMs = 2 * 60'000;
  auto sim = std::make_unique<Sim>();
  TickWatch watch;
  watch.fuel_may_rise = true;
  sim->p.timers.set_handler(ctl::kMainTickTimer, [&sim = *sim, &watch] {
    const double fuel = sim.s.zapas_paliwa;
    main_tick(sim);
    watch.check(sim, fuel);
  });
  form_load(*sim);
  form_activate(*sim);
  if (const std::string error = open_flight(*sim, path); !error.empty()) return error;
  RandomOperator pilot(seed, RandomOperator::Moods::Both);
  const std::int64_t end = sim->p.timers.now() + kFlightMs;
  while (sim->p.timers.now() < end && watch.first_breach.empty()) pilot.act(*sim);
  if (watch.ticks == 0) return "no tick ran";
  return watch.first_breach;
}

TEST(SoakExtremes, FlightsOpenedAtTheEdgesOfTheRangesStayFinite) {
  // Every number a saved flight may hold at each of its extremes in turn, then all of them at
  // once at either end, opened and flown by the random operator: the model stays finite.
  const testing::ScratchFolder dir{"flightdeck-soak"};
  const std::string path = (dir / "edge.flight").string();
  std::uint32_t seed = kSeed;
  for (const StateField& field : state_fields()) {
    if (!field.number()) continue;
    const std::string name(field.name);
    for (const double value : extremes(name)) {
      std::ofstream(path, std::ios::binary)
          << flight_with([&](SimState& s) { s.*field.number() = value; });
      EXPECT_EQ(fly_opened(path, seed++), "") << name << "=" << value;
    }
  }
  for (const bool high : {false, true}) {
    std::ofstream(path, std::ios::binary) << flight_with([high](SimState& s) {
      for (const StateField& f : state_fields())
        if (const auto number = f.number()) {
          const ValueRange r = state_range(f.name);
          s.*number = high ? r.high : r.low;
        }
    });
    EXPECT_EQ(fly_opened(path, seed++), "")
        << (high ? "every variable at its top" : "at its bottom");
  }
  EXPECT_GT(seed - kSeed, 300u);
}

TEST(SoakRepeat, SameSeedFliesTheSameFlight) {
  struct Case {
    int preset;
    std::uint32_t seed;
  };
  const Case cases[] = {{4, kSeed}, {9, kSeed + 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE("preset " + std::to_string(c.preset));
    const SoakResult first = soak(c.preset, c.seed, kRepeatHours);
    const SoakResult second = soak(c.preset, c.seed, kRepeatHours);
    ASSERT_EQ(first.first_breach, "");
    EXPECT_EQ(first.ticks, second.ticks);
    ASSERT_EQ(first.final_state.size(), second.final_state.size());
    for (std::size_t i = 0; i < first.final_state.size(); ++i)
      EXPECT_EQ(first.final_state[i], second.final_state[i]);
  }
}

}  // namespace
}  // namespace fd
