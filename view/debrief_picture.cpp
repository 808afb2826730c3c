/*
 * Paints a fixed-size debrief page for one flight: the track over a map, an altitude profile
 * against the glide path, speed and sink rate over time, and on the right the numbered moments and
 * the graded checks. paint_debrief works out one horizontal scale from the map and passes it to
 * both the map and the profile, so a point on the profile stands under the same point of the
 * track. The time chart and the lists lay themselves out. Moments are numbered in the order of
 * f.moments in every panel, so the dot numbers tie each chart to the list. debrief_image renders
 * to an image, and debrief_file writes SVG or PNG, returning an error message or an empty string.
 */
#include "view/debrief_picture.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "approach/ils.h"
#include "core/units.h"

namespace fd {

namespace {

constexpr QColor kPaper{255, 255, 255};
constexpr QColor kGround{236, 242, 228};
constexpr QColor kFrame{150, 150, 150};
constexpr QColor kInk{30, 30, 30};
constexpr QColor kBeam{0, 170, 0};
constexpr QColor kTrack{20, 60, 200};
constexpr QColor kSpeed{20, 60, 200};
constexpr QColor kSink{200, 110, 0};
constexpr QColor kMoment{170, 0, 140};
constexpr QColor kPassed{0, 130, 0};
constexpr QColor kFailed{200, 0, 0};

const QRectF kMapArea{60, 60, 560, 250};
const QRectF kProfileArea{60, 360, 560, 190};
const QRectF kTimeArea{60, 610, 560, 150};
// The charts end at 620 px (60 + 560), so the lists start to their right and run to the page's
// width.
constexpr double kListLeft = 660;

QFont font(int size_pt, bool bold = false) {
  QFont f("Liberation Sans");
  f.setPointSize(size_pt);
  f.setBold(bold);
  return f;
}

// A linear mapping of one axis onto pixels.
struct Scale {
  double from_lo, from_hi, to_lo, to_hi;
  // Sends from_lo to to_lo and from_hi to to_hi. A to_lo above to_hi flips the axis, as the
  // vertical scales do by passing the bottom first. Example: {0, 100, 360, 550} sends 50 to 455.
  double operator()(double v) const {
    return to_lo + (v - from_lo) * (to_hi - to_lo) / (from_hi - from_lo);
  }
};

// A round step that cuts `span` into about `parts`.
double round_step(double span, int parts) {
  // Example: a span of 1300 in 4 parts gives raw 325 and ten 100, and the first multiple not below
  // 325 is 5 × 100 = 500. The max keeps log10 away from zero and negative spans.
  const double raw = std::max(span, 1e-9) / parts;
  const double ten = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * ten >= raw) return m * ten;
  return 10 * ten;
}

QString number(double v) { return QString::number(v, 'g', 6); }

void frame(QPainter& p, const QRectF& area, const QString& title) {
  p.setPen(QPen(kFrame, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(area);
  p.setPen(kInk);
  p.setFont(font(10, true));
  p.drawText(QPointF(area.left(), area.top() - 8), title);
}

// Value ticks along the left (or right) side of an area.
void value_ticks(QPainter& p, const QRectF& area, const Scale& y, double lo, double hi, bool right,
                 const QColor& colour) {
  const double step = round_step(hi - lo, 4);
  p.setFont(font(8));
  // Starts at the first multiple of the step at or above lo. The tiny tolerance keeps hi itself
  // when repeated additions land just past it. Grid lines are drawn for the left side only, so a
  // right-hand axis on the same area adds labels alone.
  for (double v = std::ceil(lo / step) * step; v <= hi + step * 1e-6; v += step) {
    const double py = y(v);
    p.setPen(QPen(QColor(225, 225, 225), 1));
    if (!right) p.drawLine(QPointF(area.left(), py), QPointF(area.right(), py));
    p.setPen(colour);
    const QRectF label =
        right ? QRectF(area.right() + 4, py - 8, 40, 16) : QRectF(area.left() - 44, py - 8, 40, 16);
    p.drawText(label, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, number(v));
  }
}

void polyline(QPainter& p, const std::vector<QPointF>& points, const QColor& colour, double width) {
  if (points.size() < 2) return;
  QPainterPath path(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

// Moments a few seconds apart (the gear and the flaps right after the capture) would hide each
// other: each dot moves down below any it would cover.
QPointF clear_of(std::vector<QPointF>& placed, QPointF at) {
  // Dots have a 7 px radius, so closer than 14 px counts as covering. A dot only ever moves down,
  // to 15 px below the one it hit. The loop repeats until a full pass moves nothing, since the new
  // spot may cover a dot placed earlier.
  for (bool moved = true; moved;) {
    moved = false;
    for (const QPointF& q : placed)
      if (std::abs(q.x() - at.x()) < 14 && std::abs(q.y() - at.y()) < 14) {
        at.setY(q.y() + 15);
        moved = true;
      }
  }
  // Each panel keeps its own placed list, so overlaps are settled per panel.
  placed.push_back(at);
  return at;
}

// A moment's numbered dot, the number the list on the right explains.
void moment_dot(QPainter& p, QPointF at, int n) {
  p.setPen(QPen(kPaper, 1));
  p.setBrush(kMoment);
  p.drawEllipse(at, 7, 7);
  p.setFont(font(7, true));
  p.drawText(QRectF(at.x() - 7, at.y() - 7, 14, 14), Qt::AlignCenter, QString::number(n));
}

// The map's x range shown: the beam and runway, and wherever the flight went. The map and the
// profile share it, so a point of the profile stands under the same point of the track.
Scale map_x_scale(const DebriefData& f, double& y_lo, double& y_hi) {
  // Starts from the runway and the beam's drawn wedge so they are always in view, then widens to
  // take in every sample.
  double x_lo = kRunwayLeftX_px, x_hi = kBeamFarEndX_px;
  y_lo = kBeamDrawnFarTopY_px;
  y_hi = kBeamDrawnFarBottomY_px;
  for (const DebriefSample& s : f.samples) {
    x_lo = std::min(x_lo, s.map_x);
    x_hi = std::max(x_hi, s.map_x);
    y_lo = std::min(y_lo, s.map_y);
    y_hi = std::max(y_hi, s.map_y);
  }
  // The same scale both ways, with a margin: the map's angles stay true.
  const double px_per_map =
      std::min(kMapArea.width() / (x_hi - x_lo + 20), kMapArea.height() / (y_hi - y_lo + 20));
  // The smaller of the two ratios wins, and the other axis widens around its middle to fill the
  // area; the 20 adds a 10 px margin on each side. Example: spans of 400 and 100 give min(560/420,
  // 250/120) = 1.333, so the y range grows to 250/1.333 = 187.5 around its middle.
  const double x_mid = (x_lo + x_hi) / 2, y_mid = (y_lo + y_hi) / 2;
  const double half_w = kMapArea.width() / 2 / px_per_map;
  const double half_h = kMapArea.height() / 2 / px_per_map;
  // The y range is handed back through the reference parameters for the caller to build the map's
  // vertical scale.
  y_lo = y_mid - half_h;
  y_hi = y_mid + half_h;
  return {x_mid - half_w, x_mid + half_w, kMapArea.left(), kMapArea.right()};
}

void draw_map(QPainter& p, const DebriefData& f, const Scale& x, const Scale& y) {
  frame(p, kMapArea, "Track over the map");
  // Clipping keeps the wedge, track and dots inside the frame; the scale bar is drawn after
  // restore, outside the clip.
  p.save();
  p.setClipRect(kMapArea);
  p.fillRect(kMapArea.adjusted(1, 1, -1, -1), kGround);
  // The runway, from its far end to the threshold, and the beam's wedge as the map draws it.
  const QRectF runway(QPointF(x(kRunwayLeftX_px), y(kRunwayTopY_px)),
                      QPointF(x(kBeamOriginX_px), y(kRunwayBottomY_px)));
  // Widened by 2 px above and below so a thin runway still shows.
  p.fillRect(runway.adjusted(0, -2, 0, 2), kDebriefRunway);
  const QPointF origin(x(kBeamOriginX_px), y(kCentreLineY_px));
  polyline(p,
           {origin,
            {x(kBeamFarEndX_px), y(kBeamDrawnFarTopY_px)},
            {x(kBeamFarEndX_px), y(kBeamDrawnFarBottomY_px)},
            origin},
           kBeam, 1.5);
  std::vector<QPointF> track;
  for (const DebriefSample& s : f.samples) track.emplace_back(x(s.map_x), y(s.map_y));
  polyline(p, track, kTrack, 2);
  int n = 0;
  std::vector<QPointF> placed;
  for (const DebriefMoment& m : f.moments)
    moment_dot(p, clear_of(placed, {x(m.map_x), y(m.map_y)}), ++n);
  p.restore();
  // A scale bar of one kilometre.
  const double km_px = x(1000 / kMetresPerMapPixel) - x(0);
  const QPointF bar(kMapArea.left() + 10, kMapArea.bottom() - 10);
  p.setPen(QPen(kInk, 2));
  p.drawLine(bar, bar + QPointF(km_px, 0));
  p.setFont(font(8));
  p.drawText(bar + QPointF(km_px + 5, 4), "1 km");
}

void draw_profile(QPainter& p, const DebriefData& f, const Scale& x) {
  frame(p, kProfileArea, "Profile against the glide path (altitude, m)");
  double top = 1000;
  for (const DebriefSample& s : f.samples) top = std::max(top, s.altitude_m);
  // The top is at least 1000 m, 10% above the highest sample, and rounded up to whole hundreds.
  // Example: a highest sample of 1450 m gives 1595 and then 1600.
  top = std::ceil(top * 1.1 / 100) * 100;
  // The ground a little above the frame, so that touchdown shows whole.
  const Scale y{-top * 0.05, top, kProfileArea.bottom(), kProfileArea.top()};
  value_ticks(p, kProfileArea, y, 0, top, false, kInk);
  p.save();
  p.setClipRect(kProfileArea);
  // The glide path, and its edges as the profile draws them.
  const QPointF threshold(x(kBeamOriginX_px), y(0));
  polyline(p, {threshold, {x(kBeamFarEndX_px), y(kGlideUpperAtFarEnd_m)}}, kBeam, 1);
  polyline(p, {threshold, {x(kBeamFarEndX_px), y(kGlideLowerAtFarEnd_m)}}, kBeam, 1);
  QPen centre(kBeam, 1.5, Qt::DashLine);
  p.setPen(centre);
  // The dashed centre line ends at the glide slope's altitude at the beam's far end, between the
  // two edge lines.
  p.drawLine(threshold, QPointF(x(kBeamFarEndX_px), y(glide_slope_altitude(kBeamFarEndX_px))));
  p.fillRect(QRectF(QPointF(x(kRunwayLeftX_px), y(0) - 4), QPointF(x(kBeamOriginX_px), y(0))),
             kDebriefRunway);
  // The height by which the approach must be stabilized.
  p.setPen(QPen(kMoment, 1, Qt::DotLine));
  // 300 is in metres on the profile's own vertical scale.
  p.drawLine(QPointF(kProfileArea.left(), y(300)), QPointF(kProfileArea.right(), y(300)));
  p.setFont(font(8));
  p.drawText(QPointF(kProfileArea.right() - 70, y(300) - 3), "300 m gate");
  std::vector<QPointF> track;
  for (const DebriefSample& s : f.samples) track.emplace_back(x(s.map_x), y(s.altitude_m));
  polyline(p, track, kTrack, 2);
  int n = 0;
  std::vector<QPointF> placed;
  for (const DebriefMoment& m : f.moments)
    moment_dot(p, clear_of(placed, {x(m.map_x), y(m.altitude_m)}), ++n);
  p.restore();
  // Distance from the threshold along the bottom, in kilometres: the map's own scale.
  p.setFont(font(8));
  p.setPen(kInk);
  // The profile shares the map's x range, so its two ends, turned from map pixels into kilometres
  // from the threshold, give the label range.
  const double km_lo = (x.from_lo - kBeamOriginX_px) * kMetresPerMapPixel / 1000;
  const double km_hi = (x.from_hi - kBeamOriginX_px) * kMetresPerMapPixel / 1000;
  const double step = round_step(km_hi - km_lo, 8);
  for (double km = std::ceil(km_lo / step) * step; km <= km_hi + 1e-6; km += step) {
    const double px = x(kBeamOriginX_px + km * 1000 / kMetresPerMapPixel);
    p.drawText(QRectF(px - 30, kProfileArea.bottom() + 2, 60, 14), Qt::AlignCenter,
               number(std::abs(km) < 1e-9 ? 0 : km));
  }
  p.drawText(QRectF(kProfileArea.left(), kProfileArea.bottom() + 14, kProfileArea.width(), 14),
             Qt::AlignCenter, "distance from the threshold (km)");
}

void draw_time(QPainter& p, const DebriefData& f) {
  // No shared title, because each axis gets its own title in its own colour.
  frame(p, kTimeArea, "");
  p.setFont(font(10, true));
  p.setPen(kSpeed);
  p.drawText(QPointF(kTimeArea.left(), kTimeArea.top() - 8), "Speed (km/h)");
  p.setPen(kSink);
  p.drawText(QRectF(kTimeArea.right() - 200, kTimeArea.top() - 24, 200, 20),
             Qt::AlignRight | Qt::AlignVCenter, "Sink rate (m/s)");
  // With no samples only the frame and titles show, and no moment lines are drawn.
  if (f.samples.empty()) return;
  const double t_lo = f.samples.front().time_s;
  // Room on the right for the last moment's dot, touchdown most often.
  const double t_hi =
      std::max(f.samples.back().time_s, t_lo + 1) + 0.03 * (f.samples.back().time_s - t_lo);
  // Sink starts at 0 to 5 so that band always shows, even in level flight.
  double v_lo = 1e9, v_hi = -1e9, s_lo = 0, s_hi = 5;
  for (const DebriefSample& s : f.samples) {
    v_lo = std::min(v_lo, s.speed_kmh);
    v_hi = std::max(v_hi, s.speed_kmh);
    s_lo = std::min(s_lo, s.sink_ms);
    s_hi = std::max(s_hi, s.sink_ms);
  }
  // The +1 keeps the span non-zero when every speed is equal, and the upper end gains one step
  // when the floor meets it. Example: speeds all 200 give a step of 0.5 and a range of 200 to
  // 200.5.
  const double v_step = round_step(v_hi - v_lo + 1, 4);
  v_lo = std::floor(v_lo / v_step) * v_step;
  v_hi = std::ceil(v_hi / v_step) * v_step + (v_hi == v_lo ? v_step : 0);
  const double s_step = round_step(s_hi - s_lo, 4);
  s_lo = std::floor(s_lo / s_step) * s_step;
  s_hi = std::ceil(s_hi / s_step) * s_step;
  const Scale t{t_lo, t_hi, kTimeArea.left(), kTimeArea.right()};
  const Scale vy{v_lo, v_hi, kTimeArea.bottom(), kTimeArea.top()};
  const Scale sy{s_lo, s_hi, kTimeArea.bottom(), kTimeArea.top()};
  value_ticks(p, kTimeArea, vy, v_lo, v_hi, false, kSpeed);
  value_ticks(p, kTimeArea, sy, s_lo, s_hi, true, kSink);
  // Time along the bottom, in seconds.
  const double t_step = round_step(t_hi - t_lo, 8);
  p.setFont(font(8));
  p.setPen(kInk);
  for (double v = std::ceil(t_lo / t_step) * t_step; v <= t_hi + 1e-6; v += t_step)
    p.drawText(QRectF(t(v) - 30, kTimeArea.bottom() + 2, 60, 14), Qt::AlignCenter, number(v));
  p.drawText(QRectF(kTimeArea.left(), kTimeArea.bottom() + 16, kTimeArea.width(), 16),
             Qt::AlignCenter, "time (s)");
  p.save();
  p.setClipRect(kTimeArea);
  std::vector<QPointF> speed, sink;
  for (const DebriefSample& s : f.samples) {
    speed.emplace_back(t(s.time_s), vy(s.speed_kmh));
    sink.emplace_back(t(s.time_s), sy(s.sink_ms));
  }
  polyline(p, speed, kSpeed, 1.5);
  polyline(p, sink, kSink, 1.5);
  int n = 0;
  std::vector<QPointF> placed;
  for (const DebriefMoment& m : f.moments) {
    p.setPen(QPen(kMoment, 1, Qt::DashLine));
    p.drawLine(QPointF(t(m.time_s), kTimeArea.top()), QPointF(t(m.time_s), kTimeArea.bottom()));
    // Every moment gets a dashed line at its time and a dot near the top, moved down when it would
    // cover another.
    moment_dot(p, clear_of(placed, {t(m.time_s), kTimeArea.top() + 10}), ++n);
  }
  p.restore();
}

// Writes `text` from `top` down, wrapped to the list's width; returns the next line's top.
double list_line(QPainter& p, double top, const QString& text, const QColor& colour) {
  // 400 px is the most one entry may take; the height actually used comes back in used.
  const QRectF room(kListLeft + 16, top, kDebriefWidth - kListLeft - 26, 400);
  QRectF used;
  p.setPen(colour);
  p.drawText(room, Qt::TextWordWrap, text, &used);
  // Each entry takes at least 14 px, plus 3 px of spacing.
  return top + std::max(used.height(), 14.0) + 3;
}

void draw_lists(QPainter& p, const DebriefData& f) {
  double top = 60;
  p.setPen(kInk);
  p.setFont(font(11, true));
  p.drawText(QPointF(kListLeft, top), "Moments");
  top += 10;
  p.setFont(font(9));
  int n = 0;
  for (const DebriefMoment& m : f.moments) {
    // The numbers follow the order of f.moments, the same order the charts use, so each line
    // explains the dot with the same number.
    moment_dot(p, {kListLeft + 7, top + 7}, ++n);
    p.setFont(font(9));
    top = list_line(p, top,
                    QString("%1 at %2 s, %3 m")
                        .arg(QString::fromStdString(m.what))
                        .arg(std::round(m.time_s))
                        .arg(std::round(m.altitude_m)),
                    kInk);
  }
  if (f.moments.empty()) top = list_line(p, top, "none yet", kInk);
  std::int64_t failed = 0;
  for (const DebriefCheck& c : f.checks) failed += c.passed ? 0 : 1;
  top += 16;
  p.setPen(kInk);
  p.setFont(font(11, true));
  p.drawText(QPointF(kListLeft, top), QString("Checks: %1 passed, %2 failed")
                                          .arg(static_cast<qint64>(f.checks.size()) - failed)
                                          .arg(failed));
  top += 10;
  for (const DebriefCheck& c : f.checks) {
    // Past 30 px from the page's bottom the remaining checks become a single ellipsis; the moment
    // list is not cut this way.
    if (top > kDebriefHeight - 30) {
      p.setFont(font(9));
      list_line(p, top, "…", kInk);
      break;
    }
    p.setFont(font(11, true));
    p.setPen(c.passed ? kPassed : kFailed);
    p.drawText(QRectF(kListLeft, top - 1, 16, 16), Qt::AlignLeft | Qt::AlignTop,
               c.passed ? QString::fromUtf8("✓") : QString::fromUtf8("✗"));
    p.setFont(font(9));
    top = list_line(p, top, QString::fromStdString(c.text), c.passed ? kInk : kFailed);
  }
  if (f.checks.empty()) list_line(p, top, "no check graded yet", kInk);
}

}  // namespace

void paint_debrief(QPainter& p, const DebriefData& flight) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.fillRect(QRectF(0, 0, kDebriefWidth, kDebriefHeight), kPaper);
  p.setPen(kInk);
  p.setFont(font(14, true));
  // The time flown is the last sample's time, shown as whole minutes and seconds. Example: 125.7 s
  // becomes 2 min 5 s.
  const double flown_s = flight.samples.empty() ? 0 : flight.samples.back().time_s;
  p.drawText(QPointF(20, 28), QString("Debrief: %1 min %2 s of flight")
                                  .arg(static_cast<int>(flown_s) / 60)
                                  .arg(static_cast<int>(flown_s) % 60));
  double y_lo = 0, y_hi = 0;
  // Also fills y_lo and y_hi with the map's vertical range.
  const Scale x = map_x_scale(flight, y_lo, y_hi);
  const Scale y{y_lo, y_hi, kMapArea.top(), kMapArea.bottom()};
  draw_map(p, flight, x, y);
  draw_profile(p, flight, x);
  draw_time(p, flight);
  draw_lists(p, flight);
}

QImage debrief_image(const DebriefData& flight) {
  QImage image(kDebriefWidth, kDebriefHeight, QImage::Format_RGB32);
  image.fill(kPaper);
  QPainter painter(&image);
  paint_debrief(painter, flight);
  painter.end();
  return image;
}

std::string debrief_file(const DebriefData& flight, const std::string& path) {
  const QString name = QFile::decodeName(path.c_str());
  // Only an ".svg" ending chooses SVG; any other path is written as PNG, whatever its ending.
  if (path.ends_with(".svg")) {
    QSvgGenerator svg;
    svg.setFileName(name);
    svg.setSize(QSize(kDebriefWidth, kDebriefHeight));
    svg.setViewBox(QRect(0, 0, kDebriefWidth, kDebriefHeight));
    svg.setTitle("flightdeck debrief");
    QPainter painter;
    if (!painter.begin(&svg)) return "cannot write " + path;
    paint_debrief(painter, flight);
    painter.end();
    // Both begin's result and the file's existence afterwards are checked before success is
    // reported.
    if (!QFile::exists(name)) return "cannot write " + path;
    // An empty string means the file was written.
    return {};
  }
  if (!debrief_image(flight).save(name, "PNG")) return "cannot write " + path;
  return {};
}

}  // namespace fd
