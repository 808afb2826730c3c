#include "core/weather.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/condition_lines.h"
#include "core/units.h"
#include "deck/condition_inputs.h"
#include "deck/startup.h"
#include "script/script_commands.h"
#include "script/session_recorder.h"
#include "tests/support/files.h"
#include "tests/support/in_process_script.h"

namespace fd {
namespace {

using testing::lines_of;
using testing::Outcome;
using testing::run;

using Values = std::map<std::string, std::string>;

// NAME=VALUE lines as a map; the last value of a name wins.
Values values_of(const std::string& out) {
  Values v;
  for (const std::string& line : lines_of(out)) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) v[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return v;
}

Values flown(const std::string& script) {
  const Outcome o = run(script);
  EXPECT_EQ(o.status, 0) << o.err << "\n" << script;
  return values_of(o.out);
}

double number(const Values& v, const std::string& name) {
  const auto it = v.find(name);
  EXPECT_NE(it, v.end()) << name;
  return it == v.end() ? NAN : std::stod(it->second);
}

// Level at 1000 m and 350 km/h, the heading held on the runway's course, then settled.
const std::string kWestbound = "restart 4\nscroll VScroll1 270\nrun 90000\n";

// ---- Wind ---------------------------------------------------------------------------------

struct Crosswind {
  double from_deg;  // from the heading
  double kmh;
  double side;  // +1: drift to the right of the heading
};

// The heading the autopilot holds westbound, as printed: the wind is set square to it.
std::string held_heading() { return flown(kWestbound + "print kurs\n").at("kurs"); }

// The angle from a heading to a displacement on the map, to the right, in the map's degrees.
double angle_from_heading(double heading, double east, double north) {
  const double along = east * std::sin(rad(heading)) + north * std::cos(rad(heading));
  const double across = east * std::cos(rad(heading)) - north * std::sin(rad(heading));
  return std::atan2(across, along) * kDegPerRad;
}

// Over the ground the track leaves the heading by atan(crosswind / true airspeed): measured on
// the map, from the position's displacement over a minute with the heading held.
TEST(Wind, SteadyCrosswindDriftsByItsAngleWithTheHeadingHeld) {
  const double heading = std::stod(held_heading());
  // From the left (the heading less 90°) the track drifts right; from the right, left.
  for (const Crosswind c : {Crosswind{-90, 20, 1}, Crosswind{-270, 20, -1}, Crosswind{-90, 50, 1},
                            Crosswind{-270, 10, -1}}) {
    SCOPED_TRACE(c.from_deg);
    SCOPED_TRACE(c.kmh);
    const std::string wind = "wind " + std::to_string(heading + c.from_deg) + " " +
                             std::to_string(c.kmh) + "\nrun 20000\nprint drogaX drogaY\n";
    const Values before = flown(kWestbound + wind);
    const Values v = flown(kWestbound + wind +
                           "run 60000\nprint drogaX drogaY kurs Vpozioma "
                           "kat_znoszenia\n");
    // The hold still creeps toward its setpoint, by hundredths of a degree a minute.
    ASSERT_NEAR(number(v, "kurs"), heading, 0.05);
    const double drift = angle_from_heading(heading, number(v, "drogaX") - number(before, "drogaX"),
                                            number(v, "drogaY") - number(before, "drogaY"));
    const double expected =
        c.side * std::atan(c.kmh / kKmhPerMps / number(v, "Vpozioma")) * kDegPerRad;
    EXPECT_NEAR(drift, expected, 0.1);
    EXPECT_NEAR(number(v, "kat_znoszenia"), expected, 0.1);
  }
}

// A headwind changes the map's motion by the wind's speed, and nothing else the aircraft holds.
TEST(Wind, PureHeadwindChangesGroundSpeedByTheWindAndNothingElse) {
  const std::string heading = held_heading();
  for (const double kmh : {15.0, 40.0, 90.0}) {
    SCOPED_TRACE(kmh);
    const std::string still = kWestbound + "print drogaX\nrun 30000\ndump\nprint drogaX\n";
    const std::string windy = kWestbound + "wind " + heading + " " + std::to_string(kmh) +
                              "\nprint drogaX\nrun 30000\ndump\nprint drogaX "
                              "predkosc_nad_ziemia Vpozioma kat_znoszenia\n";
    const Outcome a = run(still);
    const Outcome b = run(windy);
    ASSERT_EQ(b.status, 0) << b.err;
    const std::vector<std::string> la = lines_of(a.out);
    const std::vector<std::string> lb = lines_of(b.out);
    ASSERT_GE(lb.size(), la.size());
    for (std::size_t i = 1; i + 1 < la.size(); ++i)
      if (!la[i].starts_with("drogaX=") && !la[i].starts_with("drogaY=")) {
        EXPECT_EQ(la[i], lb[i]);
      }
    const double still_px = std::stod(la.back().substr(7)) - std::stod(la.front().substr(7));
    const double windy_px = std::stod(lb[la.size() - 1].substr(7)) - std::stod(lb[0].substr(7));
    // Westward is negative x: the headwind shortens the way by its speed over 30 s.
    const double wind_px = kmh / kKmhPerMps * 30 / kMetresPerMapPixel;
    // The heading the wind was set square to creeps by thousandths of a degree meanwhile.
    EXPECT_NEAR(windy_px - still_px, wind_px, 1e-6);
    const Values v = values_of(b.out);
    EXPECT_NEAR(number(v, "predkosc_nad_ziemia"), number(v, "Vpozioma") * kKmhPerMps - kmh, 1e-6);
    EXPECT_NEAR(number(v, "kat_znoszenia"), 0, 0.01);
  }
}

// On the localizer the track stays on the runway's course and the nose points into the wind:
// the aircraft crabs by asin(crosswind / true airspeed), the crosswind taken square to the
// track. Measured tick by tick on the map over the last minute of a crosswind approach, the
// nose's direction drawn as the map draws it.
TEST(Wind, OnTheLocalizerTheAircraftCrabsIntoTheCrosswind) {
  for (const double kmh : {15.0, 25.0}) {
    SCOPED_TRACE(kmh);
    std::string script =
        "restart 4\nset xp 200\nset yp 272\nset kurs 270\nscroll VScroll1 270\n"
        "set wysokosc 700\nscroll VScroll6 700\nwind 0 " +
        std::to_string(kmh) +
        "\nwhen stan_wiazki_ILS == \"Wiązka aktywna\" do click Okno_wyswietlania 4\n"
        "run 2000\nscroll VScroll4 250\nrun 1000\nscroll VScroll1 330\n"
        "run until stan_auto_reg_ILS_wysokosci == \"A\" within 180000\nrun 60000\n";
    constexpr int kTicks = 120;
    for (int i = 0; i <= kTicks; ++i)
      script += "print kurs drogaX drogaY Vpozioma wysokosc\nrun 500\n";
    const Outcome o = run(script);
    ASSERT_EQ(o.status, 0) << o.err;
    std::vector<Values> ticks;
    for (const std::string& line : lines_of(o.out)) {
      if (line.starts_with("kurs=")) ticks.emplace_back();
      if (!ticks.empty()) {
        const auto eq = line.find('=');
        ticks.back()[line.substr(0, eq)] = line.substr(eq + 1);
      }
    }
    ASSERT_EQ(ticks.size(), kTicks + 1u);
    const double wind_mps = kmh / kKmhPerMps;
    int measured = 0;
    for (std::size_t i = 1; i < ticks.size(); ++i) {
      const Values& a = ticks[i - 1];
      const Values& b = ticks[i];
      if (number(b, "wysokosc") < 30) break;  // the flare and the ground are another matter
      const double east = number(b, "drogaX") - number(a, "drogaX");
      const double north = number(b, "drogaY") - number(a, "drogaY");
      const double heading = number(b, "kurs");
      const double track = heading + angle_from_heading(heading, east, north);
      // The localizer holds the track within a few degrees of the runway's 270.
      ASSERT_NEAR(track, 270, 3) << "tick " << i;
      // The wind from the north, square to the track's own direction.
      const double crosswind = wind_mps * std::cos(rad(track - 270));
      const double crab = -angle_from_heading(heading, east, north);
      EXPECT_NEAR(crab, std::asin(crosswind / number(b, "Vpozioma")) * kDegPerRad, 0.01)
          << "tick " << i;
      ++measured;
    }
    EXPECT_GT(measured, 60);
  }
}

TEST(Wind, LayersGoLinearlyBetweenTheirAltitudes) {
  Conditions c;
  ASSERT_EQ(apply_condition_line(c, "wind 270 36 at 1000 270 72 at 2000 90 36"), "");
  struct Case {
    double altitude_m;
    double east_mps;
  };
  for (const Case k : {Case{0, 10}, Case{-5, 10}, Case{500, 15}, Case{1000, 20}, Case{1500, 5},
                       Case{2000, -10}, Case{9000, -10}}) {
    SCOPED_TRACE(k.altitude_m);
    // From the west the air goes east; sin of the map's 270 degrees is a hair off -1.
    EXPECT_NEAR(wind_at(c, k.altitude_m).east_mps, k.east_mps, 1e-4);
  }
}

TEST(Wind, ACalmIsStillAirAndLinesAreChecked) {
  Conditions c;
  EXPECT_EQ(apply_condition_line(c, "wind 90 0"), "");
  EXPECT_FALSE(c.any());
  for (const char* wrong :
       {"wind", "wind 90", "wind 400 10", "wind 90 -1", "wind 90 10 up", "wind 90 10 at 0 90 10",
        "wind 90 10 at 100 90", "turbulence", "turbulence gale", "turbulence light seed",
        "turbulence light seed -3", "fail", "fail engine 3", "fail window 16", "fail wings",
        "repair engine 1 2"}) {
    SCOPED_TRACE(wrong);
    Conditions d;
    EXPECT_NE(apply_condition_line(d, wrong), "");
    EXPECT_FALSE(d.any());
  }
}

TEST(Wind, ScriptLinesAndTheirMistakes) {
  const Outcome o = run("wind 90 10 at 500 120\n");
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find(":1: "), std::string::npos) << o.err;
  const Outcome d =
      run("when time >= 1000 do wind 90 20\nrun 2000\nprint ground_speed drift_angle\n");
  EXPECT_EQ(d.status, 0) << d.err;
  EXPECT_NE(values_of(d.out).at("drift_angle"), "0") << d.out;
}

// ---- Turbulence -----------------------------------------------------------------------------

TEST(Turbulence, TheSameSeedGivesTheSameFlightAndAnotherDiffers) {
  const std::string flight = "restart 4\nturbulence moderate seed ";
  const std::string rest = "\nrun 120000\ndump\n";
  const Outcome a = run(flight + "7" + rest);
  const Outcome b = run(flight + "7" + rest);
  const Outcome c = run(flight + "8" + rest);
  const Outcome still = run("restart 4" + rest);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, c.out);
  EXPECT_NE(a.out, still.out);
}

struct Level {
  Turbulence level;
  double altitude_m;
};

// Over an hour the gusts' mean is zero and their variance the model's, within what an hour's
// correlated samples allow (four standard errors, from the effective count of samples).
TEST(Turbulence, AnHoursGustsHaveTheModelsMeanAndVariance) {
  for (const Level l : {Level{Turbulence::light, 100}, Level{Turbulence::moderate, 500},
                        Level{Turbulence::severe, 3000}, Level{Turbulence::moderate, 1500}}) {
    SCOPED_TRACE(static_cast<int>(l.level));
    SCOPED_TRACE(l.altitude_m);
    const double airspeed = 100;
    Conditions c;
    c.turbulence = l.level;
    c.seed = 12345;
    start_gusts(c);
    const GustScales g = gust_scales(l.level, l.altitude_m);
    const int steps = static_cast<int>(3600 / kTickStep_s);
    double sum_u = 0, sum_uu = 0, sum_w = 0, sum_ww = 0;
    for (int i = 0; i < steps; ++i) {
      gust_step(c, airspeed, l.altitude_m);
      sum_u += c.gusts.along_mps;
      sum_uu += c.gusts.along_mps * c.gusts.along_mps;
      sum_w += c.gusts.vertical_mps;
      sum_ww += c.gusts.vertical_mps * c.gusts.vertical_mps;
    }
    const auto check = [&](double sum, double sum_sq, double sigma, double length_m) {
      const double mean = sum / steps;
      const double variance = sum_sq / steps - mean * mean;
      // A first-order process decorrelates over length / airspeed: samples that far apart count.
      const double effective = 3600 / (2 * length_m / airspeed);
      EXPECT_NEAR(mean, 0, 4 * sigma / std::sqrt(effective));
      EXPECT_NEAR(variance, sigma * sigma, 4 * sigma * sigma * std::sqrt(2 / effective));
    };
    check(sum_u, sum_uu, g.sigma_along_mps, g.length_along_m);
    check(sum_w, sum_ww, g.sigma_vertical_mps, g.length_vertical_m);
  }
}

TEST(Turbulence, StrongerLevelsGustHarder) {
  for (const double h : {50.0, 300.0, 1000.0, 5000.0}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(gust_scales(Turbulence::none, h).sigma_vertical_mps, 0);
    EXPECT_LT(gust_scales(Turbulence::light, h).sigma_vertical_mps,
              gust_scales(Turbulence::moderate, h).sigma_vertical_mps);
    EXPECT_LT(gust_scales(Turbulence::moderate, h).sigma_vertical_mps,
              gust_scales(Turbulence::severe, h).sigma_vertical_mps);
  }
}

// ---- Failures -------------------------------------------------------------------------------

struct FailureCase {
  std::string name;
  std::string before;               // flown before the failure and in the still run alike
  std::string fail;                 // the failure's line
  std::string after;                // flown after it
  std::vector<std::string> change;  // must differ from the flight without the failure
  std::vector<std::string> keep;    // must not
};

TEST(Failures, EachChangesWhatItMustAndNothingItMustNot) {
  const std::string level = "restart 4\nrun 20000\n";
  const std::vector<FailureCase> cases = {
      {"engine 1",
       level,
       "fail engine 1",
       "run 30000\n",
       {"moc_silnik_lewy_wzgledna", "Fciagu"},
       {"klapy", "stan_podwozia", "zgodaILS_X", "Okno_wyswietlania[14].caption"}},
      {"engine 2",
       level,
       "fail engine 2",
       "run 30000\n",
       {"moc_silnik_prawy_wzgledna", "Fciagu"},
       {"klapy", "stan_podwozia", "zgodaILS_X"}},
      {"flaps",
       level,
       "fail flaps",
       "click Okno_wyswietlania 20\nrun 30000\n",
       {"klapy"},
       {"klapy_zadane", "stan_podwozia", "zgodaILS_X"}},
      {"gear",
       level,
       "fail gear",
       "click Okno_wyswietlania 28\nrun 30000\n",
       {"stan_podwozia"},
       {"podwozie", "klapy", "zgodaILS_X"}},
      {"altitude window",
       level,
       "fail window 14",
       "scroll VScroll6 1500\nrun 30000\n",
       {"Okno_wyswietlania[14].caption"},
       {"wysokosc", "Okno_wyswietlania[10].caption", "klapy", "moc_silnik_lewy_wzgledna"}},
      {"fuel exhaustion",
       level + "set zapas_paliwa 2\n",
       "fail fuel",
       "run 30000\n",
       {"moc_silnik_lewy_wzgledna", "moc_silnik_prawy_wzgledna", "zapas_paliwa"},
       {"klapy", "stan_podwozia", "zgodaILS_X"}},
      {"fuel exhaustion with fuel left",
       level,
       "fail fuel",
       "run 30000\n",
       {},
       {"moc_silnik_lewy_wzgledna", "zapas_paliwa", "wysokosc", "drogaX"}},
  };
  const std::string look =
      "dump\nprint Okno_wyswietlania[14].caption Okno_wyswietlania[10].caption\n";
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Values still = flown(c.before + c.after + look);
    const Values failed = flown(c.before + c.fail + "\n" + c.after + look);
    for (const std::string& name : c.change) EXPECT_NE(still.at(name), failed.at(name)) << name;
    for (const std::string& name : c.keep) EXPECT_EQ(still.at(name), failed.at(name)) << name;
    // Repaired at once, nothing is left of it.
    EXPECT_EQ(flown(c.before + c.fail + "\nrepair all\n" + c.after + look), still);
  }
}

TEST(Failures, AnEngineOutGivesNoPowerAndAFrozenWindowItsLastCaption) {
  const Values v = flown(
      "restart 4\nrun 20000\nprint Okno_wyswietlania[14].caption\nfail engine 1\n"
      "fail window 14\nscroll VScroll6 1500\nrun 30000\nprint moc_silnik_lewy_wzgledna\n");
  EXPECT_EQ(v.at("moc_silnik_lewy_wzgledna"), "0");
  const Values before = flown("restart 4\nrun 20000\nprint Okno_wyswietlania[14].caption\n");
  EXPECT_EQ(v.at("Okno_wyswietlania[14].caption"), before.at("Okno_wyswietlania[14].caption"));
}

// The ILS transmitter off, the beam is detected nowhere: the approach flown in the README
// never captures it.
TEST(Failures, TheIlsOffIsDetectedNowhere) {
  const std::string approach =
      "scroll VScroll1 90\nrun 60000\nscroll VScroll1 180\nscroll VScroll6 800\nrun 40000\n"
      "scroll VScroll1 270\nrun 60000\nscroll VScroll1 295\nrun 60000\nclick Okno_wyswietlania 4\n";
  const std::string look = "run 30000\nprint stan_wiazki_ILS stan_auto_reg_ILS_wysokosci\n";
  const Values on = flown(approach + look);
  const Values off = flown(approach + "fail ils\n" + look);
  EXPECT_NE(on.at("stan_wiazki_ILS"), off.at("stan_wiazki_ILS"));
  EXPECT_EQ(off.at("stan_wiazki_ILS"),
            flown("run 500\nprint stan_wiazki_ILS\n").at("stan_wiazki_ILS"));
  EXPECT_NE(on.at("stan_auto_reg_ILS_wysokosci"), off.at("stan_auto_reg_ILS_wysokosci"));
}

// ---- Saved, recorded, rewound ---------------------------------------------------------------

// Saved at each of several moments with conditions set, opened, and flown on: the same as
// flown straight through.
TEST(Conditions, SavedOpenedAndFlownOnEqualsFlownStraightThrough) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "fd-weather-saved.flight";
  const std::string set =
      "restart 4\nwind 200 30 at 1500 250 60\nturbulence severe seed 99\nfail engine 2\n"
      "fail window 9\nfail fuel\nscroll VScroll6 1400\n";
  for (const char* moment : {"run 500\n", "run 15000\n", "run 47000\nrepair window\n"}) {
    SCOPED_TRACE(moment);
    const std::string on = "run 40000\ndump\nprint Okno_wyswietlania[9].caption\n";
    const Outcome straight = run(set + moment + on);
    ASSERT_EQ(straight.status, 0) << straight.err;
    const Outcome saved = run(set + moment + "save " + file.string() + "\n");
    ASSERT_EQ(saved.status, 0) << saved.err;
    const Outcome opened = run("load " + file.string() + "\n" + on);
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.out, straight.out);
  }
  std::filesystem::remove(file);
}

TEST(Conditions, AFlightWithoutThemSavesWithoutTheSection) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "fd-weather-plain.flight";
  ASSERT_EQ(run("run 3000\nwind 90 20\nrepair all\nwind 90 0\nsave " + file.string() + "\n").status,
            0);
  EXPECT_EQ(testing::read_file(file).find("conditions["), std::string::npos);
  // ... and a flight saved with them opens into a flight that had none, losing them.
  ASSERT_EQ(run("fail gear\nsave " + file.string() + "\n").status, 0);
  EXPECT_NE(testing::read_file(file).find("conditions[0]=\"fail gear\""), std::string::npos);
  std::filesystem::remove(file);
}

// A rewind across a failure puts back the flight before it: flown on from there, the engine
// never failed.
TEST(Conditions, RewindAcrossAFailureRestoresTheFlightBeforeIt) {
  const Outcome rewound =
      run("restart 4\nwind 180 25\nrun 20000\nfail engine 1\nturbulence light seed 3\nrun 15000\n"
          "rewind 15000\nrun 30000\ndump\n");
  const Outcome straight = run("restart 4\nwind 180 25\nrun 20000\nrun 30000\ndump\n");
  ASSERT_EQ(rewound.status, 0) << rewound.err;
  EXPECT_EQ(rewound.out, straight.out);
}

// A session with wind, turbulence and two failures, set by a script's lines, by its `when` and
// through the window's door, replays in the batch tool to the same dump.
TEST(Conditions, ARecordedSessionReplaysByteForByte) {
  const std::filesystem::path script =
      std::filesystem::temp_directory_path() / "fd-weather-session.fds";
  Sim sim;
  form_load(sim);
  form_activate(sim);
  {
    SessionRecorder recorder(sim, script.string(), {.how = "launch"}, "test");
    ASSERT_EQ(recorder.error(), "");
    std::ostringstream out;
    BatchOptions options;
    options.script_name = "instructor.fds";
    ScriptCommands commands(sim, out, options);
    long long number = 0;
    for (const char* line :
         {"wind 250 30 at 2000 280 70", "turbulence moderate seed 17", "run 20000",
          "when time >= 31000 do fail engine 2", "scroll VScroll6 1500", "run 30000"})
      commands.run_line(line, ++number);
    sim.p.timers.advance(40000);
    ASSERT_EQ(set_condition(sim, "fail flaps"), "");
    sim.p.timers.advance(25000);
  }
  const std::string text = testing::read_file(script);
  for (const char* expected : {"wind 250 30 at 2000 280 70\n", "turbulence moderate seed 17\n",
                               "fail engine 2\n", "fail flaps\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  std::istringstream replay(text + "dump\n");
  std::ostringstream out, err;
  ASSERT_EQ(run_script(replay, out, err), 0) << err.str() << text;
  std::ostringstream dumped;
  {
    const BatchOptions options;
    ScriptCommands commands(sim, dumped, options);
    commands.run_line("dump", 1);
  }
  EXPECT_EQ(out.str(), dumped.str()) << text;
  std::filesystem::remove(script);
}

// Two processes of the batch tool fly the same turbulence to the same bytes.
TEST(Turbulence, TwoProcessesFlyTheSameGusts) {
  const std::filesystem::path script =
      std::filesystem::temp_directory_path() / "fd-weather-gusts.fds";
  {
    std::ofstream out(script);
    out << "restart 3\nturbulence severe seed 5\nwind 90 40\nrun 300000\ndump\n";
  }
  std::string outputs[2];
  for (std::string& output : outputs) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        ::popen((std::string(FD_BATCH_EXE) + " " + script.string()).c_str(), "r"), ::pclose);
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
      output.append(buffer, n);
  }
  EXPECT_GT(outputs[0].size(), 1000u);
  EXPECT_EQ(outputs[0], outputs[1]);
  EXPECT_EQ(outputs[0],
            run("restart 3\nturbulence severe seed 5\nwind 90 40\nrun 300000\ndump\n").out);
  std::filesystem::remove(script);
}

}  // namespace
}  // namespace fd
