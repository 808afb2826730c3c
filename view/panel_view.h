#pragma once

#include <QGraphicsView>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QGraphicsProxyWidget;

namespace fd {

class PanelWindow;

// The panel scaled to the room it is given. The panel window lives in a graphics scene, so its
// controls take real mouse and keyboard input however large it is drawn: the scene maps every
// event back to the panel's own pixels. The view shows one region of the panel, the instrument
// panel (the size the program gave the window) or the whole design area with the map and the
// profile, as large as fits while keeping its aspect ratio; at scale 1 it shows exactly the
// pixels the panel draws. A sign can cover the panel (drawn over it, in the view).
class PanelView final : public QGraphicsView {
 public:
  enum class Region { instruments, whole };

  // Takes the panel window into the view; the view owns it from then on.
  explicit PanelView(PanelWindow* panel, QWidget* parent = nullptr);
  ~PanelView() override;

  PanelWindow& panel() const { return *panel_; }

  void set_region(Region region);
  Region region() const { return region_; }
  // The region's size in the panel's pixels.
  QSize region_size() const;
  // The panel's pixels per pixel of the view; 1 shows the panel as it draws itself.
  double scale() const { return scale_; }
  // The view's size that shows the region at `scale`.
  QSize size_at(double scale) const;
  // Call when the program gave the window another size: the instrument panel's region follows.
  void program_size_changed();

  // A frame around a part of the panel (in the panel's pixels) that a lesson points at; none:
  // no frame.
  void set_pointer(std::optional<QRect> panel_rect);
  const std::optional<QRect>& pointer() const { return pointer_; }

  // A sign over the whole region, in the panel's middle; empty: none.
  void set_cover(const QString& text);
  const QString& cover() const { return cover_; }

  // A point of the panel in the view's widget coordinates.
  QPoint from_panel(QPointF panel_point) const;

  // The smallest scale of the instrument panel: below it the texts cannot be read. The view is
  // never smaller than the instrument panel at this scale.
  static constexpr double kMinScale = 0.5;

  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void drawForeground(QPainter* painter, const QRectF& rect) override;

 private:
  void fit();

  PanelWindow* panel_;
  QGraphicsProxyWidget* proxy_ = nullptr;
  Region region_ = Region::instruments;
  double scale_ = 1;
  QString cover_;
  std::optional<QRect> pointer_;
};

}  // namespace fd
