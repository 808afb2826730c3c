#pragma once

#include <QGraphicsView>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "panel/plot_series.h"

class QChart;
class QGraphicsLinearLayout;
class QGraphicsWidget;
class QValueAxis;
class QLineSeries;

namespace fd {

// A column of time-history charts sharing their time axis, in the one look of the Loops window
// and the batch tool's plots: each line named in the user's words with its unit, setpoints
// dashed and under what they set, each quantity in its own colour, a second value axis on the right
// where a chart has one, value axes fitted to the data with ticks at round values, time in seconds
// along the bottom with ticks at round times. The charts lie in one scene drawn by one view, so
// every redraw shows them all at one instant.
class ChartStack final : public QGraphicsView {
 public:
  // `layout` gives the charts' titles and lines; their points are ignored.
  explicit ChartStack(const std::vector<PlotChart>& layout, QWidget* parent = nullptr);

  // Replaces every line's points with those of `plotted` (shaped as the layout) and fits the value
  // axes to them. The time axis of every chart spans `time_s`, or the data when not given.
  void show_data(const std::vector<PlotChart>& plotted,
                 std::optional<std::pair<double, double>> time_s = std::nullopt);

  // Lines the charts' plot areas up under each other, by the room their labels took last.
  void align_time_axes();

  int count() const { return static_cast<int>(charts_.size()); }
  QChart* chart(int n) const { return charts_.at(static_cast<std::size_t>(n)).chart; }
  // The view every chart is drawn in (this one).
  QGraphicsView* view(int) const { return const_cast<ChartStack*>(this); }
  // The first stretch of a line, the one its legend names.
  QLineSeries* series(int chart, int line) const;
  // Every stretch the line is drawn in: more than one where an angle of the compass crosses
  // north.
  std::vector<QLineSeries*> runs(int chart, int line) const;
  QValueAxis* time_axis(int chart) const {
    return charts_.at(static_cast<std::size_t>(chart)).time;
  }
  QValueAxis* value_axis(int chart, bool right) const;

  // The colour a line is drawn in: its quantity's, lighter for a setpoint.
  static QColor line_colour(const PlotLine& line);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Chart {
    QChart* chart = nullptr;
    QValueAxis* time = nullptr;
    QValueAxis* left = nullptr;
    QValueAxis* right = nullptr;
    std::vector<PlotLine> design;                 // the lines' looks, without points
    std::vector<std::vector<QLineSeries*>> runs;  // per line: its stretches
    std::vector<bool> on_right;
  };
  static void new_run(Chart& c, std::size_t line);
  // Adds the chart's series again, setpoints first, so that what they set is drawn over them.
  static void stack_series(Chart& c);
  QGraphicsWidget* column_;
  std::vector<Chart> charts_;
};

// Shows `charts` in `stack` off screen at a plot's size, laid out and aligned, ready to draw.
void lay_out_plot(ChartStack& stack, const std::vector<PlotChart>& charts);

// Draws `charts` into a PNG or SVG file, as the name ends; returns an error text, empty on
// success. Needs a QApplication; works off screen.
std::string plot_file(const std::vector<PlotChart>& charts, const std::string& path);

}  // namespace fd
