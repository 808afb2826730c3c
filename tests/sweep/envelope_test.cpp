#include "sweep/envelope.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace fd {
namespace {

// The bounding box of the pixels of one colour within `area`.
QRect box_of(const QImage& image, QColor colour, QRect area) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) == colour) box |= QRect(x, y, 1, 1);
  return box;
}

struct Grid {
  std::vector<double> xs;
  std::vector<double> ys;
  bool reverse_y = false;
  std::string name;
};

class EnvelopeCells : public ::testing::TestWithParam<Grid> {};

// One flight in the grid gives "hard landing", the rest "touchdown correct": the orange cell
// must sit where its x and y say, counted in cells from the green block's corner.
TEST_P(EnvelopeCells, TheOddCellLiesWhereItsValuesSay) {
  const Grid& g = GetParam();
  for (std::size_t odd_x = 0; odd_x < g.xs.size(); odd_x += g.xs.size() - 1) {
    for (std::size_t odd_y = 0; odd_y < g.ys.size(); odd_y += 2) {
      std::vector<EnvelopeCell> cells;
      for (std::size_t i = 0; i < g.xs.size(); ++i)
        for (std::size_t j = 0; j < g.ys.size(); ++j)
          cells.push_back(
              {g.xs[i], g.ys[j], i == odd_x && j == odd_y ? "hard landing" : "touchdown correct"});
      const EnvelopePicture picture(cells, {.title = "t",
                                            .x = {"x"},
                                            .y = {"y"},
                                            .value_name = "v",
                                            .words = {},
                                            .reverse_y = g.reverse_y});
      const QImage image = picture.render();
      const QColor green = picture.colour_of("touchdown correct");
      const QColor orange = picture.colour_of("hard landing");
      ASSERT_NE(green, orange);
      EXPECT_EQ(green, QColor(40, 170, 60)) << "the verdicts keep their colours";

      // The cells fill the plot; the legend beside it shows the same colours.
      const QRect plot = picture.plot_rect();
      const QRect all = box_of(image, green, plot) | box_of(image, orange, plot);
      const QRect odd = box_of(image, orange, plot);
      EXPECT_EQ(all, plot);
      const QRect legend(plot.right() + 1, 0, image.width() - plot.right() - 1, image.height());
      EXPECT_FALSE(box_of(image, orange, legend).isEmpty()) << "the legend shows the verdict";
      const int cell = picture.cell_px();
      ASSERT_EQ(all.width(), static_cast<int>(g.xs.size()) * cell);
      ASSERT_EQ(all.height(), static_cast<int>(g.ys.size()) * cell);
      EXPECT_EQ(odd.size(), QSize(cell, cell));
      const int column = static_cast<int>(odd_x);
      const int row =
          g.reverse_y ? static_cast<int>(odd_y) : static_cast<int>(g.ys.size() - 1 - odd_y);
      EXPECT_EQ(odd.topLeft(), all.topLeft() + QPoint(column * cell, row * cell))
          << "cell x=" << g.xs[odd_x] << " y=" << g.ys[odd_y];
      EXPECT_TRUE(odd.contains(picture.cell_centre(g.xs[odd_x], g.ys[odd_y])));
    }
  }
}

// GoogleTest's macro declares locals of its own (`info`, `t`) around the cases and names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
INSTANTIATE_TEST_SUITE_P(
    Grids, EnvelopeCells,
    ::testing::Values(Grid{{60, 80, 100, 120}, {240, 250, 260}, true, "MapYDown"},
                      Grid{{60, 80, 100, 120}, {240, 250, 260}, false, "YUp"},
                      Grid{{-1, -0.5, 0}, {1, 2, 3, 4, 5}, false, "Fractions"},
                      // A list with a wide gap lies cell by cell, without the gap.
                      Grid{{250, 300, 900}, {1, 2, 3}, false, "ListWithoutGaps"},
                      Grid{{0.1, 0.2, 0.35, 0.5}, {7, 9}, false, "UnevenList"}),
    [](const ::testing::TestParamInfo<Grid>& info) { return info.param.name; });
#pragma GCC diagnostic pop

// Numbers get a scale from the lowest to the highest: each cell's pixel has the colour of the
// band its number falls in, and lower bands are darker.
TEST(Envelope, NumbersGetAColourScale) {
  std::vector<EnvelopeCell> cells;
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 2; ++y) cells.push_back({double(x), double(y), std::to_string(x * 10 + y)});
  cells.push_back({8, 0, kFailedCell});
  const EnvelopePicture picture(
      cells, {.title = "", .x = {"x"}, .y = {"y"}, .value_name = "v", .words = {}});
  const QImage image = picture.render();
  for (const EnvelopeCell& c : cells)
    EXPECT_EQ(image.pixelColor(picture.cell_centre(c.x, c.y)), picture.colour_of(c.value))
        << c.x << "," << c.y;
  EXPECT_EQ(picture.colour_of("0"), picture.colour_of("1"));
  EXPECT_NE(picture.colour_of("0"), picture.colour_of("71"));
  EXPECT_LT(picture.colour_of("0").lightness(), picture.colour_of("71").lightness());
  EXPECT_EQ(picture.colour_of(kFailedCell), QColor(120, 120, 120));
  EXPECT_EQ(image.pixelColor(picture.cell_centre(8, 1)), QColor(Qt::white)) << "no flight there";
}

// The legend's bands lie between round numbers, by the steps a chart's axis takes, and each
// number falls in the band that says so.
TEST(Envelope, BandsLieBetweenRoundNumbers) {
  const struct {
    std::vector<double> values;
    std::vector<QString> legend;
  } cases[] = {
      {{5.7333, 36.2, 97.24, 188.7, 249.741},
       {"0 to 50", "50 to 100", "100 to 150", "150 to 200", "200 to 250"}},
      {{-3.2, 0, 4.9}, {"-4 to -2", "-2 to 0", "0 to 2", "2 to 4", "4 to 6"}},
      {{0.11, 0.37},
       {"0.1 to 0.15", "0.15 to 0.2", "0.2 to 0.25", "0.25 to 0.3", "0.3 to 0.35", "0.35 to 0.4"}},
      {{7, 7}, {"7"}},
  };
  for (const auto& c : cases) {
    std::vector<EnvelopeCell> cells;
    for (std::size_t i = 0; i < c.values.size(); ++i)
      cells.push_back({double(i), 0, QString::number(c.values[i], 'g', 17).toStdString()});
    const EnvelopePicture picture(
        cells, {.title = "", .x = {"x"}, .y = {"y"}, .value_name = "v", .words = {}});
    EXPECT_EQ(picture.legend(), c.legend) << c.values.front();
    // Each number has the colour of the band whose words hold it; bands differ.
    std::vector<std::pair<double, double>> ends;
    for (const QString& words : c.legend) {
      const QStringList e = words.split(" to ");
      ends.emplace_back(e.front().toDouble(), e.back().toDouble());
    }
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const double v = c.values[i];
      std::size_t b = 0;
      while (b + 1 < ends.size() && !(v < ends[b].second)) ++b;
      EXPECT_LE(ends[b].first, v);
      EXPECT_EQ(picture.colour_of(cells[i].value),
                picture.colour_of(QString::number(ends[b].first).toStdString()))
          << v;
    }
    for (std::size_t b = 1; b < ends.size(); ++b)
      EXPECT_NE(picture.colour_of(QString::number(ends[b - 1].first).toStdString()),
                picture.colour_of(QString::number(ends[b].first).toStdString()));
  }
}

// An axis nobody titled says how it is scaled.
TEST(Envelope, AnUntitledAxisSaysHowItIsScaled) {
  EXPECT_EQ(scaled_title("map_x", 0, 1), "map_x");
  EXPECT_EQ(scaled_title("map_x", 55, 1), "map_x \u2212 55");
  EXPECT_EQ(scaled_title("map_x", 0, 0.0625), "map_x \u00d7 0.0625");
  EXPECT_EQ(scaled_title("map_y", 251, -0.0625), "(map_y \u2212 251) \u00d7 -0.0625");
}

// A name with no value where a flight ended (an approach's score without a capture) is an
// empty field: the numbers keep their scale and those flights their own light grey.
TEST(Envelope, FlightsWithNoValueStandBesideTheScale) {
  std::vector<EnvelopeCell> cells;
  for (int x = 0; x < 4; ++x) cells.push_back({double(x), 0, std::to_string(x * 10)});
  cells.push_back({4, 0, kNoValueCell});
  cells.push_back({5, 0, kFailedCell});
  const EnvelopePicture picture(
      cells, {.title = "", .x = {"x"}, .y = {"y"}, .value_name = "v", .words = {}});
  const QImage image = picture.render();
  for (const EnvelopeCell& c : cells)
    EXPECT_EQ(image.pixelColor(picture.cell_centre(c.x, c.y)), picture.colour_of(c.value)) << c.x;
  EXPECT_NE(picture.colour_of("0"), picture.colour_of("30")) << "still a scale";
  EXPECT_EQ(picture.colour_of(kNoValueCell), QColor(205, 205, 205));
  EXPECT_EQ(picture.colour_of(kFailedCell), QColor(120, 120, 120));
  EXPECT_EQ(picture.label_of(kNoValueCell), "(no value)");
}

}  // namespace
}  // namespace fd

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
