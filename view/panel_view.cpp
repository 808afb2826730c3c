#include "view/panel_view.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "view/look.h"
#include "view/panel_window.h"

namespace fd {

namespace {
// Around the region when the window's shape differs from the panel's: a shade darker than the
// panel, so its edge shows and nobody looks for controls there.
constexpr QColor kLetterbox{44, 44, 44};
// Scales this close to 1 are drawn at 1, where every pixel is the panel's own.
constexpr double kSnapToOne = 0.01;
constexpr QColor kCoverShade{16, 16, 16};  // opaque: no placeholder shows through
constexpr QColor kCoverText{255, 255, 255};
constexpr double kCoverText_pt = 20;
// The frame a lesson's `show` draws around a control.
constexpr QColor kPointerColour{255, 120, 0};
constexpr qreal kPointerWidth_px = 4;
constexpr qreal kPointerGap_px = 4;
}  // namespace

PanelView::PanelView(PanelWindow* panel, QWidget* parent) : QGraphicsView(parent), panel_(panel) {
  setObjectName(QStringLiteral("panel_view"));
  auto* scene = new QGraphicsScene(this);
  proxy_ = scene->addWidget(panel_);
  setScene(scene);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTransformationAnchor(QGraphicsView::NoAnchor);
  setResizeAnchor(QGraphicsView::NoAnchor);
  setBackgroundBrush(kLetterbox);
  setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
  fit();
}

PanelView::~PanelView() = default;  // the scene deletes the proxy, and the proxy the panel

QSize PanelView::region_size() const {
  const QSize design = to_px(panel_->design_client()).size();
  if (region_ == Region::whole) return design;
  const QSize given = panel_->program_outer_size();
  return given.width() > 0 && given.height() > 0 ? given : design;
}

QSize PanelView::size_at(double scale) const {
  const QSize r = region_size();
  return QSize(static_cast<int>(std::lround(r.width() * scale)),
               static_cast<int>(std::lround(r.height() * scale)));
}

QSize PanelView::sizeHint() const { return size_at(1); }

void PanelView::set_region(Region region) {
  if (region == region_) return;
  region_ = region;
  fit();
}

void PanelView::program_size_changed() {
  // Half the instrument panel, whichever region is shown: a window's least size is set once
  // (a platform may only take it before the window shows).
  const QSize given = panel_->program_outer_size();
  const QSize least = (given.isValid() && !given.isEmpty() ? given : region_size()) * kMinScale;
  if (minimumSize() != least) setMinimumSize(least);
  updateGeometry();
  fit();
}

void PanelView::set_cover(const QString& text) {
  if (text == cover_) return;
  cover_ = text;
  viewport()->update();
}

QPoint PanelView::from_panel(QPointF panel_point) const {
  const QPoint in_viewport = mapFromScene(proxy_->mapToScene(panel_point));
  return viewport()->mapTo(this, in_viewport);
}

void PanelView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  fit();
}

void PanelView::fit() {
  const QSize region = region_size();
  // The panel is cut to its region, so nothing of it shows beside the region.
  if (panel_->size() != region) panel_->resize(region);
  const QSize room = viewport()->size();
  double scale = std::min(static_cast<double>(room.width()) / region.width(),
                          static_cast<double>(room.height()) / region.height());
  if (!(scale > 0)) scale = 1;
  if (std::abs(scale - 1) < kSnapToOne) scale = 1;
  scale_ = scale;
  // Centred on whole pixels of the view, so that at scale 1 each of the panel's pixels falls on
  // one of the screen's.
  const double left = std::floor((room.width() - region.width() * scale) / 2);
  const double top = std::floor((room.height() - region.height() * scale) / 2);
  setTransform(QTransform::fromScale(scale, scale));
  setSceneRect(QRectF(-left / scale, -top / scale, room.width() / scale, room.height() / scale));
}

void PanelView::set_pointer(std::optional<QRect> panel_rect) {
  if (pointer_ == panel_rect) return;
  pointer_ = panel_rect;
  viewport()->update();
}

void PanelView::drawForeground(QPainter* painter, const QRectF&) {
  if (pointer_) {
    // Wide and bright enough to find at a glance, clear of the control's own edge.
    painter->save();
    painter->setPen(QPen(kPointerColour, kPointerWidth_px));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(*pointer_).adjusted(-kPointerGap_px, -kPointerGap_px,
                                                        kPointerGap_px, kPointerGap_px),
                             kPointerGap_px, kPointerGap_px);
    painter->restore();
  }
  if (cover_.isEmpty()) return;
  const QRectF area(QPointF(0, 0), QSizeF(region_size()));
  painter->save();
  painter->fillRect(area, kCoverShade);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(kCoverText_pt);
  font.setBold(true);
  painter->setFont(font);
  painter->setPen(kCoverText);
  painter->drawText(area, Qt::AlignCenter | Qt::TextWordWrap, cover_);
  painter->restore();
}

}  // namespace fd
