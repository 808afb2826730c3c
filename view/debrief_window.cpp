/*
 * Shows one flight's debrief picture in its own window and saves it: show_flight keeps a copy and
 * renders it into the label once, and save draws that same copy again into the file that the
 * caller or ask_path names.
 */
#include "view/debrief_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "view/debrief_picture.h"

namespace fd {

DebriefWindow::DebriefWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), picture_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Debrief"));
  auto* layout = new QVBoxLayout(this);
  picture_->setFixedSize(kDebriefWidth, kDebriefHeight);
  layout->addWidget(picture_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  save_button_ = buttons->addButton(QStringLiteral("&Save…"), QDialogButtonBox::ActionRole);
  connect(save_button_, &QPushButton::clicked, this, [this] { save(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
  layout->addWidget(buttons);
}

void DebriefWindow::show_flight(const DebriefData& flight) {
  flight_ = flight;
  picture_->setPixmap(QPixmap::fromImage(debrief_image(flight_)));
}

bool DebriefWindow::save(std::string path) {
  // An empty path with no ask_path set, or an empty answer from it, returns false with nothing
  // written or reported.
  if (path.empty() && ask_path) path = ask_path();
  if (path.empty()) return false;
  const std::string error = debrief_file(flight_, path);
  if (error.empty()) return true;
  if (report) report(QString::fromStdString(error));
  return false;
}

}  // namespace fd
