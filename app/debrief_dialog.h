#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "panel/debrief_data.h"

namespace fd {

// The debrief of the lesson flown last, shown as a picture with a button that saves it (Alt+S)
// and one that closes it (Escape).
class DebriefDialog final : public QDialog {
 public:
  // `ask_path` asks where to save (empty: not saved); `report` tells an error.
  DebriefDialog(QWidget* parent, const DebriefData& flight, std::function<QString()> ask_path,
                std::function<void(const QString&)> report);

  // Writes the picture to the file asked for; false when none was chosen or it failed.
  bool save();

 private:
  DebriefData flight_;
  std::function<QString()> ask_path_;
  std::function<void(const QString&)> report_;
};

}  // namespace fd
