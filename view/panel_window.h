#pragma once

#include <QSize>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "deck/sim.h"
#include "panel/model/control_names.h"
#include "panel/model/observers.h"
#include "panel/model/sole_handler.h"
#include "view/label_widget.h"
#include "view/picture_widget.h"
#include "view/setpoint_bar.h"

namespace fd {

// `Form1`: the panel window over the simulation's controls. It holds no state of the
// simulation: every event it receives goes to the operation that owns it, and afterwards the
// widgets are brought to the model again (only what changed) with `sync`.
class PanelWindow final : public QWidget {
 public:
  explicit PanelWindow(Sim& sim, QWidget* parent = nullptr);

  // Brings every widget and the window itself to the model. Whoever runs an event on the
  // simulation (the timers' clock) calls it afterwards; input events call it themselves.
  void sync();

  // Told after every input event the window has handled, once the widgets are synced.
  Observers<> after_input;

  // The outer size the program last gave the window, in pixels (0 x 0 until it gives one).
  QSize program_outer_size() const;
  // The design client area, with every control, in twips.
  const Placement& design_client() const { return sim_.p.form.client_design; }
  // Once given, the program's sizes go to `take` instead of to the window itself: a window that
  // shows the panel (scaled, beside other things) sizes itself, and its frame is then its own
  // concern. One window at most shows the panel, so it is given once.
  void hand_program_size_to(std::function<void()> take) { program_size_.set(std::move(take)); }

  LabelWidget* okno(int n) const { return at(okno_, n); }
  LabelWidget* etykietka(int n) const { return at(etykietka_, n); }
  LabelWidget* gotowy_zestaw(int n) const { return at(gotowy_zestaw_, n); }
  LabelWidget* label(int n) const { return at(labels_, n); }  // Label1 .. Label4
  SetpointBar* vscroll(int n) const { return at(vscroll_, n); }
  PictureWidget* picture(int n) const { return at(pictures_, n); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  template <typename T, std::size_t N>
  static T* at(const std::array<T*, N>& widgets, int n) {
    return n >= 0 && static_cast<std::size_t>(n) < N ? widgets[static_cast<std::size_t>(n)]
                                                     : nullptr;
  }
  LabelWidget* make_label(const Label& label, Control family, int n);
  void input_done();
  void order_tab_stops();
  void reach_shown_stops();
  void sync_form();
  void apply_outer_size();

  Sim& sim_;
  SoleHandler<> program_size_;
  // The window's own listening to its controls.
  std::vector<Subscription> inputs_;
  std::array<LabelWidget*, ctl::kDisplayWindowCount> okno_{};
  std::array<LabelWidget*, ctl::kCaptionLabelCount> etykietka_{};
  std::array<LabelWidget*, ctl::kPresetLabelCount> gotowy_zestaw_{};
  std::array<LabelWidget*, ctl::kLastSingleLabel + 1> labels_{};  // [1] .. [4]
  std::array<SetpointBar*, ctl::kLastBar + 1> vscroll_{};
  std::array<PictureWidget*, ctl::kLastPicture + 1> pictures_{};

  // The controls the keyboard reaches, in Tab's order, with how each takes the focus.
  struct TabStop {
    QWidget* widget;
    Qt::FocusPolicy policy;
  };
  std::vector<TabStop> tab_stops_;

  std::string caption_;
  Rgb background_;
  int outer_width_twips_ = 0;  // the outer size last applied from the model
  int outer_height_twips_ = 0;
  QSize applied_client_;  // the client size that applying it gave
  QSize applied_frame_;   // the frame's share of the outer size at that moment
};

}  // namespace fd
