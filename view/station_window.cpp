#include "view/station_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "view/panel_window.h"
#include "view/status_line.h"
#include "view/timeline.h"

namespace fd {

namespace {
// What a window manager's frame and a desktop's panels take at most, kept free when the window
// grows to show a larger region.
constexpr QSize kFrameRoom{16, 64};
}  // namespace

StationWindow::StationWindow(Sim& sim, QWidget* parent)
    : QWidget(parent),
      panel_(new PanelWindow(sim)),
      view_(new PanelView(panel_, this)),
      under_panel_(new QWidget(this)),
      grid_(new QGridLayout(under_panel_)),
      status_(new StatusLine(under_panel_)),
      timeline_(new Timeline(under_panel_)) {
  setObjectName(QStringLiteral("station"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(view_, 1);
  column->addWidget(under_panel_, 0);
  under_panel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(0);
  grid_->addWidget(status_, 0, 0);
  grid_->addWidget(timeline_, 1, 0);
  grid_->setColumnStretch(0, 1);

  panel_->hand_program_size_to([this] { take_program_size(); });
  take_program_size();
  // The least size settles before the window is made: some platforms take it only then.
  layout()->activate();
}

StationWindow::~StationWindow() = default;

void StationWindow::add_under_status(QWidget* widget) {
  grid_->addWidget(widget, grid_->rowCount(), 0);
}

void StationWindow::add_beside_status(QWidget* widget) { grid_->addWidget(widget, 0, 1, -1, 1); }

void StationWindow::show_added(QWidget* widget, bool shown) {
  if (widget->isHidden() != shown) return;
  const QSize view_size = view_->size_at(view_->scale());
  widget->setVisible(shown);
  grid_->activate();
  if (fills_screen()) return;
  // As the program sizes it at start: the panel at its scale, whatever the screen's room.
  resize(size_for(view_size));
}

void StationWindow::refit_under_panel() {
  const QSize view_size = view_->size_at(view_->scale());
  grid_->invalidate();
  grid_->activate();
  if (fills_screen()) return;
  resize(size_for(view_size));
}

QSize StationWindow::size_for(QSize view_size) const {
  const int under = under_panel_->sizeHint().height();
  return QSize(view_size.width(), view_size.height() + under);
}

bool StationWindow::fills_screen() const {
  return windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

void StationWindow::take_program_size() {
  view_->program_size_changed();
  // The program sizes the window for the instrument panel at its own pixels.
  if (view_->region() == PanelView::Region::instruments && !fills_screen())
    resize(size_for(view_->size_at(1)));
}

void StationWindow::show_region(PanelView::Region region) {
  if (region == view_->region()) return;
  const double scale = view_->scale();
  view_->set_region(region);
  if (fills_screen()) return;
  QSize wanted = size_for(view_->size_at(scale));
  if (const QScreen* screen = this->screen()) {
    const QSize room = screen->availableGeometry().size() - kFrameRoom;
    wanted = wanted.boundedTo(room).expandedTo(minimumSizeHint());
  }
  resize(wanted);
}

void StationWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // Maximised, the window shows all it can: the whole panel, the map and profile with it.
  if (fills_screen() && !filling_) {
    filling_ = true;
    before_filling_ = view_->region();
    view_->set_region(PanelView::Region::whole);
  } else if (!fills_screen() && filling_) {
    filling_ = false;
    view_->set_region(before_filling_);
  }
}

void StationWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // The station's own windows (Loops) go with it.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isWindow() && child->isVisible()) child->close();
  closed.notify();
}

}  // namespace fd
