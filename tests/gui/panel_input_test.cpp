/*
 * Drives the instrument panel window with mouse input and checks what each click, press, drag or
 * double click does to the simulation state, its timers and the widgets. Every test works on the
 * PanelTest fixture's window and sim. Table-driven tests call restart before each case, so one
 * case's clicks never carry into the next. state_of takes a text snapshot of every state field, so
 * a test can show that an input changed nothing. Effects that wait for a refresh are read from a
 * widget's shown() after run has let time pass.
 */
#include <QTimer>
#include <cmath>
#include <string>
#include <vector>

#include "core/state_fields.h"
#include "deck/sim.h"
#include "deck/steps.h"
#include "panel_fixture.h"
#include "tests/support/state_text.h"

namespace fd {
namespace {

using testing::PanelTest;

// The dull green the tests expect on a flap-40 button once its move has ended, and on a chosen
// gear button.
constexpr Rgb kDull{80, 170, 80};

// Every state variable as text, to show that a click changed nothing.
std::vector<std::string> state_of(const Sim& sim) {
  std::vector<std::string> out;
  // Each entry pairs the field's name with its value, so a failed comparison names the field that
  // changed; entries follow state_fields() order, so two snapshots compare element by element.
  for (const StateField& f : state_fields()) {
    out.push_back(std::string(f.name) + "=" + testing::field_text(sim.s, f));
  }
  return out;
}

class InputTest : public PanelTest {
 protected:
  // Tears the fixture down before building it again, so the case starts from the launch state and
  // not from what the previous case clicked.
  void restart() {
    TearDown();
    SetUp();
  }
  // Counts the operator moves the window reports, beside the window, which still takes them.
  int count_operator_moves(int bar) {
    // Each subscription is kept in counting so the counter stays connected for the rest of the
    // test; one counter is shared by every bar counted.
    counting.push_back(
        window->vscroll(bar)->operator_moved.subscribe([this](int) { ++operator_moves; }));
    return 0;
  }
  int operator_moves = 0;
  std::vector<Subscription> counting;
};

TEST_F(InputTest, ModeLetterClicksToggleTheirChannel) {
  struct Case {
    int okno;
    // A pointer to member lets one table address a different mode field of SimState in each case.
    Mode SimState::*mode;
    Mode before;
    Mode after;
    const char* shown_after_tick;
    Rgb colour_after_tick;
  };
  const Case cases[] = {
      {15, &SimState::stan_auto_reg_prekosci, Mode::Auto, Mode::Manual, "M", kRed},
      {17, &SimState::stan_auto_reg_kursu, Mode::Auto, Mode::Manual, "M", kRed},
      {19, &SimState::stan_auto_regulatora_wysokosci, Mode::Auto, Mode::Manual, "M", kRed},
      {5, &SimState::stan_auto_regulatora_opadania, Mode::Waiting, Mode::Auto, "A", kGreen},
  };
  for (const Case& c : cases) {
    restart();
    // ASSERT rather than EXPECT: if the fresh start differs from the table, the toggle checks
    // below would prove nothing.
    ASSERT_EQ(sim->s.*c.mode, c.before) << c.okno;
    click(window->okno(c.okno));
    EXPECT_EQ(sim->s.*c.mode, c.after) << c.okno;
    run(500);  // the next refresh shows it
    EXPECT_EQ(window->okno(c.okno)->shown().caption, c.shown_after_tick) << c.okno;
    EXPECT_TRUE(window->okno(c.okno)->shown().fore == c.colour_after_tick) << c.okno;
    click(window->okno(c.okno));
    // A second click does not always restore the start: the descent channel goes Waiting to Auto
    // to Manual, so its expected mode is Manual, while the other three go back to Auto.
    EXPECT_EQ(sim->s.*c.mode, c.before == Mode::Waiting ? Mode::Manual : c.before) << c.okno;
  }
}

TEST_F(InputTest, VerticalColumnCaptionFollowsTheEngagedMode) {
  // Engaging vertical speed makes label 0 read "Controler", zeroes the descent setpoint and moves
  // bar 5 to match; engaging altitude hold brings back "Limiter".
  click(window->okno(5));  // vertical-speed mode
  EXPECT_EQ(window->etykietka(0)->shown().caption, "Controler [m/s]");
  EXPECT_EQ(sim->s.opadanie_wartosc_zadana, 0);
  EXPECT_EQ(window->vscroll(5)->model_value(), 0);
  click(window->okno(19));  // altitude hold again
  EXPECT_EQ(sim->s.stan_auto_regulatora_wysokosci, Mode::Auto);
  EXPECT_EQ(window->etykietka(0)->shown().caption, "Limiter [m/s]");
}

TEST_F(InputTest, EngagingTheApproachOutsideTheBeamFallsBackAtOnce) {
  // With speed set to manual first, the approach click on window 4 cannot hold the beam: ILS ends
  // Manual, course and altitude stay Auto, descent waits, and windows 16 and 18 show a grey L.
  click(window->okno(15));
  click(window->okno(4));
  EXPECT_EQ(sim->s.stan_auto_reg_ILS_wysokosci, Mode::Manual);
  EXPECT_EQ(sim->s.stan_auto_reg_kursu, Mode::Auto);
  EXPECT_EQ(sim->s.stan_auto_regulatora_wysokosci, Mode::Auto);
  EXPECT_EQ(sim->s.stan_auto_regulatora_opadania, Mode::Waiting);
  for (int n : {16, 18}) {
    EXPECT_EQ(window->okno(n)->shown().caption, "L") << n;
    EXPECT_TRUE(window->okno(n)->shown().fore == kGrey) << n;
  }
  EXPECT_EQ(window->etykietka(0)->shown().caption, "Limiter [m/s]");
}

TEST_F(InputTest, FlapAndGearButtonsRequestAndShowTheChoice) {
  struct Case {
    int button;
    int other;
    Rgb chosen;
    double klapy_zadane;
    double podwozie;
    int timer;
  };
  // Gear button 28 asks for podwozie 1 and gear button 27 for 0 on timer 5; flap buttons 20 and 12
  // ask for 40 and 0 on timer 6; the pressed button takes the chosen colour and its partner turns
  // white.
  const Case cases[] = {
      {20, 12, kRed, 40, 0, 6},
      {12, 20, kRed, 0, 0, 6},
      {28, 27, kDull, 0, 1, 5},
      {27, 28, kDull, 0, 0, 5},
  };
  for (const Case& c : cases) {
    restart();
    run(500);  // Timer6's first event ends the start-up "move" and stops it
    // The timer must be off before the click, or the check below could not show that the click
    // started it.
    ASSERT_FALSE(sim->p.timers.enabled(c.timer));
    click(window->okno(c.button));
    EXPECT_EQ(sim->s.klapy_zadane, c.klapy_zadane) << c.button;
    EXPECT_EQ(sim->s.podwozie, c.podwozie) << c.button;
    EXPECT_TRUE(sim->p.timers.enabled(c.timer)) << c.button;
    EXPECT_TRUE(window->okno(c.button)->shown().fore == c.chosen) << c.button;
    EXPECT_TRUE(window->okno(c.other)->shown().fore == kWhite) << c.button;
  }
}

TEST_F(InputTest, FlapsFortyTurnsDullGreenWhenTheMoveEnds) {
  click(window->okno(20));
  // After 4000 ms the flaps stand at 40 but the button stays red; only the next 500 ms refresh
  // turns it dull green and stops the flap timer.
  run(4000);
  EXPECT_EQ(sim->s.klapy, 40);
  EXPECT_TRUE(window->okno(20)->shown().fore == kRed);
  run(500);
  EXPECT_TRUE(window->okno(20)->shown().fore == kDull);
  EXPECT_FALSE(sim->p.timers.enabled(ctl::kFlapTimer));
}

TEST_F(InputTest, ClicksOnInertWindowsChangeNothing) {
  const auto before = state_of(*sim);
  // Windows with no click behaviour; their captions and colours must stay as they were too,
  // checked on 29 and 30.
  for (int n : {0, 1, 7, 10, 14, 21, 25, 29, 30, 31, 32, 36}) click(window->okno(n));
  EXPECT_EQ(state_of(*sim), before);
  EXPECT_EQ(window->okno(29)->shown().caption, "Extra programme 2");
  EXPECT_TRUE(window->okno(30)->shown().fore == (Rgb{128, 128, 128}));
}

TEST_F(InputTest, AClickIsPressAndReleaseOfTheLeftButtonOnOneLabel) {
  const QPoint speed = centre_of(window->okno(15));
  const QPoint course = centre_of(window->okno(17));
  press_at(speed);
  release_at(course);  // released elsewhere: no click on either
  EXPECT_EQ(sim->s.stan_auto_reg_prekosci, Mode::Auto);
  EXPECT_EQ(sim->s.stan_auto_reg_kursu, Mode::Auto);
  click_at(speed, Qt::RightButton);
  click_at(speed, Qt::MiddleButton);
  EXPECT_EQ(sim->s.stan_auto_reg_prekosci, Mode::Auto);
  click_at(speed);
  EXPECT_EQ(sim->s.stan_auto_reg_prekosci, Mode::Manual);
}

TEST_F(InputTest, ADoubleClickCountsAsTwoClicks) {
  QTest::mouseDClick(handle(), Qt::LeftButton, {}, centre_of(window->etykietka(5)));
  // Each roll step adds 0.3 to dk, so 0.6 is the press step plus the click step.
  EXPECT_NEAR(sim->s.dk, 0.6, 1e-9);  // two roll steps, one a click
  EXPECT_FALSE(sim->p.timers.enabled(ctl::kRollRightTimer));
  QTest::mouseDClick(handle(), Qt::LeftButton, {}, centre_of(window->okno(15)));
  EXPECT_EQ(sim->s.stan_auto_reg_prekosci, Mode::Auto);  // toggled there and back
}

TEST_F(InputTest, HiddenControlsTakeNoClicks) {
  enlarge();
  const auto before = state_of(*sim);
  // Hidden preset labels, labels 1, 2 and 4 and Etykietka 16 ignore clicks: no state field changes
  // and timer 2 keeps its 500 ms interval.
  for (int n = 0; n < 10; ++n) click(window->gotowy_zestaw(n));
  click(window->label(1));
  click(window->label(2));
  click(window->label(4));
  click(window->etykietka(16));
  EXPECT_EQ(state_of(*sim), before);
  EXPECT_EQ(sim->p.timers.interval(2), 500);
  // Shown, a preset label applies its preset.
  sim->p.gotowy_zestaw[3].visible = true;
  sim->p.label1.visible = true;
  // Visibility set on the model reaches the widgets only through sync, so the clicks below need it
  // first.
  window->sync();
  click(window->gotowy_zestaw(3));
  // Clicking the shown preset 3 applies it (fuel 23000), and clicking shown label 1 sets timer 2
  // to 3000 ms.
  EXPECT_EQ(sim->s.zapas_paliwa, 23000);
  click(window->label(1));
  EXPECT_EQ(sim->p.timers.interval(2), 3000);
}

TEST_F(InputTest, ClearMapsRedrawsTheChartsAtOnce) {
  enlarge();
  // Two seconds of flight give the map something drawn before it is cleared.
  run(2000);
  const auto drawn = sim->p.surface(ctl::kMap).revision();
  click(window->label(3));
  // The clear raises the map's revision at once, and the picture shows that revision without
  // waiting for a tick.
  EXPECT_GT(sim->p.surface(ctl::kMap).revision(), drawn);
  EXPECT_EQ(window->picture(1)->shown_revision(), sim->p.surface(ctl::kMap).revision());
}

TEST_F(InputTest, HoldingTheCaptionLabelsRollsTheAircraft) {
  const QPoint course = centre_of(window->etykietka(5));
  const QPoint master = centre_of(window->etykietka(6));
  press_at(course);
  EXPECT_TRUE(sim->p.timers.enabled(ctl::kRollRightTimer));
  // At 0.3 a step: three steps give 0.9, the release's click adds one for 1.2; on the left, one
  // step gives 0.9 and the release's click gives 0.6.
  run(300);  // three roll steps to the right, before the first main tick
  EXPECT_NEAR(sim->s.dk, 0.9, 1e-9);
  release_at(course);  // the release stops the timer, the click adds one step
  EXPECT_FALSE(sim->p.timers.enabled(ctl::kRollRightTimer));
  EXPECT_NEAR(sim->s.dk, 1.2, 1e-9);
  press_at(master);
  EXPECT_TRUE(sim->p.timers.enabled(ctl::kRollLeftTimer));
  run(100);
  EXPECT_NEAR(sim->s.dk, 0.9, 1e-9);
  release_at(master);
  EXPECT_FALSE(sim->p.timers.enabled(ctl::kRollLeftTimer));
  EXPECT_NEAR(sim->s.dk, 0.6, 1e-9);
  // Pressed, then released away from the label: the roll stops without the extra step.
  press_at(course);
  release_at(master);
  EXPECT_FALSE(sim->p.timers.enabled(ctl::kRollRightTimer));
  EXPECT_NEAR(sim->s.dk, 0.6, 1e-9);
}

TEST_F(InputTest, ArrowsMoveABarByOneTowardTheirEnd) {
  struct Case {
    int bar;
    QStyle::SubControl arrow;
    double SimState::*bound;
    int expected;
  };
  // The bars keep their minimum at the top, so the top arrow raises the value: speed 350 goes to
  // 351, descent 5 to 6; altitude's bottom arrow takes 1000 to 999, and bank limit 30 cannot pass
  // its top.
  const Case cases[] = {
      {4, QStyle::SC_ScrollBarSubLine, &SimState::predkosc_wartosc_zadana, 351},
      {4, QStyle::SC_ScrollBarAddLine, &SimState::predkosc_wartosc_zadana, 349},
      {1, QStyle::SC_ScrollBarSubLine, &SimState::kurs_wartosc_zadana, 181},
      {5, QStyle::SC_ScrollBarSubLine, &SimState::opadanie_wartosc_zadana, 6},
      {5, QStyle::SC_ScrollBarAddLine, &SimState::opadanie_wartosc_zadana, 4},
      {6, QStyle::SC_ScrollBarAddLine, &SimState::wysokosc_wartosc_zadana, 999},
      {2, QStyle::SC_ScrollBarSubLine, &SimState::ogranicznik_przechylu, 30},  // at its top
      {2, QStyle::SC_ScrollBarAddLine, &SimState::ogranicznik_przechylu, 29},
  };
  for (const Case& c : cases) {
    restart();
    click_at(bar_part(window->vscroll(c.bar), c.arrow));
    EXPECT_EQ(sim->s.*c.bound, c.expected) << c.bar;
    EXPECT_EQ(sim->p.vscroll[c.bar].value(), c.expected) << c.bar;
    // The value must agree in the state, the model scroll bar and the widget.
    EXPECT_EQ(window->vscroll(c.bar)->model_value(), c.expected) << c.bar;
  }
}

TEST_F(InputTest, ATroughClickMovesABarByItsLargeStep) {
  struct Case {
    int bar;
    QStyle::SubControl trough;
    double SimState::*bound;
    int expected;
  };
  // Page steps: speed and course move by 10 (350 to 360 or 340, 180 to 170), altitude by 100 (1000
  // to 1100).
  const Case cases[] = {
      {4, QStyle::SC_ScrollBarSubPage, &SimState::predkosc_wartosc_zadana, 360},
      {4, QStyle::SC_ScrollBarAddPage, &SimState::predkosc_wartosc_zadana, 340},
      {6, QStyle::SC_ScrollBarSubPage, &SimState::wysokosc_wartosc_zadana, 1100},
      {1, QStyle::SC_ScrollBarAddPage, &SimState::kurs_wartosc_zadana, 170},
  };
  for (const Case& c : cases) {
    restart();
    click_at(bar_part(window->vscroll(c.bar), c.trough));
    EXPECT_EQ(sim->s.*c.bound, c.expected) << c.bar;
    EXPECT_EQ(window->vscroll(c.bar)->model_value(), c.expected) << c.bar;
  }
}

TEST_F(InputTest, ADraggedThumbReportsOnlyWhenReleased) {
  SetpointBar* bar = window->vscroll(4);
  const QPoint thumb = bar_part(bar, QStyle::SC_ScrollBarSlider);
  press_at(thumb);
  move_to(thumb - QPoint(0, 10));
  move_to(thumb - QPoint(0, 20));
  EXPECT_TRUE(bar->isSliderDown());
  // Tracking is off, so the setpoint, the model bar and the state keep 350 until the thumb is
  // released.
  EXPECT_EQ(sim->s.predkosc_wartosc_zadana, 350);  // nothing while dragging
  EXPECT_EQ(sim->p.vscroll[ctl::kSpeedBar].value(), 350);
  release_at(thumb - QPoint(0, 20));
  EXPECT_FALSE(bar->isSliderDown());
  EXPECT_GT(sim->s.predkosc_wartosc_zadana, 350);  // dragged up: faster
  EXPECT_EQ(sim->s.predkosc_wartosc_zadana, bar->model_value());
  EXPECT_EQ(sim->p.vscroll[ctl::kSpeedBar].value(), bar->model_value());
}

TEST_F(InputTest, TheOperatorsDragWinsOverAProgramMoveDuringIt) {
  SetpointBar* bar = window->vscroll(1);
  const QPoint thumb = bar_part(bar, QStyle::SC_ScrollBarSlider);
  press_at(thumb);
  move_to(thumb + QPoint(0, 15));
  // The program's write during the drag shows in the state, but the release then stores the
  // operator's dragged value over it.
  sim->s.kurs_wartosc_zadana = 100;  // the localizer coupling moves the bar meanwhile
  window->sync();
  EXPECT_EQ(sim->s.kurs_wartosc_zadana, 100);
  release_at(thumb + QPoint(0, 15));
  EXPECT_LT(sim->s.kurs_wartosc_zadana, 180);  // dragged down from 180
  EXPECT_NE(sim->s.kurs_wartosc_zadana, 100);
  EXPECT_EQ(sim->s.kurs_wartosc_zadana, bar->model_value());
}

TEST_F(InputTest, ProgramMovesShowWithoutComingBackAsOperatorInput) {
  count_operator_moves(1);
  count_operator_moves(5);
  sim->s.kurs_wartosc_zadana = 90;
  // This range gives bar 5 a top of 0 and a bottom of -7, as the checks below read it through the
  // negated widget limits.
  sim->s.vertical_range = kLimiterDescent;  // the descent range of the limiter
  sim->s.opadanie_wartosc_zadana = 0;
  window->sync();
  EXPECT_EQ(window->vscroll(1)->model_value(), 90);
  EXPECT_EQ(sim->s.kurs_wartosc_zadana, 90);
  EXPECT_EQ(window->vscroll(5)->model_value(), 0);
  EXPECT_EQ(-window->vscroll(5)->minimum(), 0);
  EXPECT_EQ(-window->vscroll(5)->maximum(), -7);
  // Values pushed in by sync must not be reported as operator moves; only the arrow click below
  // counts, taking course 90 to 91.
  EXPECT_EQ(operator_moves, 0);
  click_at(bar_part(window->vscroll(1), QStyle::SC_ScrollBarSubLine));
  EXPECT_EQ(operator_moves, 1);
  EXPECT_EQ(sim->s.kurs_wartosc_zadana, 91);
}

TEST_F(InputTest, ARightClickOnABarOpensNoMenuAndMovesNothing) {
  // Should a menu open, note it and close it rather than wait for a person.
  bool menu_opened = false;
  // Polls every 300 ms while the click's events are processed; if a popup is active it is closed
  // and recorded, so the test cannot hang on an open menu.
  QTimer closer;
  closer.setInterval(300);
  QObject::connect(&closer, &QTimer::timeout, [&menu_opened] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      menu_opened = true;
      popup->close();
    }
  });
  closer.start();
  click_at(bar_part(window->vscroll(4), QStyle::SC_ScrollBarSubPage), Qt::RightButton);
  EXPECT_FALSE(menu_opened);
  EXPECT_EQ(sim->s.predkosc_wartosc_zadana, 350);
  EXPECT_EQ(window->vscroll(4)->model_value(), 350);
}

TEST_F(InputTest, TheThrottleLeverTakesTheOperatorsMove) {
  const int before = sim->p.vscroll[ctl::kThrottleLever].value();
  const auto state = state_of(*sim);
  click_at(bar_part(window->vscroll(3), QStyle::SC_ScrollBarSubLine));
  // The lever's bar moves up by one, yet no state field changes.
  EXPECT_EQ(sim->p.vscroll[ctl::kThrottleLever].value(), before + 1);
  EXPECT_EQ(state_of(*sim), state);  // no change path: the state is untouched
}

TEST_F(InputTest, EveryInputEventTellsTheClock) {
  int told = 0;
  // The subscription lives to the end of the test, so both inputs are counted; the bar arrow click
  // must add to the count again.
  const Subscription counting_inputs = window->after_input.subscribe([&told] { ++told; });
  click(window->okno(15));
  EXPECT_GE(told, 1);
  const int after_click = told;
  click_at(bar_part(window->vscroll(4), QStyle::SC_ScrollBarSubLine));
  EXPECT_GT(told, after_click);
}

}  // namespace
}  // namespace fd

// Runs the GUI tests through the shared test runner and returns its status.
int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
