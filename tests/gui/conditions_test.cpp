#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "app/conditions_controls.h"
#include "app/instructor_controls.h"
#include "station_fixture.h"
#include "view/conditions_dialog.h"

namespace fd {
namespace {

// The instructor's conditions in the window, used with real key and mouse events.
class ConditionsTest : public testing::InstructorStationTest {
 protected:
  ConditionsDialog* open_dialog() {
    // The station is the active window again once a dialog has closed, as a window manager does.
    QApplication::setActiveWindow(station.get());
    // Ctrl+K opens the dialog. A null result is recorded as a failure here and returned, so the
    // caller's ASSERT stops the test.
    key(Qt::Key_K, Qt::ControlModifier);
    ConditionsDialog* dialog = controls->conditions().dialog();
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  // Types a number into a spin box, as a person replaces what it shows.
  static void type(QSpinBox* box, const QString& text) {
    box->setFocus();
    // Ctrl+A selects everything the box shows, so the typed digits replace it rather than being
    // added to it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
  }
  static void ok(ConditionsDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  }
};

TEST_F(ConditionsTest, TheKeysFailAndRepairAndTheStatusLineSaysWhat) {
  EXPECT_EQ(status().conditions_text(), "");
  // Ctrl+1 fails engine 1, and later failures are appended after it in the order they were set.
  key(Qt::Key_1, Qt::ControlModifier);
  EXPECT_TRUE(sim->s.conditions.failures.engine_left);
  EXPECT_EQ(status().conditions_text(), "engine 1 out");
  key(Qt::Key_I, Qt::ControlModifier);
  EXPECT_TRUE(sim->s.conditions.failures.ils);
  EXPECT_EQ(status().conditions_text(), "engine 1 out · ILS off");
  // After 5000 ms of wall time, the failed left engine's relative power has fallen to zero.
  wall(5000);
  EXPECT_EQ(sim->s.moc_silnik_lewy_wzgledna, 0);
  // Ctrl+0 repairs everything, leaving no condition active.
  key(Qt::Key_0, Qt::ControlModifier);
  EXPECT_FALSE(sim->s.conditions.any());
  EXPECT_EQ(status().conditions_text(), "");
}

TEST_F(ConditionsTest, TheDialogSetsTheWindTurbulenceAndFailuresAsTyped) {
  wall(2000);  // the panel has shown the flight: a frozen window keeps a value, not its design
  ConditionsDialog* dialog = open_dialog();
  ASSERT_NE(dialog, nullptr);
  type(dialog->wind_from, QStringLiteral("350"));
  type(dialog->wind_speed, QStringLiteral("25"));
  dialog->turbulence->setFocus();
  // Two Down presses from the combo's starting entry end on Turbulence::moderate.
  QTest::keyClick(dialog->turbulence, Qt::Key_Down);
  QTest::keyClick(dialog->turbulence, Qt::Key_Down);
  type(dialog->seed, QStringLiteral("42"));
  QTest::mouseClick(dialog->engine_2, Qt::LeftButton, {},
                    QPoint(4, dialog->engine_2->height() / 2));
  QTest::mouseClick(dialog->gear, Qt::LeftButton, {}, QPoint(4, dialog->gear->height() / 2));
  dialog->frozen_window->setFocus();
  // Fifteen Down presses end on window 14, stored as the single bit 1u << 14.
  for (int n = 0; n < 15; ++n) QTest::keyClick(dialog->frozen_window, Qt::Key_Down);
  ok(dialog);

  const Conditions& c = sim->s.conditions;
  ASSERT_EQ(c.wind_layers, 1);
  EXPECT_EQ(c.wind[0].from_deg, 350);
  EXPECT_EQ(c.wind[0].kmh, 25);
  EXPECT_EQ(c.turbulence, Turbulence::moderate);
  EXPECT_EQ(c.seed, 42u);
  EXPECT_TRUE(c.failures.engine_right);
  EXPECT_TRUE(c.failures.gear);
  EXPECT_FALSE(c.failures.engine_left);
  EXPECT_EQ(c.failures.frozen_windows, 1u << 14);
  EXPECT_EQ(status().conditions_text(),
            "wind 350.0° 25 km/h · turbulence moderate · engine 2 out · window 14 frozen · "
            "gear stuck");
  wall(1000);
  QApplication::processEvents();
  // The conditions text is as wide as the room its part of the line has, so none of it is cut off.
  EXPECT_EQ(status().text_width(StatusLine::Part::conditions),
            status().part_room(StatusLine::Part::conditions).width())
      << "shown whole where the line has room";
  station->grab().save(QStringLiteral(FD_BUILD_DIR "/conditions-status-line.png"));

  // Opened again it shows them; unticked and OK'd, the gear works again.
  dialog = open_dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->wind_from->value(), 350);
  EXPECT_TRUE(dialog->gear->isChecked());
  dialog->grab().save(QStringLiteral(FD_BUILD_DIR "/conditions-dialog.png"));
  // A second click unticks the gear. After OK, only the gear failure clears and the engine 2
  // failure stays.
  QTest::mouseClick(dialog->gear, Qt::LeftButton, {}, QPoint(4, dialog->gear->height() / 2));
  ok(dialog);
  EXPECT_FALSE(sim->s.conditions.failures.gear);
  EXPECT_TRUE(sim->s.conditions.failures.engine_right);
}

TEST_F(ConditionsTest, CancelChangesNothing) {
  ConditionsDialog* dialog = open_dialog();
  ASSERT_NE(dialog, nullptr);
  type(dialog->wind_speed, QStringLiteral("40"));
  QTest::mouseClick(dialog->ils, Qt::LeftButton, {}, QPoint(4, dialog->ils->height() / 2));
  // Escape closes the dialog without applying the typed wind speed or the ILS tick.
  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_FALSE(sim->s.conditions.any());
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
