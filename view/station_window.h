#pragma once

#include <QWidget>

#include "deck/sim.h"
#include "panel/model/observers.h"
#include "view/panel_view.h"

class QGridLayout;

namespace fd {

class PanelWindow;
class StatusLine;
class Timeline;

// The instructor's station: the panel, scaled to the window, and under it the status line. The
// window opens with the panel at the size the program gives it and the status line beneath;
// resized, the panel grows or shrinks with it, keeping its shape, down to half its size. Made
// after the panel's activation, it knows that size before it shows.
// Maximised or full screen it shows the whole panel, map and profile included. Closing it
// closes the program.
//
// The area under the panel is a grid with room to grow: the status line in its first row, the
// timeline of marks under it, and a column beside both for what later comes to the instructor
// (a lesson's pane).
class StationWindow final : public QWidget {
 public:
  explicit StationWindow(Sim& sim, QWidget* parent = nullptr);
  ~StationWindow() override;

  PanelWindow& panel() const { return *panel_; }
  PanelView& view() const { return *view_; }
  StatusLine& status_line() const { return *status_; }
  Timeline& timeline() const { return *timeline_; }

  // Adds a widget in the row under the status line, spanning its width.
  void add_under_status(QWidget* widget);
  // A widget under the status line changed its height: the window follows, the panel keeping
  // its scale.
  void refit_under_panel();
  // Adds a widget to the right of the status line and what lies under it.
  void add_beside_status(QWidget* widget);
  // Shows or hides a widget added under or beside the status line. A window that is neither
  // maximised nor full screen grows or shrinks by what it takes, so the panel keeps its scale
  // (as at start, even past the screen's edge: a window manager keeps it on the screen).
  void show_added(QWidget* widget, bool shown);

  // Shows the instrument panel or the whole panel. A window that is neither maximised nor full
  // screen changes its size so that the panel keeps its scale, as far as the screen has room.
  void show_region(PanelView::Region region);

  // Told when the window is closed.
  Observers<> closed;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void take_program_size();
  // The window's size that shows the view at `view_size` with everything under it.
  QSize size_for(QSize view_size) const;
  bool fills_screen() const;

  PanelWindow* panel_;
  PanelView* view_;
  QWidget* under_panel_;
  QGridLayout* grid_;
  StatusLine* status_;
  Timeline* timeline_;
  PanelView::Region before_filling_ = PanelView::Region::instruments;
  bool filling_ = false;
};

}  // namespace fd
