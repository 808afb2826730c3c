/*
 * Puts the instructor's conditions into the station's menu: a Conditions… entry on Ctrl+K and a
 * Fail submenu of four fixed lines, in a group of their own before the menu's last separator.
 * Every entry ends in apply, which hands one text line to set_condition and then runs the changed
 * callback whether or not the line took. One dialog is open at a time: another request raises it,
 * and dialog_ returns to null when the dialog is destroyed on closing.
 */
#include "app/conditions_controls.h"

#include <QAction>
#include <QMenu>

#include "core/condition_lines.h"
#include "deck/condition_inputs.h"
#include "view/conditions_dialog.h"
#include "view/station_window.h"

namespace fd {

ConditionsControls::ConditionsControls(StationWindow& station, Sim& sim, QMenu& menu,
                                       std::function<void()> changed)
    : station_(station), sim_(sim), menu_(menu), changed_(std::move(changed)) {
  // In a group of their own before the last (Quit's).
  for (QAction* a : menu_.actions())
    if (a->isSeparator()) before_ = a;
  // With no separator, before_ stays null and the group is appended at the end.
  menu_.insertSeparator(before_);
  conditions = add(QStringLiteral("Conditions…"), QKeySequence(Qt::CTRL | Qt::Key_K));
  menu_.insertAction(before_, conditions);
  connect(conditions, &QAction::triggered, this, [this] { open_dialog(); });
  auto* fail = new QMenu(QStringLiteral("Fail"), &menu_);
  menu_.insertMenu(before_, fail);
  // `line` is a string literal, so capturing its pointer by value keeps it valid for every later
  // trigger.
  const auto item = [&](const QString& text, const QKeySequence& key, const char* line) {
    QAction* action = add(text, key);
    fail->addAction(action);
    connect(action, &QAction::triggered, this, [this, line] { apply(line); });
    return action;
  };
  fail_engine_1 =
      item(QStringLiteral("Engine 1"), QKeySequence(Qt::CTRL | Qt::Key_1), "fail engine 1");
  fail_engine_2 =
      item(QStringLiteral("Engine 2"), QKeySequence(Qt::CTRL | Qt::Key_2), "fail engine 2");
  fail_ils =
      item(QStringLiteral("ILS transmitter"), QKeySequence(Qt::CTRL | Qt::Key_I), "fail ils");
  repair_all = item(QStringLiteral("Repair all"), QKeySequence(Qt::CTRL | Qt::Key_0), "repair all");
}

QAction* ConditionsControls::add(const QString& text, const QKeySequence& key) {
  // Each action is added to the station as well as to its menu, so its WindowShortcut key works
  // while the menu is closed.
  auto* action = new QAction(text, &station_);
  action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  action->setShortcutVisibleInContextMenu(true);
  station_.addAction(action);
  return action;
}

void ConditionsControls::open_dialog() {
  if (dialog_ != nullptr) {
    dialog_->raise();
    return;
  }
  // WA_DeleteOnClose deletes the dialog when it closes; the destroyed connection below then clears
  // dialog_.
  dialog_ = new ConditionsDialog(sim_.s.conditions, &station_);
  dialog_->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog_, &QDialog::accepted, this, [this] {
    // On OK, the dialog's lines are applied in order, and changed_ runs after each one.
    for (const std::string& line : dialog_->lines()) apply(line);
  });
  connect(dialog_, &QObject::destroyed, this, [this] { dialog_ = nullptr; });
  dialog_->open();
}

bool ConditionsControls::apply(const std::string& line) {
  // Done only when set_condition returns no error text.
  const bool done = set_condition(sim_, line).empty();
  if (changed_) changed_();
  return done;
}

QString ConditionsControls::status() const {
  return QString::fromStdString(conditions_words(sim_.s.conditions));
}

}  // namespace fd
