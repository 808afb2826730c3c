#include "deck/names.h"

#include <gtest/gtest.h>

#include <string>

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
      {"Okno_wyswietlania[3].caption", "Okno_wyswietlania[3].caption", ""},
      {"Label2.caption", "Label2.caption", ""},
      {"Timer2.enabled", "Timer2.enabled", ""},
      {"diag_left[3].value", "diag_left[3].value", ""},
  };
  for (const auto& c : cases) {
    const NamedValue v = find_name(c.name, sim.p);
    EXPECT_EQ(v.label, c.label) << c.name;
    EXPECT_EQ(v.unit, c.unit) << c.name;
  }
}

}  // namespace
}  // namespace fd
