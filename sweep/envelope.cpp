#include "sweep/envelope.h"

#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QFont>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QScatterSeries>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "approach/stall_touchdown.h"
#include "panel/axis_ticks.h"

namespace fd {

namespace {

constexpr int kMaxPlotPx = 720;
constexpr int kMinCellPx = 4;
constexpr int kMaxCellPx = 48;
constexpr int kMaxSpan = kMaxPlotPx / kMinCellPx;
constexpr int kLeft = 90, kTop = 50, kBottom = 70, kLegendWidth = 260;
constexpr int kTitleFontPx = 16;
constexpr int kLegendGapPx = 24, kLegendSquarePx = 14, kLegendPitchPx = 10, kLegendFontPx = 13;
// About this many labels along an evenly spaced axis.
constexpr int kAxisLabels = 8;
constexpr int kBands = 8;

// The verdicts of a landing keep one meaning in every picture.
const std::map<std::string, QColor>& fixed_colours() {
  static const std::map<std::string, QColor> colours{
      {kTouchdownCorrect, QColor(40, 170, 60)}, {kHardLanding, QColor(250, 160, 20)},
      {kCatastrophe, QColor(210, 30, 30)},      {kFailedCell, QColor(120, 120, 120)},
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

// Values evenly spaced to within this part of a step lie on a number axis.
constexpr double kEvenTolerance = 1e-6;

}  // namespace

int EnvelopePicture::Layout::cell(double shown) const {
  if (!listed) return static_cast<int>(std::lround((shown - start) / step));
  const auto at = std::lower_bound(values.begin(), values.end(), shown);
  return static_cast<int>(at - values.begin());
}

namespace {

// How a set of distinct values lies along an axis: evenly by the smallest gap when every value
// falls on that grid and the grid is not much longer than the values, else one after the other.
template <typename Layout>
Layout lay_out(const std::set<double>& values) {
  Layout l;
  l.values.assign(values.begin(), values.end());
  l.start = l.values.front();
  l.count = static_cast<int>(l.values.size());
  if (l.values.size() < 2) return l;
  double step = 0;
  for (std::size_t i = 1; i < l.values.size(); ++i) {
    const double gap = l.values[i] - l.values[i - 1];
    if (step == 0 || gap < step) step = gap;
  }
  for (const double v : l.values) {
    const double steps = (v - l.start) / step;
    if (std::fabs(steps - std::round(steps)) > kEvenTolerance) l.listed = true;
  }
  const double span = (l.values.back() - l.start) / step;
  // A gap of more than one missing value: the list is shown as it is, without the gap.
  if (!l.listed && !(span < kMaxSpan && std::lround(span) + 1 <= 2 * l.count - 1)) l.listed = true;
  if (!l.listed) {
    l.step = step;
    l.count = static_cast<int>(std::lround(span)) + 1;
  }
  return l;
}

// A listed axis labels every value at its cell; an even one labels round values where they
// fall between the cells' centres.
template <typename Layout>
void label_axis(QCategoryAxis& axis, const Layout& l) {
  axis.setRange(-0.5, l.count - 0.5);
  axis.setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  axis.setGridLineVisible(false);
  if (l.listed || l.count < 2) {
    for (int i = 0; i < l.count; ++i)
      axis.append(QString::number(l.values[static_cast<std::size_t>(i)], 'g', 6), i);
    return;
  }
  const double last = l.start + (l.count - 1) * l.step;
  const double step = round_step(std::fabs(last - l.start), kAxisLabels);  // as a chart's axis
  const double low = std::min(l.start, last), high = std::max(l.start, last);
  // Positions must rise along the axis: a negative scale runs the values the other way.
  std::vector<std::pair<double, double>> marks;  // position, value
  for (double v = std::ceil(low / step - kEvenTolerance) * step; v <= high + step * kEvenTolerance;
       v += step) {
    const double value = std::fabs(v) < step * kEvenTolerance ? 0.0 : v;
    marks.emplace_back((value - l.start) / l.step, value);
  }
  std::sort(marks.begin(), marks.end());
  for (const auto& [position, value] : marks) axis.append(QString::number(value, 'g', 6), position);
}

}  // namespace

EnvelopePicture::EnvelopePicture(std::vector<EnvelopeCell> cells, EnvelopeOptions options)
    : cells_(std::move(cells)), options_(std::move(options)) {
  if (cells_.empty()) throw std::invalid_argument("the table has no flight to map");
  std::set<double> xs, ys;
  for (const EnvelopeCell& c : cells_) {
    if (!std::isfinite(shown_x(c.x)) || !std::isfinite(shown_y(c.y)))
      throw std::invalid_argument("a placeholder value is not a finite number");
    xs.insert(shown_x(c.x));
    ys.insert(shown_y(c.y));
  }
  columns_ = lay_out<Layout>(xs);
  rows_ = lay_out<Layout>(ys);
  cell_px_ = std::clamp(kMaxPlotPx / std::max(columns_.count, rows_.count), kMinCellPx, kMaxCellPx);
  plot_ = QRect(kLeft, kTop, columns_.count * cell_px_, rows_.count * cell_px_);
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
    // Bands between round numbers, as a chart's axis would mark them: "0 to 50", "50 to 100".
    int n = 1;
    band_low_ = low_;
    if (high_ > low_) {
      for (int most = kBands; most >= 1; --most) {
        band_step_ = round_step(high_ - low_, most);
        band_low_ = std::floor(low_ / band_step_ + kEvenTolerance) * band_step_;
        n = std::max(
            1, static_cast<int>(std::ceil((high_ - band_low_) / band_step_ - kEvenTolerance)));
        if (n <= kBands) break;
      }
    }
    const auto round_text = [&](double v) {
      return short_number(std::fabs(v) < band_step_ * kEvenTolerance ? 0.0 : v);
    };
    for (int i = 0; i < n; ++i) {
      const double a = band_low_ + band_step_ * i;
      const double b = band_low_ + band_step_ * (i + 1);
      // The scale's colours spread over the bands, darkest for the lowest.
      const int colour = n == 1 ? kBands / 2 : i * (kBands - 1) / (n - 1);
      bands_.push_back(
          {n == 1 ? short_number(low_) : round_text(a) + " to " + round_text(b), kScale[colour]});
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
  // The verdicts first, best to worst, then the other texts.
  std::vector<std::string> ordered;
  for (const char* verdict : {kTouchdownCorrect, kHardLanding, kCatastrophe})
    if (texts.erase(verdict) > 0) ordered.emplace_back(verdict);
  ordered.insert(ordered.end(), texts.begin(), texts.end());
  std::size_t next_colour = 0;
  for (const std::string& t : ordered) {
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
    // A number on a band's lower end, give or take the last digit, opens that band.
    return std::clamp(static_cast<int>(std::floor((v - band_low_) / band_step_ + kEvenTolerance)),
                      0, numeric_bands_ - 1);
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

std::vector<QString> EnvelopePicture::legend() const {
  std::vector<QString> labels;
  for (const Band& b : bands_) labels.push_back(b.label);
  return labels;
}

QString scaled_title(const QString& name, double origin, double scale) {
  const QString shifted = origin == 0 ? name : name + " − " + QString::number(origin, 'g', 6);
  if (scale == 1) return shifted;
  return (origin == 0 ? shifted : "(" + shifted + ")") + " × " + QString::number(scale, 'g', 6);
}

QString EnvelopePicture::label_of(const std::string& value) const {
  const auto words = options_.words.find(value);
  if (words != options_.words.end()) return words->second;
  // A table holds an empty text and a name without a value alike: an empty field.
  if (value == kNoValueCell) return QStringLiteral("(no value)");
  return QString::fromStdString(value);
}

QPoint EnvelopePicture::cell_centre(double x, double y) const {
  const int column = columns_.cell(shown_x(x));
  const int row = rows_.cell(shown_y(y));
  const int px = plot_.left() + column * cell_px_ + cell_px_ / 2;
  const int down = options_.reverse_y ? row : rows_.count - 1 - row;
  return QPoint(px, plot_.top() + down * cell_px_ + cell_px_ / 2);
}

void EnvelopePicture::paint_legend(QImage& image) const {
  // Drawn here rather than by the chart, so that every square lines up under the others.
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = painter.font();
  font.setPixelSize(kLegendFontPx);
  painter.setFont(font);
  const int left = plot_.right() + kLegendGapPx;
  int top = plot_.top();
  // The legend's title: what the colours stand for, with its unit, on as many lines as it needs.
  QFont heading = font;
  heading.setBold(true);
  painter.setFont(heading);
  painter.setPen(Qt::black);
  const QRect heading_room(left, top, kLegendWidth - kLegendGapPx - 8, 4 * kLegendFontPx);
  const QRect heading_box = painter.fontMetrics().boundingRect(
      heading_room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, options_.value_name);
  painter.drawText(heading_room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   options_.value_name);
  top += heading_box.height() + kLegendPitchPx;
  painter.setFont(font);
  for (const Band& b : bands_) {
    painter.fillRect(QRect(left, top, kLegendSquarePx, kLegendSquarePx), b.colour);
    painter.setPen(Qt::black);
    painter.drawText(QRect(left + kLegendSquarePx + 8, top - 2, kLegendWidth - kLegendGapPx - 30,
                           kLegendSquarePx + 4),
                     Qt::AlignLeft | Qt::AlignVCenter, b.label);
    top += kLegendSquarePx + kLegendPitchPx;
  }
}

QImage EnvelopePicture::render() const {
  auto* chart = new QChart;
  // What the cells show heads the legend; the title says what was flown, or that value alone.
  QString title = options_.title.isEmpty() ? options_.value_name : options_.title;
  if (!title.isEmpty()) title[0] = title[0].toUpper();
  chart->setTitle(title);
  QFont title_font = chart->titleFont();
  title_font.setPixelSize(kTitleFontPx);
  title_font.setBold(true);
  chart->setTitleFont(title_font);
  chart->setTitleBrush(QBrush(Qt::black));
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
  // The cells are plotted by their column and row; the axes' labels give the values.
  for (const EnvelopeCell& c : cells_) {
    const int b = band_of(c.value);
    if (b >= 0)
      series[static_cast<std::size_t>(b)]->append(columns_.cell(shown_x(c.x)),
                                                  rows_.cell(shown_y(c.y)));
  }

  auto* x_axis = new QCategoryAxis;
  auto* y_axis = new QCategoryAxis;
  label_axis(*x_axis, columns_);
  label_axis(*y_axis, rows_);
  y_axis->setReverse(options_.reverse_y);
  x_axis->setTitleText(options_.x.title);
  y_axis->setTitleText(options_.y.title);
  chart->addAxis(x_axis, Qt::AlignBottom);
  chart->addAxis(y_axis, Qt::AlignLeft);
  for (QScatterSeries* s : series) {
    chart->addSeries(s);
    s->attachAxis(x_axis);
    s->attachAxis(y_axis);
  }
  chart->legend()->hide();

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
  paint_legend(image);
  return image;
}

}  // namespace fd
