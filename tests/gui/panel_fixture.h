#pragma once

// Shared by the window tests: a QApplication main, a panel started as the program starts it,
// and real mouse input delivered through the window, so Qt finds the control under the pointer
// as it does for a person.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWindow>
#include <memory>

#include "deck/sim.h"
#include "deck/startup.h"
#include "deck/steps.h"
#include "view/panel_window.h"
#include "view/raster_surface.h"
#include "view/recording_surface.h"

namespace fd::testing {

inline int run_gui_tests(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window keeps settings (the Loops window's place): under the build, not the user's own.
  qputenv("XDG_CONFIG_HOME", FD_BUILD_DIR "/gui-test-config");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// The panel as the program starts it: controls created, loaded, shown, activated. Nothing runs
// on its own: tests advance the timers' clock themselves.
class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim = std::make_unique<Sim>(make_recording_surface);
    form_load(*sim);
    window = std::make_unique<PanelWindow>(*sim);
    window->show();
    form_activate(*sim);
    window->sync();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override {
    window.reset();
    sim.reset();
  }

  // Runs the timers for `ms` of virtual time and shows the result, as the real-time clock does.
  void run(int ms) {
    sim->p.timers.advance(ms);
    window->sync();
  }
  // Shows the whole design area, so the controls to the right are under the pointer too.
  void enlarge() {
    window->resize(1537, 844);
    QApplication::processEvents();
  }

  QPoint centre_of(const QWidget* w) const { return w->mapTo(window.get(), w->rect().center()); }
  QWindow* handle() const { return window->windowHandle(); }

  void press_at(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mousePress(handle(), b, {}, p);
  }
  void release_at(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseRelease(handle(), b, {}, p);
  }
  void move_to(QPoint p) { QTest::mouseMove(handle(), p); }
  void click_at(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(handle(), b, {}, p);
  }
  void click(const QWidget* w) { click_at(centre_of(w)); }

  // Where the parts of a scroll bar lie, in window coordinates.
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
    return bar->mapTo(window.get(), r.center());
  }

  std::unique_ptr<Sim> sim;
  std::unique_ptr<PanelWindow> window;
};

}  // namespace fd::testing
