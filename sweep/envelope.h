#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

namespace fd {

// One flight of the map: its two placeholder values and what it gave.
struct EnvelopeCell {
  double x = 0;
  double y = 0;
  std::string value;  // as the table holds it; kFailedCell for a flight that failed
};

inline constexpr const char* kFailedCell = "(failed)";
// A name with no value where the flight ended (an approach's score when the beam was never
// captured) is collected as an empty field.
inline constexpr const char* kNoValueCell = "";

struct EnvelopeOptions {
  QString title;
  QString x_name;
  QString y_name;
  QString value_name;
  bool reverse_y = false;  // y grows downward, as map y does
};

// A map of one collected value over two placeholders: a square cell per flight, coloured by
// its text (the touchdown verdicts in their own colours), or by a scale of eight bands when
// every value is a number (flights with no value and failed ones in grey beside it), with axes
// and a legend, drawn with Qt Charts.
class EnvelopePicture {
 public:
  // Throws std::invalid_argument when there is no cell, or the placeholder values are too
  // irregular to lay out as a grid.
  EnvelopePicture(std::vector<EnvelopeCell> cells, EnvelopeOptions options);

  QImage render() const;
  // The pixel at the centre of the cell for (x, y) in the rendered picture.
  QPoint cell_centre(double x, double y) const;
  int cell_px() const { return cell_px_; }
  // Where the cells lie in the picture; the legend is to its right.
  QRect plot_rect() const { return plot_; }
  // The colour and legend text a cell's value is drawn with.
  QColor colour_of(const std::string& value) const;
  QString label_of(const std::string& value) const;

 private:
  struct Band {
    QString label;
    QColor colour;
  };
  int band_of(const std::string& value) const;

  std::vector<EnvelopeCell> cells_;
  EnvelopeOptions options_;
  std::vector<Band> bands_;
  std::vector<std::string> texts_;  // the texts in band order, when the values are texts
  bool numeric_ = false;
  double low_ = 0, high_ = 0;  // the numbers' range
  int numeric_bands_ = 0;      // the scale's bands, before those of texts_
  double x0_ = 0, y0_ = 0, dx_ = 1, dy_ = 1;
  int columns_ = 1, rows_ = 1, cell_px_ = 8;
  QRect plot_;
  QSize size_;
};

}  // namespace fd
