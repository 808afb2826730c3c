#pragma once

// Shared by the tests of the instructor's station: the window as the program builds it (panel,
// scaled view, status line), and real mouse and key input delivered through its window, so that
// Qt finds the control under the pointer through the scaling as it does for a person.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/instructor_controls.h"
#include "deck/sim.h"
#include "deck/startup.h"
#include "flights/flight_history.h"
#include "panel_fixture.h"
#include "view/panel_window.h"
#include "view/recording_surface.h"
#include "view/station_window.h"
#include "view/status_line.h"
#include "view/wall_clock.h"

namespace fd::testing {

class StationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim = std::make_unique<Sim>(make_recording_surface);
    form_load(*sim);
    form_activate(*sim);
    station = std::make_unique<StationWindow>(*sim);
    station->show();
    panel().sync();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(station.get()));
    station->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(station.get()));
  }
  void TearDown() override {
    station.reset();
    sim.reset();
  }

  PanelWindow& panel() const { return station->panel(); }
  PanelView& view() const { return station->view(); }
  QWindow* handle() const { return station->windowHandle(); }

  // Resizes the window so that its view is `view_size`, and lets the layout settle.
  void size_view(QSize view_size) {
    QApplication::processEvents();
    station->resize(view_size + (station->size() - view().size()));
    QApplication::processEvents();
  }
  // Shows the whole design area at its own pixels, so the controls to the right are under the
  // pointer too.
  void enlarge() {
    view().set_region(PanelView::Region::whole);
    size_view(view().size_at(1));
  }

  // A point of the panel, in the station window's coordinates.
  QPoint at_panel(QPointF p) const { return view().mapTo(station.get(), view().from_panel(p)); }
  QPoint centre_of(const QWidget* w) const {
    return at_panel(QRectF(w->mapTo(&panel(), QPoint(0, 0)), w->size()).center());
  }
  // Where a part of a scroll bar lies, in the station's coordinates.
  QPoint bar_part(const QScrollBar* bar, QStyle::SubControl part) const {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    const QRect r = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
    return at_panel(QRectF(r.translated(bar->mapTo(&panel(), QPoint(0, 0)))).center());
  }

  void press_at(QPoint p) { QTest::mousePress(handle(), Qt::LeftButton, {}, p); }
  void release_at(QPoint p) { QTest::mouseRelease(handle(), Qt::LeftButton, {}, p); }
  void move_to(QPoint p) { QTest::mouseMove(handle(), p); }
  void click_at(QPoint p) { QTest::mouseClick(handle(), Qt::LeftButton, {}, p); }
  void click(const QWidget* w) { click_at(centre_of(w)); }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(handle(), static_cast<Qt::Key>(k), m);
  }

  std::unique_ptr<Sim> sim;
  std::unique_ptr<StationWindow> station;
};

// The station with the instructor's controls, on a wall clock the test moves, wired as the
// program wires them.
class InstructorStationTest : public StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    history = std::make_unique<FlightHistory>(*sim, make_recording_surface);
    clock = std::make_unique<WallClock>(*sim, [this] { return wall_ms; });
    syncing = clock->after_events.subscribe([this] { panel().sync(); });
    rescheduling = panel().after_input.subscribe([this] { clock->reschedule(); });
    controls = std::make_unique<InstructorControls>(*station, *sim, *clock);
    controls->report = [this](const QString& m) { reports << m; };
    dialogs_ask_path = controls->ask_path;
    controls->ask_path = [this](bool) { return next_path; };
    clock->start();
  }
  void TearDown() override {
    controls.reset();
    rescheduling.reset();
    syncing.reset();
    clock.reset();
    history.reset();
    StationTest::TearDown();
  }
  // The wall clock moves on by `ms` and the clock wakes, as its timer would wake it.
  void wall(std::int64_t ms) {
    wall_ms += ms;
    clock->wake();
  }
  StatusLine& status() const { return station->status_line(); }

  std::int64_t wall_ms = 0;
  std::unique_ptr<FlightHistory> history;
  std::unique_ptr<WallClock> clock;
  Subscription syncing;       // the panel follows the clock
  Subscription rescheduling;  // the clock hears of each input
  std::unique_ptr<InstructorControls> controls;
  QStringList reports;
  QString next_path;
  std::function<QString(bool)> dialogs_ask_path;  // the standard dialogs, as the program asks
};

}  // namespace fd::testing
