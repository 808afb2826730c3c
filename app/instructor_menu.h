#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QString>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace fd {

class PanelWindow;
class StationWindow;

// What the menu's items show of the station: Pause or Resume, the speed checked, Record… or
// Stop recording, Trace… or Stop trace, the map and profile shown or not.
struct MenuState {
  bool paused = false;
  int speed = 1;
  bool recording = false;
  bool tracing = false;
  bool whole = false;
};

// The instructor's menu and keys over the station: each item with its key, in the menu's order,
// as an action of the station, so that its key works wherever the station's actions are added.
// The right button on the panel's background or around it, the Menu key (Shift+F10 where there
// is none) and the status line's button open the menu; a control under the pointer keeps its own
// right button. What each item does is its owner's, connected to the item's `triggered`.
class InstructorMenu final : public QObject {
 public:
  // `presets`: the presets' names, in their order.
  InstructorMenu(StationWindow& station, const std::vector<QString>& presets, QObject* owner);

  QMenu* menu() const { return menu_; }
  // The station's keys work on `window` too while it has the focus.
  void add_keys_to(QWidget& window) const;
  void show_state(const MenuState& state);

  QAction* pause;
  QAction* step;
  QAction* faster;  // '=' as well, which shares the '+' key without Shift on most keyboards
  QAction* slower;
  std::vector<QAction*> speeds;  // each with its speed factor as its data
  QAction* restart;
  std::vector<QAction*> presets;  // F1 … F10
  QAction* clear_maps;
  QAction* rewind;
  QAction* open;
  QAction* save;
  QAction* record;
  QAction* trace;
  QAction* lesson;
  QAction* debrief;
  QAction* whole;
  QAction* loops;
  QAction* quit;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* add(const QString& text, const QKeySequence& key);
  void popup(QPoint global);

  StationWindow& station_;
  PanelWindow& window_;
  QMenu* menu_;
  QActionGroup* speed_group_;
};

}  // namespace fd
