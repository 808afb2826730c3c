#include "sweep/envelope.h"

#include <QChart>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "approach/stall_touchdown.h"
#include "core/text_codec.h"

namespace fd {

namespace {

constexpr int kMaxPlotPx = 720;
constexpr int kMinCellPx = 4;
constexpr int kMaxCellPx = 48;
constexpr int kMaxSpan = kMaxPlotPx / kMinCellPx;
constexpr int kLeft = 90, kTop = 50, kBottom = 70, kLegendWidth = 230;
constexpr int kBands = 8;

// The verdicts of a landing keep one meaning in every picture.
const std::map<std::string, QColor>& fixed_colours() {
  // A collected text stands in the table as `print` writes it.
  static const std::map<std::string, QColor> colours{
      {quote_text(kTouchdownCorrect), QColor(40, 170, 60)},
      {quote_text(kHardLanding), QColor(250, 160, 20)},
      {quote_text(kCatastrophe), QColor(210, 30, 30)},
      {kFailedCell, QColor(120, 120, 120)},
      {kNoValueCell, QColor(205, 205, 205)},
  };
  return colours;
}

const QColor kPalette[] = {QColor(50, 100, 200), QColor(150, 80, 180),  QColor(0, 150, 150),
                           QColor(140, 90, 40),  QColor(230, 120, 180), QColor(120, 140, 20),
                           QColor(20, 40, 110),  QColor(200, 200, 60),  QColor(90, 200, 230)};

// From dark blue through green to yellow, for numbers from low to high.
const QColor kScale[kBands] = {QColor(68, 1, 84),    QColor(70, 50, 126),  QColor(54, 92, 141),
                               QColor(39, 127, 142), QColor(31, 161, 135), QColor(74, 193, 109),
                               QColor(160, 218, 57), QColor(253, 231, 37)};

bool as_number(const std::string& text, double& v) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  return ec == std::errc{} && ptr == end && std::isfinite(v);
}

QString short_number(double v) { return QString::number(v, 'g', 6); }

// The grid step of sorted distinct values: the smallest gap, and how many steps they span.
void grid(const std::set<double>& values, double& start, double& step, int& count) {
  start = *values.begin();
  step = 0;
  for (auto a = values.begin(), b = std::next(a); b != values.end(); ++a, ++b)
    if (step == 0 || *b - *a < step) step = *b - *a;
  if (step == 0) {
    step = 1;
    count = 1;
    return;
  }
  const double span = (*values.rbegin() - start) / step;
  if (!(span < kMaxSpan))
    throw std::invalid_argument("the values are too irregular to lay out as a grid");
  count = static_cast<int>(std::lround(span)) + 1;
}

}  // namespace

EnvelopePicture::EnvelopePicture(std::vector<EnvelopeCell> cells, EnvelopeOptions options)
    : cells_(std::move(cells)), options_(std::move(options)) {
  if (cells_.empty()) throw std::invalid_argument("the table has no flight to map");
  std::set<double> xs, ys;
  for (const EnvelopeCell& c : cells_) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y))
      throw std::invalid_argument("a placeholder value is not a finite number");
    xs.insert(c.x);
    ys.insert(c.y);
  }
  grid(xs, x0_, dx_, columns_);
  grid(ys, y0_, dy_, rows_);
  cell_px_ = std::clamp(kMaxPlotPx / std::max(columns_, rows_), kMinCellPx, kMaxCellPx);
  plot_ = QRect(kLeft, kTop, columns_ * cell_px_, rows_ * cell_px_);
  size_ = QSize(kLeft + plot_.width() + kLegendWidth, kTop + plot_.height() + kBottom);

  // Numbers get a scale, anything else a colour per text.
  numeric_ = true;
  bool any_number = false;
  std::set<std::string> texts;
  for (const EnvelopeCell& c : cells_) {
    double v = 0;
    if (c.value == kFailedCell || c.value == kNoValueCell) {
      texts.insert(c.value);
      continue;
    }
    if (!as_number(c.value, v)) {
      numeric_ = false;
    } else {
      low_ = any_number ? std::min(low_, v) : v;
      high_ = any_number ? std::max(high_, v) : v;
      any_number = true;
    }
    texts.insert(c.value);
  }
  numeric_ = numeric_ && any_number;
  if (numeric_) {
    const int n = high_ > low_ ? kBands : 1;
    for (int i = 0; i < n; ++i) {
      const double a = low_ + (high_ - low_) * i / n;
      const double b = low_ + (high_ - low_) * (i + 1) / n;
      bands_.push_back({n == 1 ? short_number(a) : short_number(a) + " to " + short_number(b),
                        kScale[n == 1 ? kBands / 2 : i]});
    }
    numeric_bands_ = static_cast<int>(bands_.size());
    // Flights without a number keep their own colours beside the scale.
    for (const char* other : {kNoValueCell, kFailedCell}) {
      if (!texts.contains(other)) continue;
      texts_.push_back(other);
      bands_.push_back({label_of(other), fixed_colours().at(other)});
    }
    return;
  }
  std::size_t next_colour = 0;
  for (const std::string& t : texts) {
    texts_.push_back(t);
    const auto fixed = fixed_colours().find(t);
    const QColor colour = fixed != fixed_colours().end()
                              ? fixed->second
                              : kPalette[next_colour++ % std::size(kPalette)];
    bands_.push_back({label_of(t), colour});
  }
}

int EnvelopePicture::band_of(const std::string& value) const {
  double v = 0;
  if (numeric_ && value != kFailedCell && as_number(value, v)) {
    if (high_ <= low_) return 0;
    return std::clamp(static_cast<int>((v - low_) / (high_ - low_) * kBands), 0, kBands - 1);
  }
  const auto it = std::find(texts_.begin(), texts_.end(), value);
  if (it == texts_.end()) return -1;
  return static_cast<int>(it - texts_.begin()) + (numeric_ ? numeric_bands_ : 0);
}

QColor EnvelopePicture::colour_of(const std::string& value) const {
  if (!bands_.empty()) {
    const int b = band_of(value);
    if (b >= 0) return bands_[static_cast<std::size_t>(b)].colour;
  }
  const auto fixed = fixed_colours().find(value);
  return fixed != fixed_colours().end() ? fixed->second : QColor(Qt::black);
}

QString EnvelopePicture::label_of(const std::string& value) const {
  if (value == kNoValueCell) return QStringLiteral("(no value)");
  std::string text = value;
  // Texts are collected as `print` writes them, in double quotes.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  return text.empty() ? QStringLiteral("(empty text)") : QString::fromStdString(text);
}

QPoint EnvelopePicture::cell_centre(double x, double y) const {
  const int column = static_cast<int>(std::lround((x - x0_) / dx_));
  const int row = static_cast<int>(std::lround((y - y0_) / dy_));
  const int px = plot_.left() + column * cell_px_ + cell_px_ / 2;
  const int down = options_.reverse_y ? row : rows_ - 1 - row;
  return QPoint(px, plot_.top() + down * cell_px_ + cell_px_ / 2);
}

QImage EnvelopePicture::render() const {
  auto* chart = new QChart;
  // The legend has no heading of its own: the collected name goes in the title.
  chart->setTitle(options_.title.isEmpty() ? options_.value_name
                                           : options_.title + ": " + options_.value_name);
  chart->setBackgroundRoundness(0);
  chart->setAnimationOptions(QChart::NoAnimation);

  std::vector<QScatterSeries*> series;
  for (const Band& b : bands_) {
    auto* s = new QScatterSeries;
    s->setName(b.label);
    s->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    s->setMarkerSize(cell_px_);
    s->setColor(b.colour);
    s->setBorderColor(b.colour);
    s->setPen(Qt::NoPen);
    series.push_back(s);
  }
  for (const EnvelopeCell& c : cells_) {
    const int b = band_of(c.value);
    if (b >= 0) series[static_cast<std::size_t>(b)]->append(c.x, c.y);
  }

  auto* x_axis = new QValueAxis;
  auto* y_axis = new QValueAxis;
  x_axis->setRange(x0_ - dx_ / 2, x0_ + dx_ * (columns_ - 0.5));
  y_axis->setRange(y0_ - dy_ / 2, y0_ + dy_ * (rows_ - 0.5));
  y_axis->setReverse(options_.reverse_y);
  x_axis->setTitleText(options_.x_name);
  y_axis->setTitleText(options_.y_name);
  // Ticks on cell centres, about eight of them.
  x_axis->setTickType(QValueAxis::TicksDynamic);
  x_axis->setTickAnchor(x0_);
  x_axis->setTickInterval(dx_ * std::max(1, (columns_ + 7) / 8));
  y_axis->setTickType(QValueAxis::TicksDynamic);
  y_axis->setTickAnchor(y0_);
  y_axis->setTickInterval(dy_ * std::max(1, (rows_ + 7) / 8));
  x_axis->setLabelFormat("%g");
  y_axis->setLabelFormat("%g");
  x_axis->setGridLineVisible(false);
  y_axis->setGridLineVisible(false);
  chart->addAxis(x_axis, Qt::AlignBottom);
  chart->addAxis(y_axis, Qt::AlignLeft);
  for (QScatterSeries* s : series) {
    chart->addSeries(s);
    s->attachAxis(x_axis);
    s->attachAxis(y_axis);
  }

  QLegend* legend = chart->legend();
  legend->detachFromChart();
  legend->setAlignment(Qt::AlignRight);
  legend->setGeometry(QRectF(plot_.right() + 20, plot_.top(), kLegendWidth - 30,
                             std::max(plot_.height(), 40 * static_cast<int>(bands_.size()))));

  QGraphicsScene scene;
  scene.addItem(chart);
  chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size_)));
  QCoreApplication::processEvents();  // the chart lays itself out on a posted event
  // Then the plot area is fixed, so each cell is cell_px_ square where cell_centre says.
  chart->setPlotArea(QRectF(plot_.topLeft(), QSizeF(plot_.size())));
  chart->layout()->invalidate();
  QCoreApplication::processEvents();
  if (chart->plotArea().toRect() != plot_)
    throw std::logic_error("the chart did not take the plot area it was given");

  QImage image(size_, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size_)),
               QRectF(QPointF(0, 0), QSizeF(size_)));
  painter.end();
  return image;
}

}  // namespace fd
