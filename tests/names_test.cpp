#include "names/names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fd {
namespace {

// Pictures and tables name a value in the user's words; a name with none keeps its own.
TEST(Names, EveryNameCarriesItsPlainWords) {
  Sim sim;
  const struct {
    const char* name;
    const char* label;
    const char* unit;
  } cases[] = {
      {"wysokosc", "altitude", "m"},
      {"Vpionowa", "vertical speed", "m/s"},
      {"stan_auto_reg_kursu", "heading mode", ""},
      {"time", "time", "ms"},
      {"VScroll3.value", "throttle lever", "%"},
      {"VScroll6.value", "altitude setpoint", "m"},
      {"VScroll6.min", "VScroll6.min", ""},
      {"Etykietka[1].caption", "touchdown verdict", ""},
      {"Etykietka[1].fore", "Etykietka[1].fore", ""},
      {"Okno_wyswietlania[10].caption", "speed as shown", "km/h"},
      {"Okno_wyswietlania[3].caption", "half the bank as shown", "deg"},
      {"Okno_wyswietlania[3].back", "Okno_wyswietlania[3].back", ""},
      {"Label2.caption", "joystick left-right as shown", ""},
      {"altitude", "altitude", "m"},
      {"power_window", "power the lever selects", "%"},
      {"Timer2.enabled", "Timer2.enabled", ""},
      {"diag_left[3].value", "diag_left[3].value", ""},
      {"score_glide_path_rms", "RMS distance from the glide path", "m"},
      {"score_verdict", "touchdown verdict", ""},
  };
  for (const auto& c : cases) {
    const NamedValue v = find_name(c.name, sim.p);
    EXPECT_EQ(v.label, c.label) << c.name;
    EXPECT_EQ(v.unit, c.unit) << c.name;
  }
}

// A name says what it holds before it is read, so that a script's conditions are checked when
// they are read: the kind matches every value it gives.
TEST(Names, KindIsWhatTheValueHolds) {
  Sim sim;
  std::vector<std::string> names;
  for (const StateField& f : state_fields()) names.emplace_back(f.name);
  for (const char* n : {"time", "Okno_wyswietlania[4].caption", "Okno_wyswietlania[4].fore",
                        "Etykietka[1].back", "Label1.visible", "Label1.bold", "Label1.font_size",
                        "VScroll5.value", "VScroll5.min", "VScroll5.max", "Timer2.enabled",
                        "Timer2.interval", "diag_left[3].label", "diag_right[20].value"})
    names.emplace_back(n);
  const auto kind_of = [](const Value& v) {
    if (std::holds_alternative<double>(v)) return ValueKind::number;
    if (std::holds_alternative<std::int64_t>(v)) return ValueKind::whole;
    if (std::holds_alternative<std::string>(v)) return ValueKind::text;
    if (std::holds_alternative<Rgb>(v)) return ValueKind::colour;
    return ValueKind::flag;
  };
  for (const std::string& name : names) {
    const NamedValue v = find_name(name, sim.p);
    EXPECT_EQ(v.kind, kind_of(v.read(sim))) << name;
  }
  // The score's items hold nothing until an approach is captured, and say what they will hold.
  for (const ScoreItem& item : score_items()) {
    const NamedValue v = find_name(item.name, sim.p);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(v.read(sim))) << item.name;
    const bool text = item.name == "score_verdict" || item.name == "score_grade";
    const ValueKind expected = text ? ValueKind::text
                               : item.grading && item.name.find("gate_") == std::string_view::npos
                                   ? ValueKind::flag
                                   : ValueKind::number;
    EXPECT_EQ(v.kind, expected) << item.name;
  }
}

}  // namespace
}  // namespace fd
