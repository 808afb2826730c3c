#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <map>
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

// An axis of the map: its title, and how a placeholder's value v is shown: (v - origin) * scale,
// so that map pixels can read as kilometres from the runway's threshold. The title should say
// what the scaled values are; `scaled_title` words the scaling where nobody did.
struct EnvelopeAxis {
  QString title;
  double origin = 0;
  double scale = 1;
};

// "(map_x - 55) × 0.0625" for a placeholder shown from origin 55 at scale 0.0625; the name
// alone when shown as it is.
QString scaled_title(const QString& name, double origin, double scale);

struct EnvelopeOptions {
  QString title;
  EnvelopeAxis x;
  EnvelopeAxis y;
  QString value_name;  // what the cells show, in the user's words
  // The legend's words for a value where they are not the value itself.
  std::map<std::string, QString> words;
  bool reverse_y = false;  // small y at the top
};

// A map of one collected value over two placeholders: a square cell per flight, coloured by
// its text (the touchdown verdicts in their own colours), or by a scale of at most eight bands
// between round numbers when every value is a number (flights with no value and failed ones in grey
// beside it), with axes and a legend, drawn with Qt Charts. Evenly spaced values lie on a number
// axis; values that are not (a list such as 250, 300, 900) lie side by side, each labelled, with no
// gap for the values they skip.
class EnvelopePicture {
 public:
  // Throws std::invalid_argument when there is no cell, or a value is not a finite number.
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
  // The legend's entries, top to bottom: the bands of numbers (round values, by the step the
  // chart axes take) or the texts.
  std::vector<QString> legend() const;

 private:
  struct Band {
    QString label;
    QColor colour;
  };
  // Where an axis's cells lie: evenly from `start` by `step`, or one after the other in
  // `values`' order when they are not evenly spaced.
  struct Layout {
    bool listed = false;
    double start = 0;
    double step = 1;
    int count = 1;
    std::vector<double> values;  // shown values, sorted
    int cell(double shown) const;
  };
  int band_of(const std::string& value) const;
  double shown_x(double x) const { return (x - options_.x.origin) * options_.x.scale; }
  double shown_y(double y) const { return (y - options_.y.origin) * options_.y.scale; }
  void paint_legend(QImage& image) const;

  std::vector<EnvelopeCell> cells_;
  EnvelopeOptions options_;
  std::vector<Band> bands_;
  std::vector<std::string> texts_;  // the texts in band order, when the values are texts
  bool numeric_ = false;
  double low_ = 0, high_ = 0;  // the numbers' range
  double band_low_ = 0;        // where the first band starts
  double band_step_ = 1;       // each band's width
  int numeric_bands_ = 0;      // the scale's bands, before those of texts_
  Layout columns_, rows_;
  int cell_px_ = 8;
  QRect plot_;
  QSize size_;
};

}  // namespace fd
