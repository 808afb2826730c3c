#include "view/tuning_panel.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "deck/inputs.h"
#include "panel/model/controls.h"
#include "tests/gui/kept_picture.h"
#include "tests/gui/panel_fixture.h"
#include "view/loops_window.h"
#include "view/status_line.h"

namespace fd {
namespace {

class TuningPanelTest : public fd::testing::PanelTest {
 protected:
  std::size_t slot(TunedLoop loop, GainParam param) { return *find_gain_slot(loop, param); }
  // The key pressed where the focus is in `w`'s window, as a person presses it.
  void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = {}) {
    QTest::keyClick(w->window()->windowHandle(), k, m);
  }
};

// Tab reaches the boxes; typed digits and Return tune the gain; the loop's reset gives it back;
// the boxes show the law's own value beside.
TEST_F(TuningPanelTest, TheKeyboardTunesAGainAndTheResetGivesItBack) {
  auto loops = std::make_unique<LoopsWindow>(*sim);
  loops->resize(LoopsWindow::kSize);
  loops->show();
  loops->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(loops.get()));
  TuningPanel& panel = loops->tuning();
  const std::size_t kp = slot(TunedLoop::altitude, GainParam::kp);
  QDoubleSpinBox* box = panel.box(kp);
  EXPECT_EQ(box->value(), 1.6);
  EXPECT_EQ(panel.law_label(kp)->text(), "law 1.60");

  // Tab through the panel until the altitude's kp has the focus.
  int tabs = 0;
  while (!box->hasFocus() && tabs++ < 60) key(loops.get(), Qt::Key_Tab);
  ASSERT_TRUE(box->hasFocus());
  key(box, Qt::Key_A, Qt::ControlModifier);
  for (const char c : {'0', '.', '8'}) QTest::keyClick(box->window()->windowHandle(), c);
  key(box, Qt::Key_Return);
  EXPECT_EQ(sim->s.tuning.value[kp], 0.8);
  // Flown on, the law flies on it; the page key steps it further.
  run(2000);
  EXPECT_EQ(sim->s.Kp_regulatora_wysokosci, 0.8);
  key(box, Qt::Key_Up);
  EXPECT_DOUBLE_EQ(*sim->s.tuning.value[kp], 0.8 + 0.16);

  // The reset of the altitude loop, reached by the keyboard and pressed with Space.
  QPushButton* reset = panel.reset_button(TunedLoop::altitude);
  tabs = 0;
  while (!reset->hasFocus() && tabs++ < 60) key(loops.get(), Qt::Key_Backtab);
  ASSERT_TRUE(reset->hasFocus());
  key(reset, Qt::Key_Space);
  EXPECT_FALSE(sim->s.tuning.any());
  run(1000);
  EXPECT_EQ(sim->s.Kp_regulatora_wysokosci, 1.6);
  EXPECT_EQ(box->value(), 1.6);
}

// A mouse on a box's arrow tunes; the panel lists each loop's latest step response; the picture
// is kept when asked for.
TEST_F(TuningPanelTest, TheMouseTunesAndTheStepsAreListed) {
  auto loops = std::make_unique<LoopsWindow>(*sim);
  loops->resize(LoopsWindow::kSize);
  loops->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(loops.get()));
  TuningPanel& panel = loops->tuning();
  QDoubleSpinBox* box = panel.box(slot(TunedLoop::vertical_speed, GainParam::ti));
  const QPoint up(box->width() - 6, box->height() / 4);  // the upper arrow
  QTest::mouseClick(box, Qt::LeftButton, {}, up);
  EXPECT_DOUBLE_EQ(*sim->s.tuning.value[slot(TunedLoop::vertical_speed, GainParam::ti)], 3 + 10);
  EXPECT_EQ(tuning_words(sim->s.tuning), "tuned: vertical_speed ti");

  EXPECT_NE(panel.responses_text().indexOf("altitude: no step yet"), -1);
  operator_scroll(*sim, ctl::kAltitudeBar, 1040);
  run(60000);
  loops->redraw();
  const QString text = panel.responses_text();
  EXPECT_NE(text.indexOf("altitude: 40 m, rise "), -1) << text.toStdString();
  EXPECT_NE(text.indexOf("overshoot "), -1);
  QCoreApplication::processEvents();
  const QImage image = loops->grab().toImage();
  if (const char* out = std::getenv("FD_TUNING_PNG"))
    testing::keep_picture(image, out, "FD_TUNING_PNG");
}

// Each loop's latest step is marked on its chart with the meter's own figures: a low gain swings
// the altitude past its setpoint, and the peak, the rise's end and the settling are labelled.
TEST_F(TuningPanelTest, TheChartsMarkTheLatestStep) {
  auto loops = std::make_unique<LoopsWindow>(*sim);
  loops->resize(LoopsWindow::kSize);
  loops->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(loops.get()));
  EXPECT_TRUE(loops->marks().labels().isEmpty());  // no step yet
  sim->s.tuning.value[slot(TunedLoop::altitude, GainParam::kp)] = 0.8;
  operator_scroll(*sim, ctl::kAltitudeBar, 1100);
  run(60000);
  loops->redraw();
  const StepMeter* m = sim->responses.latest(*find_response_loop("altitude"));
  ASSERT_NE(m, nullptr);
  const StepFigures& f = m->figures();
  ASSERT_GT(f.overshoot_pct, 1);
  ASSERT_TRUE(f.rise_time_s && f.settling_time_s);
  const QStringList labels = loops->marks().labels();
  EXPECT_EQ(labels,
            QStringList{"altitude step: rise " + QString::number(*f.rise_time_s, 'f', 1) +
                        " s, overshoot " + QString::number(f.overshoot_pct, 'f', 1) +
                        " %, settled " + QString::number(*f.settling_time_s, 'f', 1) + " s"});
  QCoreApplication::processEvents();
  const QImage image = loops->grab().toImage();
  if (const char* out = std::getenv("FD_MARKS_PNG"))
    testing::keep_picture(image, out, "FD_MARKS_PNG");
}

TEST(TuningWords, TheStatusLineNamesTheGainsTuned) {
  GainOverrides none;
  EXPECT_EQ(tuning_words(none), "");
  GainOverrides some;
  some.value[*find_gain_slot(TunedLoop::altitude, GainParam::kp)] = 1;
  some.value[*find_gain_slot(TunedLoop::speed, GainParam::max)] = 90;
  EXPECT_EQ(tuning_words(some), "tuned: speed max, altitude kp");
  StatusLine line;
  StationStatus status;
  status.tuned = tuning_words(some);
  line.show_status(status);
  EXPECT_EQ(line.tuned_text(), "TUNED: SPEED MAX, ALTITUDE KP");
  line.show_status({});
  EXPECT_EQ(line.tuned_text(), "");
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
