/*
 * Builds the panel's widgets from the simulation's Panel model and wires each control's events to
 * the simulation operation that owns it; after each handled event the window syncs every widget to
 * the model, then notifies `after_input`. The constructor creates labels, pictures and bars, sizes
 * the window to the design client area, syncs, and orders the tab stops by position. `sync` ends
 * in `sync_form`, which applies the model's caption, background and outer size. The size goes
 * either to a registered handler or to the window's own client area, which `event` corrects once
 * the window manager's frame is known.
 */
#include "view/panel_window.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "deck/inputs.h"
#include "view/look.h"

namespace fd {

PanelWindow::PanelWindow(Sim& sim, QWidget* parent) : QWidget(parent), sim_(sim) {
  setObjectName(QString::fromUtf8(kFormName.data(), static_cast<qsizetype>(kFormName.size())));
  setAttribute(Qt::WA_OpaquePaintEvent);
  Panel& p = sim_.p;

  // Labels first: the pictures and scroll bars are windows of their own and lie above them.
  for (int n = 0; n < static_cast<int>(p.okno.size()); ++n) {
    // Display windows and caption labels that the model marks as absent get no widget; their slots
    // stay null, and `sync` and the accessors skip them.
    if (!p.okno[n].exists) continue;
    LabelWidget* w = make_label(p.okno[n], Control::DisplayWindow, n);
    inputs_.push_back(w->clicked.subscribe([this, n] {
      click_display_window(sim_, n);
      input_done();
    }));
    okno_[n] = w;
  }
  for (int n = 0; n < static_cast<int>(p.etykietka.size()); ++n) {
    if (!p.etykietka[n].exists) continue;
    LabelWidget* w = make_label(p.etykietka[n], Control::CaptionLabel, n);
    inputs_.push_back(w->pressed.subscribe([this, n] {
      press_caption_label(sim_, n);
      input_done();
    }));
    inputs_.push_back(w->released.subscribe([this, n] {
      release_caption_label(sim_, n);
      input_done();
    }));
    inputs_.push_back(w->clicked.subscribe([this, n] {
      click_caption_label(sim_, n);
      input_done();
    }));
    etykietka_[n] = w;
  }
  for (int n = 0; n < static_cast<int>(p.gotowy_zestaw.size()); ++n) {
    // Preset labels are created for every slot with no existence check, which is why `sync` shows
    // them without a null test.
    LabelWidget* w = make_label(p.gotowy_zestaw[n], Control::PresetLabel, n);
    inputs_.push_back(w->clicked.subscribe([this, n] {
      click_preset_label(sim_, n);
      input_done();
    }));
    gotowy_zestaw_[n] = w;
  }
  // Only Label1 and Label3 pass clicks to the simulation; Label2 and Label4 only show.
  labels_[1] = make_label(p.label1, Control::SingleLabel, 1);
  inputs_.push_back(labels_[1]->clicked.subscribe([this] {
    click_label1(sim_);
    input_done();
  }));
  labels_[2] = make_label(p.label2, Control::SingleLabel, 2);
  labels_[3] = make_label(p.label3, Control::SingleLabel, 3);
  inputs_.push_back(labels_[3]->clicked.subscribe([this] {
    click_label3(sim_);
    input_done();
  }));
  labels_[4] = make_label(p.label4, Control::SingleLabel, 4);

  // Pictures and bars start at index 1, so slot 0 stays null; a picture with no surface gets no
  // widget.
  for (int n = 1; n < static_cast<int>(p.picture.size()); ++n) {
    if (!p.picture[n].surface) continue;
    pictures_[n] = new PictureWidget(p.picture[n], this);
    pictures_[n]->setObjectName(QString::fromStdString(control_name(Control::Picture, n)));
  }
  for (int n = 1; n < static_cast<int>(p.vscroll.size()); ++n) {
    SetpointBar* bar = new SetpointBar(p.vscroll[n], this);
    bar->setObjectName(QString::fromStdString(control_name(Control::Bar, n)));
    inputs_.push_back(bar->operator_moved.subscribe([this, n](int value) {
      operator_scroll(sim_, n, value);
      input_done();
    }));
    vscroll_[n] = bar;
  }

  // Until the program sizes the window it shows the whole design area.
  resize(to_px(p.form.client_design).size());
  sync();
  order_tab_stops();
}

void PanelWindow::order_tab_stops() {
  // Tab goes through the buttons and bars as a reader goes through the panel: row by row from
  // the top, each row from the left, a row being what starts within a band of its first.
  constexpr int kRowBand_px = 40;
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->focusPolicy() & Qt::TabFocus) tab_stops_.push_back({w, w->focusPolicy()});
  // Stops at y 10, 30, 55 and 100 form rows {10, 30}, {55} and {100}: a row takes every stop below
  // its first one's y + 40. Each row is then sorted by x, and stable sorts keep ties in child
  // order.
  std::ranges::stable_sort(tab_stops_, {}, [](const TabStop& t) { return t.widget->y(); });
  for (std::size_t first = 0; first < tab_stops_.size();) {
    std::size_t end = first + 1;
    while (end < tab_stops_.size() &&
           tab_stops_[end].widget->y() < tab_stops_[first].widget->y() + kRowBand_px)
      ++end;
    std::stable_sort(
        tab_stops_.begin() + static_cast<std::ptrdiff_t>(first),
        tab_stops_.begin() + static_cast<std::ptrdiff_t>(end),
        [](const TabStop& a, const TabStop& b) { return a.widget->x() < b.widget->x(); });
    first = end;
  }
  for (std::size_t i = 1; i < tab_stops_.size(); ++i)
    setTabOrder(tab_stops_[i - 1].widget, tab_stops_[i].widget);
  reach_shown_stops();
}

void PanelWindow::reach_shown_stops() {
  // A control beyond the window's edge cannot be seen, so the keyboard does not go there.
  for (const TabStop& stop : tab_stops_) {
    // A control counts as shown only when it lies wholly inside the window; one that is cut off is
    // unreachable too.
    const bool shown = rect().contains(stop.widget->geometry());
    stop.widget->setFocusPolicy(shown ? stop.policy : Qt::NoFocus);
    // Clearing the focus keeps keys from going to a control the user can no longer see.
    if (!shown && stop.widget->hasFocus()) stop.widget->clearFocus();
  }
}

void PanelWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  reach_shown_stops();
}

LabelWidget* PanelWindow::make_label(const Label& label, Control family, int n) {
  auto* w = new LabelWidget(this);
  // An array's members as Qt can name objects: Okno_wyswietlania_4.
  const ControlFamily& f = family_of(family);
  // Indexed families are named `name_n`; the other families take their name from `control_name`.
  w->setObjectName(QString::fromStdString(f.indexed ? std::string(f.name) + "_" + std::to_string(n)
                                                    : control_name(family, n)));
  w->show_label(label);
  if (takes_clicks(family, n)) w->take_keyboard();
  return w;
}

void PanelWindow::input_done() {
  // Synced first, so observers see widgets that already match the model.
  sync();
  after_input.notify();
}

void PanelWindow::sync() {
  const Panel& p = sim_.p;
  for (std::size_t n = 0; n < okno_.size(); ++n)
    if (okno_[n]) okno_[n]->show_label(p.okno[n]);
  for (std::size_t n = 0; n < etykietka_.size(); ++n)
    if (etykietka_[n]) etykietka_[n]->show_label(p.etykietka[n]);
  for (std::size_t n = 0; n < gotowy_zestaw_.size(); ++n)
    gotowy_zestaw_[n]->show_label(p.gotowy_zestaw[n]);
  labels_[1]->show_label(p.label1);
  labels_[2]->show_label(p.label2);
  labels_[3]->show_label(p.label3);
  labels_[4]->show_label(p.label4);
  for (PictureWidget* w : pictures_)
    if (w) w->sync();
  for (SetpointBar* w : vscroll_)
    if (w) w->sync();
  sync_form();
}

void PanelWindow::sync_form() {
  const FormWindow& form = sim_.p.form;
  // Also set while the title is empty, so the first sync gives a title even when the model's
  // caption equals the initial empty `caption_`.
  if (form.caption != caption_ || windowTitle().isEmpty()) {
    caption_ = form.caption;
    setWindowTitle(QString::fromStdString(caption_));
  }
  if (!(form.background == background_)) {
    background_ = form.background;
    update();
  }
  // Re-applied only when the model's outer size changes, so `sync` after every event does not
  // resize the window again.
  if (form.width_twips != outer_width_twips_ || form.height_twips != outer_height_twips_) {
    outer_width_twips_ = form.width_twips;
    outer_height_twips_ = form.height_twips;
    apply_outer_size();
  }
}

QSize PanelWindow::program_outer_size() const {
  return QSize(twips_to_px(outer_width_twips_), twips_to_px(outer_height_twips_));
}

void PanelWindow::apply_outer_size() {
  const QSize outer = program_outer_size();
  // A size that is not positive means the program has not given one yet, and nothing is applied.
  if (outer.width() <= 0 || outer.height() <= 0) return;
  // With a handler, no client or frame is recorded, so `event` never re-applies the size itself.
  if (program_size_) {
    program_size_();
    return;
  }
  // The frame's size is known only once a window manager has framed the window; until then
  // the client takes the whole size and `event` corrects it when the frame appears.
  const QSize frame = isWindow() ? frameGeometry().size() - geometry().size() : QSize();
  // Kept at least 1 x 1 even when the measured frame is as large as the given size.
  const QSize client = (outer - frame).expandedTo(QSize(1, 1));
  resize(client);
  applied_client_ = client;
  applied_frame_ = frame;
}

bool PanelWindow::event(QEvent* e) {
  // The base class handles the event first, so the frame and geometry read below are current.
  const bool handled = QWidget::event(e);
  switch (e->type()) {
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::WindowActivate:
      // Re-applied only while the window keeps the client size it was given and the frame has
      // changed since. For example, 800 x 600 applied before framing gives a client of 800 x 600;
      // a frame of 16 x 39 appearing later makes it 784 x 561.
      if (isWindow() && !applied_client_.isEmpty() && size() == applied_client_ &&
          frameGeometry().size() - geometry().size() != applied_frame_)
        apply_outer_size();
      break;
    default:
      break;
  }
  return handled;
}

void PanelWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The window paints opaquely, so this fill must cover the whole rectangle.
  painter.fillRect(rect(), to_qcolor(background_));
}

}  // namespace fd
