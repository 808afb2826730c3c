/*
 * A dialog that shows one flight's debrief as a single pixmap, with a Close button and a Save
 * button. The constructor renders the picture once from its own copy of the flight. save asks for
 * a path through the caller's function, writes to the path's bytes and passes any error text to
 * the caller's report function.
 */
#include "app/debrief_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "app/file_names.h"
#include "view/debrief_picture.h"

namespace fd {

DebriefDialog::DebriefDialog(QWidget* parent, const DebriefData& flight,
                             std::function<QString()> ask_path,
                             std::function<void(const QString&)> report)
    : QDialog(parent), flight_(flight), ask_path_(std::move(ask_path)), report_(std::move(report)) {
  setWindowTitle(QStringLiteral("Debrief"));
  auto* layout = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setPixmap(QPixmap::fromImage(debrief_image(flight_)));
  layout->addWidget(picture);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* save_button =
      buttons->addButton(QStringLiteral("&Save…"), QDialogButtonBox::ActionRole);
  connect(save_button, &QPushButton::clicked, this, [this] { save(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// An empty answer from ask_path_ counts as cancelled and nothing is written. debrief_file returns
// an empty string on success; any other text goes to report_ and the result is false.
bool DebriefDialog::save() {
  const QString chosen = ask_path_();
  if (chosen.isEmpty()) return false;
  const std::string error = debrief_file(flight_, native_path(chosen));
  if (error.empty()) return true;
  report_(QString::fromStdString(error));
  return false;
}

}  // namespace fd
