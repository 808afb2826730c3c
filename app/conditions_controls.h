#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "deck/sim.h"

class QAction;
class QMenu;

namespace fd {

class ConditionsDialog;
class StationWindow;

// The instructor's conditions in the window: "Conditions…" in the menu opens the dialog of the
// wind, the turbulence and the failures, and keys fail the common things at once (Ctrl+1 and
// Ctrl+2 an engine, Ctrl+I the ILS transmitter; Ctrl+0 repairs everything). Each change goes in
// as a script's line would (deck/condition_inputs.h), so recordings and rewinds keep it.
class ConditionsControls final : public QObject {
 public:
  // `changed` runs after every change, for the status line.
  ConditionsControls(StationWindow& station, Sim& sim, QMenu& menu, std::function<void()> changed);

  // The dialog, opened over the station; its OK carries out what it shows.
  void open_dialog();
  // The dialog open now, or null.
  ConditionsDialog* dialog() const { return dialog_; }
  // Carries out one instructor's line; false (and nothing done) when it cannot be.
  bool apply(const std::string& line);
  // What is in force, for the status line; empty when nothing is.
  QString status() const;

  QAction* conditions;
  QAction* fail_engine_1;
  QAction* fail_engine_2;
  QAction* fail_ils;
  QAction* repair_all;

 private:
  QAction* add(const QString& text, const QKeySequence& key);

  StationWindow& station_;
  Sim& sim_;
  QMenu& menu_;
  std::function<void()> changed_;
  ConditionsDialog* dialog_ = nullptr;
  QAction* before_ = nullptr;  // the menu's entries go before it
};

}  // namespace fd
