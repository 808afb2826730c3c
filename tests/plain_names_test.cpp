#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "core/name_table.h"
#include "core/state_fields.h"
#include "names/names.h"
#include "support/files.h"
#include "support/in_process_script.h"

namespace fd {
namespace {

// A value name of the table in both spellings: a bar stands for its position, a label for its
// caption, a timer is read by a property; pictures hold no value.
struct Spellings {
  std::string own;
  std::string plain;
};

std::vector<Spellings> value_names() {
  std::vector<Spellings> names;
  for (const NameWords& w : name_table()) {
    const std::string own(w.own), plain(w.plain);
    if (own.starts_with("Picture")) continue;
    if (own.starts_with("Timer"))
      names.push_back({own + ".interval", plain + ".interval"});
    else if (own.starts_with("VScroll"))
      names.push_back({own + ".value", plain});
    else if (own.find('[') != std::string::npos || own.starts_with("Label"))
      names.push_back({own + ".caption", plain});
    else
      names.push_back({own, plain});
  }
  return names;
}

// Some flying first, so that the values are not all the start-up's.
const std::string kFlight = "scroll VScroll6 1500\nscroll VScroll1 120\nrun 61000\n";

std::string print_line(const std::vector<Spellings>& names, bool plain) {
  std::string line = "print";
  for (const Spellings& s : names) line += " " + (plain ? s.plain : s.own);
  return line + "\n";
}

// What follows each "NAME=" of `print`'s lines.
std::vector<std::string> printed_values(const std::string& out) {
  std::vector<std::string> values;
  for (const std::string& line : testing::lines_of(out))
    values.push_back(line.substr(line.find('=') + 1));
  return values;
}

TEST(PlainNames, TheTableIsWellFormed) {
  std::set<std::string_view> own, plain;
  for (const NameWords& w : name_table()) {
    EXPECT_TRUE(own.insert(w.own).second) << w.own;
    EXPECT_TRUE(plain.insert(w.plain).second) << w.plain;
    EXPECT_FALSE(w.words.label.empty()) << w.own;
    for (char c : w.plain)
      EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) ||
                  std::isdigit(static_cast<unsigned char>(c)) || c == '_')
          << w.plain;
  }
  // A plain name never stands for another thing's own name.
  for (const NameWords& w : name_table()) {
    if (w.plain != w.own) {
      EXPECT_EQ(words_of_own(w.plain), nullptr) << w.plain;
    }
  }
  for (const StateField& f : state_fields()) EXPECT_NE(words_of_own(f.name), nullptr) << f.name;
  Sim sim;
  for (const ControlFamily& f : kControlFamilies)
    for (int n = f.first; n <= f.last; ++n) {
      if (f.indexed &&
          !find_label_array(f.name)->members(sim.p)[static_cast<std::size_t>(n)].exists)
        continue;
      EXPECT_NE(words_of_own(control_name(f.control, n)), nullptr) << control_name(f.control, n);
    }
}

TEST(PlainNames, ExamplesStandForTheirOwnNames) {
  Sim sim;
  const struct {
    const char* plain;
    const char* own;
  } cases[] = {
      {"altitude", "wysokosc"},
      {"bank", "dk"},
      {"speed_setpoint", "predkosc_wartosc_zadana"},
      {"heading_bar", "VScroll1.value"},
      {"heading_bar.max", "VScroll1.max"},
      {"approach_letter", "Okno_wyswietlania[4].caption"},
      {"approach_letter.fore", "Okno_wyswietlania[4].fore"},
      {"main_tick_timer.enabled", "Timer2.enabled"},
      {"score_touchdown_vertical_speed", "score_touchdown_vs"},
  };
  for (const auto& c : cases) {
    const NamedValue plain = find_name(c.plain, sim.p);
    EXPECT_EQ(plain.name, c.own) << c.plain;
    EXPECT_EQ(plain.shown, c.plain);
    EXPECT_EQ(find_name(c.own, sim.p).shown, c.own);
  }
}

// `print` shows the name as it was written, and the same value by either name.
TEST(PlainNames, PrintGivesTheSameValueByEitherName) {
  const auto names = value_names();
  const testing::Outcome own = testing::run(kFlight + print_line(names, false));
  const testing::Outcome plain = testing::run(kFlight + print_line(names, true));
  ASSERT_EQ(own.status, 0) << own.err;
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(printed_values(own.out), printed_values(plain.out));
  const auto lines = testing::lines_of(plain.out);
  ASSERT_EQ(lines.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_TRUE(lines[i].starts_with(names[i].plain + "=")) << lines[i];
}

// Each value, compared by its plain name with what its own name printed, holds.
TEST(PlainNames, ConditionsTakePlainNames) {
  const auto names = value_names();
  const auto values = printed_values(testing::run(kFlight + print_line(names, false)).out);
  ASSERT_EQ(values.size(), names.size());
  std::string checks;
  int count = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (values[i].empty()) continue;                      // no value yet: every comparison is false
    if (names[i].plain.starts_with("checks_")) continue;  // they move as these checks are graded
    checks += "expect " + names[i].plain + " == " + values[i] + "\n";
    ++count;
  }
  EXPECT_GT(count, 150);
  const testing::Outcome o = testing::run(kFlight + checks);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "flightdeck-batch: " + std::to_string(count) + " of " + std::to_string(count) +
                       " checks passed\n");
}

// A trace by plain names writes them in its header and the rows a trace by own names writes.
TEST(PlainNames, TracesTakePlainNames) {
  testing::ScratchFolder folder("plain-trace");
  ASSERT_TRUE(folder.made());
  const auto names = value_names();
  std::string own_line = "trace " + (folder / "own.csv").string() + " 500";
  std::string plain_line = "trace " + (folder / "plain.csv").string() + " 500";
  std::string header = "time";
  for (const Spellings& s : names) {
    own_line += " " + s.own;
    plain_line += " " + s.plain;
    header += "," + s.plain;
  }
  const testing::Outcome o = testing::run(own_line + "\n" + plain_line + "\n" + kFlight);
  ASSERT_EQ(o.status, 0) << o.err;
  auto own = testing::lines_of(testing::read_file(folder / "own.csv"));
  auto plain = testing::lines_of(testing::read_file(folder / "plain.csv"));
  ASSERT_GT(own.size(), 100u);
  ASSERT_EQ(own.size(), plain.size());
  EXPECT_EQ(plain.front(), header);
  own.erase(own.begin());
  plain.erase(plain.begin());
  EXPECT_EQ(own, plain);
}

// The panel's controls by their plain names: the same flight as by their own.
TEST(PlainNames, ControlsTakePlainNames) {
  const struct {
    const char* plain;
    const char* own;
  } cases[] = {
      {"scroll heading_bar 90", "scroll VScroll1 90"},
      {"scroll speed_bar 500", "scroll VScroll4 500"},
      {"click approach_letter", "click Okno_wyswietlania 4"},
      {"click heading_letter", "click Okno_wyswietlania 17"},
      {"click preset_3", "click gotowy_zestaw 3"},
      {"click clear_maps_button", "click Label3"},
      {"click tick_interval_button", "click Label1"},
      {"press roll_right_label\nrun 2000\nrelease roll_right_label",
       "press Etykietka 5\nrun 2000\nrelease Etykietka 5"},
      {"fire gear_timer 3", "fire Timer5 3"},
      {"pixel map 10 10", "pixel Picture1 10 10"},
  };
  for (const auto& c : cases) {
    const std::string after = "\nrun 5000\ndump\n";
    const testing::Outcome plain = testing::run(kFlight + c.plain + after);
    const testing::Outcome own = testing::run(kFlight + c.own + after);
    EXPECT_EQ(plain.status, 0) << c.plain << ": " << plain.err;
    EXPECT_EQ(plain.out, own.out) << c.plain;
  }
  // A plain name of another kind of control is refused as its own name would be.
  EXPECT_EQ(testing::run("scroll approach_letter 3\n").status, 2);
  EXPECT_EQ(testing::run("click heading_bar\n").status, 2);
}

}  // namespace
}  // namespace fd
