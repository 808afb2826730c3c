/*
 * Builds the instructor's popup menu and its keys, each item a QAction made by add, owned by the
 * station and added to it. The constructor makes the items in the menu's order and groups the
 * speed items so that one is checked at a time. It opens the menu three ways: a context-menu event
 * on the panel window or the station, caught by eventFilter; the Menu or Shift+F10 keys; and the
 * status line's button. show_state goes the other way, relabelling and checking items from the
 * station's state; apart from '=' and the menu keys, no item is connected here to what it does.
 */
#include "app/instructor_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolButton>

#include "view/panel_view.h"
#include "view/panel_window.h"
#include "view/station_window.h"
#include "view/status_line.h"
#include "view/wall_clock.h"

namespace fd {

InstructorMenu::InstructorMenu(StationWindow& station, const std::vector<QString>& preset_names,
                               QObject* owner)
    : QObject(owner),
      station_(station),
      window_(station.panel()),
      menu_(new QMenu(&station)),
      speed_group_(new QActionGroup(this)) {
  pause = add(QStringLiteral("Pause"), Qt::Key_Space);
  menu_->addAction(pause);
  step = add(QStringLiteral("Step"), Qt::Key_Period);
  menu_->addAction(step);
  faster = add(QStringLiteral("Faster"), Qt::Key_Plus);
  menu_->addAction(faster);
  // An item with no text, never put in the menu but still added to the station: its key only
  // forwards to faster, so '=' does what '+' does.
  connect(add({}, Qt::Key_Equal), &QAction::triggered, faster, &QAction::trigger);
  slower = add(QStringLiteral("Slower"), Qt::Key_Minus);
  menu_->addAction(slower);
  QMenu* speed_menu = menu_->addMenu(QStringLiteral("Speed"));
  // Each speed becomes a checkable item carrying its factor as data; the group is exclusive by
  // default, so checking one unchecks the rest, and show_state finds the item to check by that
  // data.
  for (int factor : WallClock::kSpeeds) {
    QAction* speed = add(StatusLine::speed_words(factor), {});
    speed->setCheckable(true);
    speed->setData(factor);
    speed_group_->addAction(speed);
    speed_menu->addAction(speed);
    speeds.push_back(speed);
  }
  menu_->addSeparator();
  restart = add(QStringLiteral("Restart"), QKeySequence(Qt::CTRL | Qt::Key_R));
  menu_->addAction(restart);
  QMenu* preset_menu = menu_->addMenu(QStringLiteral("Presets"));
  for (std::size_t n = 0; n < preset_names.size(); ++n) {
    // Presets get consecutive function keys from F1 but are numbered from zero in the label: the
    // third name, n = 2, reads "2: name" and answers F3.
    const int key = Qt::Key_F1 + static_cast<int>(n);
    presets.push_back(add(QStringLiteral("%1: %2").arg(n).arg(preset_names[n]), QKeySequence(key)));
    preset_menu->addAction(presets.back());
  }
  clear_maps = add(QStringLiteral("Clear maps"), {});
  menu_->addAction(clear_maps);
  rewind = add(QStringLiteral("Rewind"), Qt::Key_Backspace);
  menu_->addAction(rewind);
  menu_->addSeparator();
  open = add(QStringLiteral("Open flight…"), QKeySequence(Qt::CTRL | Qt::Key_O));
  menu_->addAction(open);
  save = add(QStringLiteral("Save flight…"), QKeySequence(Qt::CTRL | Qt::Key_S));
  menu_->addAction(save);
  record = add(QStringLiteral("Record…"), {});
  menu_->addAction(record);
  trace = add(QStringLiteral("Trace…"), {});
  menu_->addAction(trace);
  lesson = add(QStringLiteral("Lesson…"), {});
  menu_->addAction(lesson);
  debrief = add(QStringLiteral("Debrief…"), QKeySequence(Qt::CTRL | Qt::Key_D));
  menu_->addAction(debrief);
  menu_->addSeparator();
  whole = add(QStringLiteral("Map and profile"), Qt::Key_M);
  whole->setCheckable(true);
  menu_->addAction(whole);
  loops = add(QStringLiteral("Loops"), Qt::Key_L);
  menu_->addAction(loops);
  menu_->addSeparator();
  quit = add(QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
  menu_->addAction(quit);
  // The menu from the keyboard: the Menu key, or Shift+F10 where there is none.
  for (const QKeySequence& key :
       {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)})
    connect(add({}, key), &QAction::triggered, this,
            [this] { popup(station_.mapToGlobal(station_.view().geometry().center())); });

  // Both filters send their context-menu events to eventFilter: the panel window's for its
  // background, the station's for the space around it.
  window_.installEventFilter(this);
  station_.installEventFilter(this);
  connect(station_.status_line().menu_button(), &QToolButton::clicked, this, [this] {
    QToolButton* button = station_.status_line().menu_button();
    popup(button->mapToGlobal(QPoint(0, 0)));
  });
}

// The station is the parent and deletes the action; an empty key leaves it without a shortcut.
// WindowShortcut lets the key fire while the station's window is active.
QAction* InstructorMenu::add(const QString& text, const QKeySequence& key) {
  auto* action = new QAction(text, &station_);
  if (!key.isEmpty()) action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  action->setShortcutVisibleInContextMenu(true);
  station_.addAction(action);
  return action;
}

// Copies every action the station holds, including the unlabelled '=' and menu-key ones.
void InstructorMenu::add_keys_to(QWidget& window) const { window.addActions(station_.actions()); }

void InstructorMenu::popup(QPoint global) { menu_->popup(global); }

// A speed that matches no item changes nothing and leaves the last one checked. setChecked does
// not emit triggered, so mirroring the state does not run the items' actions.
void InstructorMenu::show_state(const MenuState& state) {
  pause->setText(state.paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
  record->setText(state.recording ? QStringLiteral("Stop recording") : QStringLiteral("Record…"));
  trace->setText(state.tracing ? QStringLiteral("Stop trace") : QStringLiteral("Trace…"));
  for (QAction* speed : speeds)
    if (speed->data().toInt() == state.speed && !speed->isChecked()) speed->setChecked(true);
  if (whole->isChecked() != state.whole) whole->setChecked(state.whole);
}

bool InstructorMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ContextMenu) return QObject::eventFilter(watched, event);
  auto* e = static_cast<QContextMenuEvent*>(event);
  // A control under the pointer keeps its own right button, and the menu does not open for it.
  if (watched == &window_ && window_.childAt(e->pos())) {
    e->accept();
    return true;
  }
  // The panel's background, the space around the panel and the status line.
  if (watched == &window_ || watched == &station_) {
    popup(e->globalPos());
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace fd
