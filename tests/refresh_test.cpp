/*
 * Checks how panel_refresh_step turns SimState values into the captions, colours, fonts and
 * picture sizes of the panel's display windows, and that it changes no state variable. RefreshTest
 * gives each test a Sim built by form_load with "." as the decimal separator. Each test then
 * writes fields of sim.s, calls refresh and reads the labels back through okno. RefreshCharts
 * builds two Sims, one with a fake surface factory and one without, and compares whether the map
 * and profile are drawn on each. The last test drives Caption directly, showing that a number's
 * text is rewritten on each change of pattern, separator, number or plain text.
 */
#include "panel/refresh.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>

#include "core/format.h"
#include "core/state_fields.h"
#include "deck/main_tick.h"
#include "deck/startup.h"
#include "deck/steps.h"
#include "tests/support/fake_surface.h"
#include "tests/support/state_text.h"

namespace fd {
namespace {

// The separator is set before form_load, so every pattern in these tests is written with "."; only
// DecimalSeparatorOfTheLocale changes it, and it sets it back itself.
struct RefreshTest : ::testing::Test {
  Sim sim;
  RefreshTest() {
    set_decimal_separator(".");
    form_load(sim);
  }
  // The window number n indexes sim.p.okno directly, the same numbers the case tables use.
  const Label& okno(int n) const { return sim.p.okno[n]; }
  void refresh() { panel_refresh_step(sim); }
};

TEST_F(RefreshTest, NumbersThroughTheirPatterns) {
  struct Case {
    // A pointer to a member lets one table drive any double field of SimState.
    double SimState::*variable;
    double value;
    int window;
    std::string_view text;
  };
  // Some windows do not show the stored value as it is. dk is halved: -15 shows as "-007.5" and 25
  // as "012.5". V 97.2 shows as "350". wysokosc -0.4 rounds to "-0", keeping its sign, and 612.5
  // rounds up to "613".
  const Case cases[] = {
      {&SimState::kurs, 5.2, 0, "005.2"},
      {&SimState::kurs, 359.96, 0, "360.0"},
      {&SimState::kurs_wartosc_zadana, 270, 2, "270.0"},
      {&SimState::dk, -15, 3, "-007.5"},
      {&SimState::dk, 25, 3, "012.5"},
      {&SimState::ogranicznik_przechylu, 5, 6, "05.0"},
      {&SimState::ogranicznik_przechylu, 30, 6, "30.0"},
      {&SimState::predkosc_wartosc_zadana, 220, 9, "220"},
      {&SimState::V, 97.2, 10, "350"},
      {&SimState::V, 0, 10, "0"},
      {&SimState::wysokosc_wartosc_zadana, -2, 13, "-2"},
      {&SimState::wysokosc, 612.5, 14, "613"},  // halves away from zero
      {&SimState::wysokosc, -0.4, 14, "-0"},
      {&SimState::opadanie_wartosc_zadana, 5, 24, "5.0"},
      {&SimState::opadanie_wartosc_zadana, -7, 24, "-7.0"},
      {&SimState::moc_silnik_lewy_wzgledna, 48.178, 21, "48"},
      {&SimState::moc_silnik_prawy_wzgledna, 99.5, 22, "100"},
      {&SimState::ster_wysokosci, -3.25, 23, "-3.3"},
      {&SimState::ster_wysokosci_do_wyswietlania, 1.04, 1, "1.0"},
      {&SimState::lotka_lewa_zewn, -10, 33, "-10.0"},
      {&SimState::lotka_lewa_wewn, 2.55, 34, "2.6"},
      {&SimState::lotka_prawa_wewn, 0.04, 35, "0.0"},
      {&SimState::lotka_prawa_zewn, 7, 36, "7.0"},
      {&SimState::Vpionowa, -2.35, 11, "-2.4"},
  };
  // All cases run on one Sim without resetting, and several cases share a window. A window left
  // showing the previous value would fail the next case.
  for (const Case& c : cases) {
    sim.s.*c.variable = c.value;
    refresh();
    EXPECT_EQ(okno(c.window).caption, c.text) << "window " << c.window << " value " << c.value;
  }
}

TEST_F(RefreshTest, ThrottleLeverShownAsEnginePower) {
  struct Case {
    int lever;
    std::string_view text;
  };
  // The lever maps linearly to 33..100: 33 + 0.67 × lever, so 50 gives 66.5 and 1 gives 33.67,
  // shown as "33.7".
  const Case cases[] = {{0, "33.0"}, {100, "100.0"}, {50, "66.5"}, {1, "33.7"}};
  for (const Case& c : cases) {
    sim.s.throttle_lever = c.lever;
    refresh();
    EXPECT_EQ(okno(8).caption, c.text) << c.lever;
  }
}

TEST_F(RefreshTest, DecimalSeparatorOfTheLocale) {
  set_decimal_separator(",");
  sim.s.dk = -15;
  refresh();
  // The separator goes back to "." before the check, so the check's outcome has no bearing on
  // which separator is left set.
  set_decimal_separator(".");
  EXPECT_EQ(okno(3).caption, "-007,5");
}

TEST_F(RefreshTest, VerticalModeLetter) {
  struct Case {
    Mode mode;
    std::string_view shown;
    Rgb fore;
    double size_pt;
    bool bold;
  };
  // Waiting comes both first and last, so the letter has to go back from a green, bold, 28 pt "A"
  // to a yellow, plain, 22 pt "As". Both Active and Auto show "A".
  const Case cases[] = {
      {Mode::Waiting, "As", kYellow, 22, false}, {Mode::Active, "A", kGreen, 28, true},
      {Mode::Auto, "A", kGreen, 28, true},       {Mode::Manual, "M", kRed, 28, true},
      {Mode::Waiting, "As", kYellow, 22, false},
  };
  for (const Case& c : cases) {
    sim.s.stan_auto_regulatora_opadania = c.mode;
    refresh();
    EXPECT_EQ(okno(5).caption, c.shown) << c.mode;
    EXPECT_EQ(okno(5).fore, c.fore) << c.mode;
    EXPECT_EQ(okno(5).font_size, c.size_pt) << c.mode;
    EXPECT_EQ(okno(5).bold, c.bold) << c.mode;
  }
  // "As" is only what the window shows; the refresh leaves the mode itself at Waiting.
  EXPECT_EQ(sim.s.stan_auto_regulatora_opadania, Mode::Waiting);  // "As" is only shown
}

TEST_F(RefreshTest, AltitudeModeLetter) {
  struct Case {
    Mode mode;
    Rgb fore, back;
  };
  // Forced is the only case with a red background. Auto following it checks that the refresh
  // restores the black background as well as the green letter.
  const Case cases[] = {
      {Mode::Auto, kGreen, kBlack}, {Mode::Forced, kBlack, kRed},
      {Mode::Auto, kGreen, kBlack},  // leaving "F" restores green on black
      {Mode::Forced, kBlack, kRed}, {Mode::Manual, kRed, kBlack},
  };
  for (const Case& c : cases) {
    sim.s.stan_auto_regulatora_wysokosci = c.mode;
    refresh();
    EXPECT_EQ(okno(19).caption, text_of(c.mode));
    EXPECT_EQ(okno(19).fore, c.fore) << c.mode;
    EXPECT_EQ(okno(19).back, c.back) << c.mode;
  }
}

TEST_F(RefreshTest, SpeedAndHeadingLetters) {
  struct Case {
    Mode mode;
    Rgb fore;
  };
  // The speed and heading modes are set together and must give the same letter and colour in
  // windows 15 and 17.
  const Case cases[] = {{Mode::Auto, kGreen}, {Mode::Manual, kRed}, {Mode::Auto, kGreen}};
  for (const Case& c : cases) {
    sim.s.stan_auto_reg_prekosci = c.mode;
    sim.s.stan_auto_reg_kursu = c.mode;
    refresh();
    for (int n : {15, 17}) {
      EXPECT_EQ(okno(n).caption, text_of(c.mode)) << n;
      EXPECT_EQ(okno(n).fore, c.fore) << n;
    }
  }
}

TEST_F(RefreshTest, IlsLetterAndBeamCaption) {
  struct Case {
    Mode ils_mode;
    Beam beam;
    Rgb letter, caption_colour;
    std::string_view caption;
  };
  // With no beam detected, the letter is grey whatever the mode. The caption's colour and text
  // follow the beam alone.
  const Case cases[] = {
      {Mode::Auto, Beam::Active, kGreen, kGreen, "ILS beam active"},
      {Mode::Manual, Beam::Active, kRed, kGreen, "ILS beam active"},
      {Mode::Manual, Beam::NotDetected, kGrey, kGrey, "ILS n. indicated"},  // grey, not red
      {Mode::Auto, Beam::NotDetected, kGrey, kGrey, "ILS n. indicated"},
      {Mode::Manual, Beam::Active, kRed, kGreen, "ILS beam active"},
  };
  for (const Case& c : cases) {
    sim.s.stan_auto_reg_ILS_wysokosci = c.ils_mode;
    sim.s.stan_wiazki_ILS = c.beam;
    refresh();
    EXPECT_EQ(okno(4).caption, text_of(c.ils_mode));
    EXPECT_EQ(okno(4).fore, c.letter) << c.ils_mode << " " << c.beam;
    EXPECT_EQ(okno(25).fore, c.caption_colour) << c.beam;
    EXPECT_EQ(okno(25).caption, c.caption) << c.beam;
  }
}

TEST_F(RefreshTest, BeamCaptionEmptyBeforeTheFirstJudgement) {
  const Rgb design = okno(25).fore;
  // Until the first tick the caption is the text form_load leaves there.
  EXPECT_EQ(okno(25).caption, "ILS nie wykryto");  // the design caption until the first tick
  main_tick(sim);
  EXPECT_EQ(okno(25).caption, "");
  EXPECT_EQ(okno(25).fore, design);
  // The first tick's refresh runs before the beam is judged, so its caption is empty. Only the
  // second tick shows the judgement.
  EXPECT_EQ(sim.s.stan_wiazki_ILS, Beam::NotDetected);  // judged later in the same tick
  main_tick(sim);
  EXPECT_EQ(okno(25).caption, "ILS n. indicated");
  EXPECT_EQ(okno(25).fore, kGrey);
}

TEST_F(RefreshTest, LimiterSignsPictureIs28PixelsWide) {
  Surface& signs = sim.p.surface(ctl::kLimiterSigns);
  const int height = signs.height_px();
  // Before the first refresh the picture plus its frame on both sides is not 28 px wide. The
  // refresh changes only the width.
  EXPECT_NE(signs.width_px() + 2 * kPictureFramePx, 28);
  refresh();
  EXPECT_EQ(signs.width_px() + 2 * kPictureFramePx, 28);
  EXPECT_EQ(signs.height_px(), height);
}

TEST(RefreshCharts, EndsByDrawingTheChartsOnPicturesThatKeepAnImage) {
  // Only the Sim given testing::make_fake_surface has surfaces that keep an image. The default
  // Sim's surfaces keep none.
  Sim drawn{testing::make_fake_surface};
  Sim headless;
  for (Sim* sim : {&drawn, &headless}) {
    form_load(*sim);
    const auto map_before = sim->p.surface(ctl::kMap).revision();
    const auto profile_before = sim->p.surface(ctl::kProfile).revision();
    panel_refresh_step(*sim);
    // Nothing drawn on a surface that keeps no image could be seen: it is left out.
    const bool drawn_on = sim == &drawn;
    // A surface's revision rises only when something is drawn on it.
    EXPECT_EQ(sim->p.surface(ctl::kMap).revision() > map_before, drawn_on);
    EXPECT_EQ(sim->p.surface(ctl::kProfile).revision() > profile_before, drawn_on);
  }
}

TEST_F(RefreshTest, ChangesNoStateVariable) {
  sim.s.stan_auto_regulatora_opadania = Mode::Waiting;
  sim.s.V = 97.2;
  sim.s.dk = -15;
  sim.s.stan_wiazki_ILS = Beam::Active;
  // The whole state is copied before the refresh and compared field by field after it, by the
  // names state_fields gives.
  const SimState before = sim.s;
  refresh();
  for (const StateField& field : state_fields()) {
    EXPECT_TRUE(testing::same_field(sim.s, before, field)) << field.name;
  }
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

// A display window keeps its number and pattern and writes the text when read; a pattern met
// again at the same address is not read again, so the text must follow every other change: a
// new pattern (at another address, or the same text elsewhere), a new separator in place, a new
// number, a plain text in between.
TEST(CaptionNumber, TheTextFollowsEveryChangeThatCanHappen) {
  const NumberFormatter format = format_number;
  // kOne and kTwo are distinct static arrays, so their addresses differ. same_text_elsewhere has
  // kOne's text but lives at another address.
  static constexpr char kOne[] = "0.0";
  static constexpr char kTwo[] = "000.0";
  const std::string same_text_elsewhere = "0.0";
  std::string separator = ".";
  Caption c;
  c.show_number(12.34, kOne, separator, format);
  EXPECT_EQ(c.str(), "12.3");
  c.show_number(12.34, kTwo, separator, format);
  EXPECT_EQ(c.str(), "012.3");
  // The same text at a new address counts as a new pattern, so the number 5 is written with it.
  c.show_number(5, same_text_elsewhere, separator, format);
  EXPECT_EQ(c.str(), "5.0");
  c.show_number(5, kOne, separator, format);
  EXPECT_EQ(c.str(), "5.0");
  // The separator string is changed in place: same object, new content. The text must still change
  // to "5,0".
  separator[0] = ',';
  c.show_number(5, kOne, separator, format);
  EXPECT_EQ(c.str(), "5,0");
  // A plain text in between means the next show_number, with a pattern met before, must write its
  // number again.
  c = "Okno";
  EXPECT_EQ(c.str(), "Okno");
  c.show_number(7.24, kOne, separator, format);
  EXPECT_EQ(c.str(), "7,2");
  // The copy keeps its own text after the original shows another number.
  const Caption copy = c;
  c.show_number(-1, kOne, separator, format);
  EXPECT_EQ(copy.str(), "7,2");
  EXPECT_EQ(c.str(), "-1,0");
}

}  // namespace
}  // namespace fd
