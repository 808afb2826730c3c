#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "panel/debrief_data.h"

class QLabel;
class QPushButton;

namespace fd {

// The debrief picture in a window of its own, with a button that saves it (PNG or SVG, as the
// name ends) and one that closes it. It keeps its own copy of the flight, so it outlives
// nothing it shows; the owner makes it on the heap and lets it delete itself when closed.
class DebriefWindow final : public QWidget {
 public:
  explicit DebriefWindow(QWidget* parent = nullptr);

  // Draws `flight` in place of what was shown.
  void show_flight(const DebriefData& flight);
  const DebriefData& flight() const { return flight_; }

  // Writes the picture to `path` (its bytes as the file system takes them); empty path: asks
  // with `ask_path` first. False when no name was chosen or it could not be written, which
  // `report` tells.
  bool save(std::string path = {});

  // Where to save, as the file's bytes (empty: nowhere), and how an error is told; the owner
  // sets them.
  std::function<std::string()> ask_path;
  std::function<void(const QString& message)> report;

  QPushButton* save_button() const { return save_button_; }

 private:
  DebriefData flight_;
  QLabel* picture_;
  QPushButton* save_button_;
};

}  // namespace fd
