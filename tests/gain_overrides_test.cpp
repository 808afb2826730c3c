/*
 * Checks that a gain held in SimState::tuning replaces the autopilot law's own gain: in each
 * control step run directly, and in batch scripts across ticks, restarts, untune, rewinds and
 * saved flights, and that tune refuses out-of-range values. The law tests run a step twice from
 * busy_state, once untuned and once with one slot set, and check both outputs against the pure law
 * function fed the gains expected. The script tests go through the in-process runner and read back
 * the "name=value" lines that print writes.
 */
#include "core/gain_overrides.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "autopilot/autothrottle.h"
#include "autopilot/heading.h"
#include "autopilot/heading_law.h"
#include "autopilot/increment_law.h"
#include "autopilot/law_gains.h"
#include "autopilot/speed_law.h"
#include "autopilot/trim.h"
#include "autopilot/trim_law.h"
#include "autopilot/vertical.h"
#include "core/units.h"
#include "tests/support/files.h"
#include "tests/support/in_process_script.h"
#include "tests/support/saved_flights.h"

namespace fd {
namespace {

using testing::lines_of;
using testing::Outcome;
using testing::run;

// Turns a loop and parameter into the index used by tuning.value, law_gain and gain_in_force; the
// result of find_gain_slot is dereferenced directly, and the tests pass it only pairs that the
// loop has.
std::size_t slot(TunedLoop loop, GainParam param) { return *find_gain_slot(loop, param); }

// vertical_speed_step needs a LimiterDisplay for its signs; this one does nothing, so only the
// step's output matters.
class NoSigns final : public LimiterDisplay {
 public:
  void show_signs() override {}
  void clear_signs() override {}
};

// A state in the middle of a manoeuvre, every loop with an error to act on.
SimState busy_state() {
  SimState s;
  s.wysokosc_wartosc_zadana = 1100;
  // The altitude error is 1100 - 1000 = 100, the first value altitude_formula gives increment_law,
  // with this state's old error 90 and integral 2.
  s.wysokosc = 1000;
  s.uchyb_stary_regulatora_wysokosci = 90;
  s.wy_I_regulatora_wysokosci = 2;
  s.opadanie_wartosc_zadana = 5;
  // The vertical speed error is 5 - 1.5 = 3.5, the value vertical_formula passes to increment_law.
  s.Vpionowa = 1.5;
  s.uchyb_stary_regulatora_opadania = 4;
  s.wy_I_regulatora_opadania = 1;
  s.stan_auto_regulatora_opadania = Mode::Auto;
  // 40000 N of excess lift is the 40 kN that trim_inputs hands the trim law.
  s.dFnosnej = 40000;
  s.Wy_reg_trymu = 5;
  s.wy_I_regulatora_trymu = 4;
  s.stan_auto_reg_prekosci = Mode::Auto;
  s.predkosc_wartosc_zadana = 355;
  // 350 km/h stored in m/s; speed_inputs gives the law the setpoint 355 and the speed 350 in km/h,
  // and its last output 50 matches Wy_reg_predkosci.
  s.V = 350 / kKmhPerMps;
  s.Wy_reg_predkosci = 50;
  s.wy_I_regulatora_predkosci = 30;
  s.stan_auto_reg_kursu = Mode::Auto;
  s.kurs_wartosc_zadana = 90;
  s.kurs = 80;
  s.ogranicznik_przechylu = 30;
  s.Kp_regulatora_kursu = kHeadingStartKp;
  s.Ti_regulatora_kursu = kHeadingStartTi_ticks;
  s.wy_I_regulatora_kursu = 3;
  s.Wy_reg_kursu = 10;
  return s;
}

// Each law's output with the student's gain equals the law's formula given that gain.
struct LawCase {
  const char* what;
  TunedLoop loop;
  GainParam param;
  double value;
  double (*run_step)(SimState&);      // the step as the simulation runs it: its output
  double (*formula)(double, double);  // the law called with (kp, ti) ...
  double (*limited)(double, double);  // ... or with (min, max), for the limits
};

// Each *_out helper runs a step on the state given and returns the output field it writes; the
// step changes that state, so every run starts from its own busy_state.
double altitude_out(SimState& s) {
  altitude_step(s);
  return s.Wy_reg_wysokosci;
}
// The inputs are rebuilt from a fresh busy_state, so the formula starts from the same integral and
// old error the step started from.
double altitude_formula(double kp, double ti) {
  SimState s = busy_state();
  return increment_law(100, kp, ti, s.wy_I_regulatora_wysokosci, s.uchyb_stary_regulatora_wysokosci,
                       1)
      .output;
}
double vertical_out(SimState& s) {
  NoSigns signs;
  vertical_speed_step(s, signs);
  return s.Wy_reg_opadania;
}
double vertical_formula(double kp, double ti) {
  SimState s = busy_state();
  return increment_law(3.5, kp, ti, s.wy_I_regulatora_opadania, s.uchyb_stary_regulatora_opadania,
                       1)
      .output;
}
double trim_out(SimState& s) {
  trim_step(s);
  return s.Wy_reg_trymu;
}
// Starts from the trim law's constant gains; trim_formula swaps in kp and ti and trim_limited the
// angle limits.
TrimLawInputs trim_inputs() {
  const SimState s = busy_state();
  return {.excess_lift_kN = 40,
          .kp_deg_per_kN = kTrimKp_deg_per_kN,
          .ti_ticks = kTrimTi_ticks,
          .last_output_deg = s.Wy_reg_trymu};
}
double trim_formula(double kp, double ti) {
  double integral = busy_state().wy_I_regulatora_trymu;
  TrimLawInputs in = trim_inputs();
  in.kp_deg_per_kN = kp;
  in.ti_ticks = ti;
  return trim_law(in, integral, 1).angle_deg;
}
double trim_limited(double lowest, double highest) {
  double integral = busy_state().wy_I_regulatora_trymu;
  TrimLawInputs in = trim_inputs();
  in.min_angle_deg = lowest;
  in.max_angle_deg = highest;
  return trim_law(in, integral, 1).angle_deg;
}
double speed_out(SimState& s) {
  autothrottle_step(s);
  return s.Wy_reg_predkosci;
}
SpeedLawInputs speed_inputs() {
  const SimState s = busy_state();
  // The law's kp depends on the airspeed, so it is taken at this state's V.
  return {.setpoint_kmh = 355,
          .speed_kmh = 350,
          .bank_deg = 0,
          .kp = autothrottle_law_kp(s.V),
          .ti_steps = kAutothrottleTi_steps,
          .derivative_weight = 3,
          .last_output_pct = 50};
}
double speed_formula(double kp, double ti) {
  SimState s = busy_state();
  SpeedLawInputs in = speed_inputs();
  in.kp = kp;
  in.ti_steps = ti;
  return speed_law(in, s.wy_I_regulatora_predkosci, s.uchyb_stary_reg_predkosci, 1).output_pct;
}
double speed_limited(double lowest, double highest) {
  SimState s = busy_state();
  SpeedLawInputs in = speed_inputs();
  in.command_min_pct = lowest;
  in.command_max_pct = highest;
  return speed_law(in, s.wy_I_regulatora_predkosci, s.uchyb_stary_reg_predkosci, 1).output_pct;
}
double heading_out(SimState& s) {
  heading_step(s);
  return s.Wy_reg_kursu;
}
double heading_formula(double kp, double ti) {
  SimState s = busy_state();
  // The inputs mirror busy_state: setpoint 90, course 80, bank limit 30 and last output 10.
  return heading_law({.setpoint_deg = 90,
                      .course_deg = 80,
                      .bank_limit_deg = 30,
                      .kp = kp,
                      .ti_ticks = ti,
                      .last_output_deg = 10},
                     s.wy_I_regulatora_kursu, 1)
      .output_deg;
}

using L = TunedLoop;
using P = GainParam;
// Each value must move the step's output away from the law's own, since the test checks that the
// two differ; the min and max cases have no formula and go through the limited function instead.
const LawCase kLawCases[] = {
    {"altitude kp", L::altitude, P::kp, 0.4, altitude_out, altitude_formula, nullptr},
    {"altitude ti", L::altitude, P::ti, 40, altitude_out, altitude_formula, nullptr},
    {"vertical speed kp", L::vertical_speed, P::kp, 5, vertical_out, vertical_formula, nullptr},
    {"vertical speed ti", L::vertical_speed, P::ti, 9, vertical_out, vertical_formula, nullptr},
    {"trim kp", L::trim, P::kp, 0.0003, trim_out, trim_formula, nullptr},
    {"trim ti", L::trim, P::ti, 50, trim_out, trim_formula, nullptr},
    {"trim min", L::trim, P::min, 8, trim_out, nullptr, trim_limited},
    {"trim max", L::trim, P::max, 4.5, trim_out, nullptr, trim_limited},
    {"speed kp", L::speed, P::kp, 1, speed_out, speed_formula, nullptr},
    {"speed ti", L::speed, P::ti, 60, speed_out, speed_formula, nullptr},
    {"speed min", L::speed, P::min, 90, speed_out, nullptr, speed_limited},
    {"speed max", L::speed, P::max, 45, speed_out, nullptr, speed_limited},
    {"heading kp", L::heading, P::kp, 0.5, heading_out, heading_formula, nullptr},
    {"heading ti", L::heading, P::ti, 20, heading_out, heading_formula, nullptr},
};

TEST(GainOverrides, EachLawFliesOnTheStudentsGainAsItsFormulaWithThatGain) {
  for (const LawCase& c : kLawCases) {
    SCOPED_TRACE(c.what);
    const std::size_t i = slot(c.loop, c.param);
    SimState own = busy_state();
    SimState tuned = busy_state();
    tuned.tuning.value[i] = c.value;
    const double law_output = c.run_step(own);
    const double tuned_output = c.run_step(tuned);
    // The law's own gains in the formula give its own output: the formula is the law's.
    const std::size_t kp = slot(c.loop, P::kp), ti = slot(c.loop, P::ti);
    // The formula is called twice: with the law's own kp and ti, which must give the untuned
    // output, proving it is the law's formula, and with the tested gain swapped in, which must
    // give the tuned output.
    if (c.formula) {
      const SimState s = busy_state();
      EXPECT_EQ(law_output, c.formula(law_gain(s, kp), law_gain(s, ti)));
      const double with_kp = c.param == P::kp ? c.value : law_gain(s, kp);
      const double with_ti = c.param == P::ti ? c.value : law_gain(s, ti);
      EXPECT_EQ(tuned_output, c.formula(with_kp, with_ti));
    } else {
      // The limit cases swap min or max in the same way, keeping the other limit at the law's
      // value.
      const SimState s = busy_state();
      const std::size_t lo = slot(c.loop, P::min), hi = slot(c.loop, P::max);
      EXPECT_EQ(law_output, c.limited(law_gain(s, lo), law_gain(s, hi)));
      EXPECT_EQ(tuned_output, c.limited(c.param == P::min ? c.value : law_gain(s, lo),
                                        c.param == P::max ? c.value : law_gain(s, hi)));
    }
    // A case that could not tell the student's gain from the law's would prove nothing.
    EXPECT_NE(tuned_output, law_output);
    // gain_in_force reports the tuned value for the slot that was set.
    EXPECT_EQ(gain_in_force(tuned, i), c.value);
  }
}

// With no slot tuned, gain_in_force gives law_gain for every slot.
TEST(GainOverrides, NoneSetTheStateIsAsTheLawsLeaveIt) {
  SimState s = busy_state();
  EXPECT_FALSE(s.tuning.any());
  for (std::size_t i = 0; i < kGainSlotCount; ++i) EXPECT_EQ(gain_in_force(s, i), law_gain(s, i));
}

// The value printed for each name, in order, by a script.
std::vector<std::string> printed(const std::string& script) {
  // A failed script is reported with its error text, and the values printed before it are still
  // returned.
  const Outcome o = run(script);
  EXPECT_EQ(o.status, 0) << o.err;
  std::vector<std::string> values;
  // Everything after the first '=' is kept; on a line with no '=', find gives npos, npos + 1 wraps
  // to 0, and the whole line is kept.
  for (const std::string& line : lines_of(o.out)) values.push_back(line.substr(line.find('=') + 1));
  return values;
}

TEST(GainOverrides, ATunedGainSticksAcrossTicksAndRestartsUntilUntuned) {
  struct Case {
    const char* loop_param;
    const char* value;
    const char* state_name;
    const char* law_value;
  };
  // law_value is what both the script gain and the state field show once untuned, altitude kp
  // going from 0.8 back to 1.6.
  const Case cases[] = {
      {"altitude kp", "0.8", "Kp_regulatora_wysokosci", "1.6"},
      {"altitude ti", "26", "Ti_regulatora_wysokosci", "13"},
      {"vertical_speed kp", "1.2", "Kp_regulatora_opadania", "2.3"},
      {"trim ti", "400", "Ti_regulatora_trymu", "200"},
      {"speed ti", "30", "Ti_regulatora_predkosci", "15"},
      {"heading kp", "0.5", "Kp_regulatora_kursu", "2"},
      {"heading ti", "100", "Ti_regulatora_kursu", "800"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop_param);
    // The script name joins loop and parameter with an underscore, "altitude kp" becoming
    // gain_altitude_kp.
    const std::string gain =
        "gain_" + std::string(c.loop_param).replace(std::string(c.loop_param).find(' '), 1, "_");
    const std::string show = "print " + gain + " " + c.state_name + "\n";
    // Each print gives two values, the gain and the state field, so three prints give six: the
    // tuned value before and after the restart, then the law's value after untune.
    const std::vector<std::string> v =
        printed("scroll VScroll6 1300\ntune " + std::string(c.loop_param) + " " + c.value +
                "\nrun 5000\n" + show + "restart\nrun 1000\n" + show + "untune\nrun 1000\n" + show);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0], c.value);
    EXPECT_EQ(v[1], c.value);
    EXPECT_EQ(v[2], c.value);
    EXPECT_EQ(v[3], c.value);
    EXPECT_EQ(v[4], c.law_value);
    EXPECT_EQ(v[5], c.law_value);
  }
}

// Untune with no argument clears every tuned gain, with a loop only that loop's, with a loop and
// parameter only that one: altitude ti returns to 13 while altitude kp stays 0.8 and speed ti 30.
TEST(GainOverrides, UntuneGivesBackAllALoopsOrOne) {
  const std::string tune_all = "tune altitude kp 0.8\ntune altitude ti 20\ntune speed ti 30\n";
  const std::string show = "run 1000\nprint gain_altitude_kp gain_altitude_ti gain_speed_ti\n";
  EXPECT_EQ(printed(tune_all + "untune\n" + show), (std::vector<std::string>{"1.6", "13", "15"}));
  EXPECT_EQ(printed(tune_all + "untune altitude\n" + show),
            (std::vector<std::string>{"1.6", "13", "30"}));
  EXPECT_EQ(printed(tune_all + "untune altitude ti\n" + show),
            (std::vector<std::string>{"0.8", "13", "30"}));
}

TEST(GainOverrides, AValueOutsideItsRangeIsRefusedWithTheRange) {
  struct Case {
    std::string script;
    std::string error;
  };
  // Each message gives the input's name and line; a min above the max names the max already set,
  // 50, and fails on the second line.
  const Case cases[] = {
      {"tune altitude kp 50\n", "<stdin>:1: altitude kp must lie within 0 to 16, not 50\n"},
      {"tune altitude ti 1\n", "<stdin>:1: altitude ti must lie within 1.5 to 1000, not 1\n"},
      {"tune trim kp 0.1\n", "<stdin>:1: trim kp must lie within 0 to 0.001, not 0.1\n"},
      {"tune speed max 50\ntune speed min 60\n",
       "<stdin>:2: speed min must lie below speed max (50)\n"},
      {"tune altitude min 3\n", "<stdin>:1: the altitude loop has no min (it has kp or ti)\n"},
      {"tune pitch kp 3\n",
       "<stdin>:1: unknown loop pitch (the loops are heading, speed, trim, altitude or "
       "vertical_speed)\n"},
      {"tune altitude kp \"3\"\n",
       "<stdin>:1: altitude kp holds a number, written without quotes\n"},
      {"untune altitude kp 3\n", "<stdin>:1: extra argument 3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Outcome o = run(c.script);
    // Exit status 2 marks a refused script, with the message on the error stream after the program
    // name.
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "flightdeck-batch: " + c.error);
  }
}

TEST(GainOverrides, ASavedFlightKeepsTheGainsAndFliesOnAsStraightThrough) {
  testing::SplitFlight flight("fd-tuning-save");
  const std::string before =
      "tune altitude kp 0.8\ntune trim max 9\nscroll VScroll6 1400\nrun 20000\n";
  const std::string on = "scroll VScroll6 900\nrun 30000\n";
  ASSERT_EQ(flight.save_moment(before).status, 0);
  const std::string text = testing::read_file(flight.moment_file());
  // The moment lists tuned gains as tune.loop.param lines just before end, trim's line ahead of
  // altitude's although altitude was tuned first.
  EXPECT_NE(text.find("\ntune.trim.max=9\ntune.altitude.kp=0.8\nend\n"), std::string::npos);
  const testing::FlightEnd straight = flight.fly(before + on);
  const testing::FlightEnd opened = flight.fly(flight.load_moment() + on);
  // Flying on from the loaded moment must end exactly as the flight that never stopped.
  EXPECT_EQ(opened.saved, straight.saved);
  // A flight without them writes no such line, and opening it gives the laws back their gains.
  const testing::FlightEnd plain = flight.fly("run 1000\n");
  EXPECT_EQ(plain.saved.find("tune."), std::string::npos);
}

TEST(GainOverrides, ASavedFlightWithAGainOutOfRangeIsRefused) {
  testing::SplitFlight flight("fd-tuning-bad");
  ASSERT_EQ(flight.save_moment("tune altitude kp 0.8\n").status, 0);
  std::string text = testing::read_file(flight.moment_file());
  // 20 is the length of "tune.altitude.kp=0.8", so the value becomes 99, above the 16 limit.
  text.replace(text.find("tune.altitude.kp=0.8"), 20, "tune.altitude.kp=99");
  // Written back in binary mode so the line endings stay as they were read.
  std::ofstream(flight.moment_file(), std::ios::binary) << text;
  const Outcome o = run(flight.load_moment());
  EXPECT_EQ(o.status, 2);
  // When loading, the error is prefixed with the key of the saved line.
  EXPECT_NE(o.err.find("tune.altitude.kp: altitude kp must lie within 0 to 16, not 99"),
            std::string::npos)
      << o.err;
}

TEST(GainOverrides, ARewindTakesTheGainsBackToTheMark) {
  const std::string show = "print gain_altitude_kp time\n";
  // Tuned after the mark: the rewind undoes it; before: it stays.
  EXPECT_EQ(printed("run 12000\ntune altitude kp 0.8\nrun 3000\nrewind 4000\n" + show),
            (std::vector<std::string>{"1.6", "10000"}));
  EXPECT_EQ(printed("run 5000\ntune altitude kp 0.8\nrun 20000\nrewind 10000\n" + show),
            (std::vector<std::string>{"0.8", "10000"}));
  // Flown on from the rewound moment, as flown on from the moment itself.
  const std::string on = "scroll VScroll6 1500\nrun 40000\ndump\n";
  // The rewind undoes the untune, so flying on from it must match, down to the dump, the flight
  // that was never untuned.
  const Outcome rewound =
      run("scroll VScroll6 1200\nrun 12000\ntune altitude kp 0.5\nrun 8000\n"
          "untune\nrun 5000\nrewind 5000\n" +
          on);
  const Outcome straight =
      run("scroll VScroll6 1200\nrun 12000\ntune altitude kp 0.5\nrun 8000\n" + on);
  ASSERT_EQ(rewound.status, 0) << rewound.err;
  EXPECT_EQ(rewound.out, straight.out);
}

}  // namespace
}  // namespace fd
