#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <string>

#include "panel/model/controls.h"
#include "panel_fixture.h"
#include "view/look.h"

namespace fd {
namespace {

using testing::PanelTest;

class BarTest : public PanelTest {
 protected:
  void restart() {
    TearDown();
    SetUp();
  }
  // The middle of one part of a bar, in the bar's own pixels.
  static QPoint part_centre(const SetpointBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar).center();
  }
  // Gives a bar the keyboard, as a click or Tab would, and presses a key in the window.
  void press_key_on(int n, Qt::Key key) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->vscroll(n)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(window->vscroll(n)->hasFocus());
    QTest::keyClick(handle(), key);
  }
};

// A focused bar moves by its small step with the arrows and by its large step with Page Up and
// Page Down, toward the end the key points to (Min at the top), and through the same change
// path as the operator's clicks: the bound setpoint follows.
TEST_F(BarTest, KeysMoveAFocusedBarByItsSteps) {
  struct Case {
    int bar;
    Qt::Key key;
    double SimState::*bound;
    int expected;
  };
  const Case cases[] = {
      {ctl::kSpeedBar, Qt::Key_Up, &SimState::predkosc_wartosc_zadana, 351},
      {ctl::kSpeedBar, Qt::Key_Down, &SimState::predkosc_wartosc_zadana, 349},
      {ctl::kSpeedBar, Qt::Key_PageUp, &SimState::predkosc_wartosc_zadana, 360},
      {ctl::kSpeedBar, Qt::Key_PageDown, &SimState::predkosc_wartosc_zadana, 340},
      {ctl::kAltitudeBar, Qt::Key_PageUp, &SimState::wysokosc_wartosc_zadana, 1100},
      {ctl::kAltitudeBar, Qt::Key_Down, &SimState::wysokosc_wartosc_zadana, 999},
      {ctl::kCourseBar, Qt::Key_PageDown, &SimState::kurs_wartosc_zadana, 170},
      {ctl::kVerticalBar, Qt::Key_Up, &SimState::opadanie_wartosc_zadana, 6},
      {ctl::kVerticalBar, Qt::Key_PageDown, &SimState::opadanie_wartosc_zadana, 4},
      // The bank limiter starts at its top: Up leaves it there.
      {ctl::kBankLimiterBar, Qt::Key_Up, &SimState::ogranicznik_przechylu, 30},
      {ctl::kBankLimiterBar, Qt::Key_PageDown, &SimState::ogranicznik_przechylu, 29},
  };
  for (const Case& c : cases) {
    restart();
    int told = 0;
    const Subscription counting = window->after_input.subscribe([&told] { ++told; });
    const int start = sim->p.vscroll[c.bar].value();
    press_key_on(c.bar, c.key);
    EXPECT_EQ(sim->s.*c.bound, c.expected) << c.bar << " " << c.key;
    EXPECT_EQ(sim->p.vscroll[c.bar].value(), c.expected) << c.bar << " " << c.key;
    EXPECT_EQ(window->vscroll(c.bar)->model_value(), c.expected) << c.bar << " " << c.key;
    if (c.expected != start) {
      EXPECT_GE(told, 1) << "the clock hears of the move";
    }
  }
}

TEST_F(BarTest, TheThrottleLeverTakesKeysToo) {
  const int before = sim->p.vscroll[ctl::kThrottleLever].value();
  press_key_on(ctl::kThrottleLever, Qt::Key_PageUp);
  EXPECT_EQ(sim->p.vscroll[ctl::kThrottleLever].value(), before + 10);
}

// Keys a bar has no use for move nothing: they are the window's.
TEST_F(BarTest, OtherKeysMoveNothing) {
  for (const Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right, Qt::Key_Space,
                            Qt::Key_Plus, Qt::Key_Minus}) {
    restart();
    press_key_on(ctl::kSpeedBar, key);
    EXPECT_EQ(sim->p.vscroll[ctl::kSpeedBar].value(), 350) << key;
    EXPECT_EQ(sim->s.predkosc_wartosc_zadana, 350) << key;
  }
}

double lightness(QColor c) { return c.lightnessF() * 255.0; }

// The thumb stands out from its trough, and the trough from the panel's dark grey around it.
TEST_F(BarTest, TheThumbIsClearlyVisible) {
  const QColor panel = to_qcolor(sim->p.form.background);
  // The bank limiter's bar is too short to have a thumb.
  for (const int n : {ctl::kCourseBar, ctl::kThrottleLever, ctl::kSpeedBar, ctl::kVerticalBar,
                      ctl::kAltitudeBar}) {
    SetpointBar* bar = window->vscroll(n);
    const QImage image = bar->grab().toImage();
    const QColor thumb =
        image.pixelColor(part_centre(bar, QStyle::SC_ScrollBarSlider) + QPoint(0, 1));
    const QPoint above = part_centre(bar, QStyle::SC_ScrollBarSubPage);
    const QPoint below = part_centre(bar, QStyle::SC_ScrollBarAddPage);
    const QColor trough = image.pixelColor(above.y() > 0 ? above : below);
    EXPECT_GE(std::abs(lightness(thumb) - lightness(trough)), 120) << "VScroll" << n;
    EXPECT_GE(std::abs(lightness(panel) - lightness(trough)), 100) << "VScroll" << n;
  }
}

// While the thumb is dragged the bar shows, beside it, the value it will take on release, and
// the setpoint stays as it was until then; the release sets it to that value.
TEST_F(BarTest, ADragShowsTheValueToComeAndSetsItOnlyOnRelease) {
  SetpointBar* bar = window->vscroll(ctl::kCourseBar);
  const double before = sim->s.kurs_wartosc_zadana;
  const QPoint thumb = bar->mapTo(window.get(), part_centre(bar, QStyle::SC_ScrollBarSlider));
  press_at(thumb);
  move_to(thumb + QPoint(0, 8));
  move_to(thumb + QPoint(0, 15));
  ASSERT_FALSE(bar->drag_preview().isEmpty());
  EXPECT_EQ(sim->s.kurs_wartosc_zadana, before) << "nothing changes before the release";
  const int shown = bar->drag_preview().toInt();
  EXPECT_NE(shown, static_cast<int>(before));
  // A picture of the drag: the panel with the tooltip where it stands.
  QImage shot = window->grab().toImage();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->inherits("QTipLabel")) {
      QPainter painter(&shot);
      painter.drawImage(window->mapFromGlobal(w->pos()), w->grab().toImage());
    }
  EXPECT_TRUE(shot.save(QStringLiteral(FD_BUILD_DIR "/bar-drag-in-progress.png")));
  release_at(thumb + QPoint(0, 15));
  EXPECT_TRUE(bar->drag_preview().isEmpty());
  EXPECT_EQ(sim->s.kurs_wartosc_zadana, shown);
}

// One notch of the wheel moves a bar by its small step, as an arrow does.
TEST_F(BarTest, TheWheelMovesByTheSmallStep) {
  SetpointBar* bar = window->vscroll(ctl::kAltitudeBar);
  const double before = sim->s.wysokosc_wartosc_zadana;
  const QPointF at = part_centre(bar, QStyle::SC_ScrollBarSlider);
  for (const int notch : {-120, -120, 120}) {
    QWheelEvent wheel(at, bar->mapToGlobal(at), {}, QPoint(0, notch), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &wheel);
  }
  EXPECT_EQ(std::abs(sim->s.wysokosc_wartosc_zadana - before), 1.0);
}

// While a bar has the keyboard a ring in the highlight colour shows which one.
TEST_F(BarTest, TheFocusedBarShowsARing) {
  SetpointBar* bar = window->vscroll(ctl::kAltitudeBar);
  const QPoint edge(1, bar->height() / 2);
  const QColor before = bar->grab().toImage().pixelColor(edge);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  bar->setFocus(Qt::TabFocusReason);
  const QColor focused = bar->grab().toImage().pixelColor(edge);
  EXPECT_LT(before.saturation(), 60);
  EXPECT_GT(focused.saturation(), 200);
  EXPECT_GT(focused.red(), 200);
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
