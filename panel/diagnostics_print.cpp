#include "panel/diagnostics_print.h"

#include "core/format.h"
#include "panel/model/controls.h"
#include "panel/printed_rows.h"

namespace fd {

namespace {

constexpr double kLeftLabelX = 5, kLeftValueX = 180, kRightLabelX = 280, kRightValueX = 460;
constexpr double kRowPitch = 17, kFirstRowY = -10;  // row 0 starts above the top edge
// Both tables, a label and a value a row.
constexpr int kPrintCalls = 2 * 2 * static_cast<int>(std::tuple_size_v<DiagTable>);

// A colour carried as one of a drawing's numbers, exactly.
double packed(Rgb c) { return c.r * 65536.0 + c.g * 256.0 + c.b; }
Rgb unpacked(double n) {
  const auto v = static_cast<unsigned>(n);
  return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

// The drawing: the state's two tables (its context), in the picture's font size, weight and
// colour (its numbers), values with the decimal separator (its letters).
void print_tables(Surface& surface, const WholeDrawing& drawing) {
  const auto& s = *static_cast<const SimState*>(drawing.context);
  const double size_pt = drawing.numbers[0];
  const bool bold = drawing.numbers[1] != 0;
  const Rgb colour = unpacked(drawing.numbers[2]);
  draw_rows(surface, s.diag_left,
            {kLeftLabelX, kLeftValueX, kFirstRowY, kRowPitch, size_pt, bold, colour},
            drawing.letters);
  draw_rows(surface, s.diag_right,
            {kRightLabelX, kRightValueX, kFirstRowY, kRowPitch, size_pt, bold, colour},
            drawing.letters);
}

}  // namespace

void diagnostics_print_step(const SimState& s, Panel& panel) {
  // Printed whether the picture is shown or not, so that it holds the tables the moment it is.
  const Picture& picture = panel.picture[ctl::kDiagnostics];
  Surface& surface = *picture.surface;
  // Forty-two numbers made into texts are most of a tick's work: not for a surface on which
  // they could never be seen.
  if (!surface.keeps_image()) {
    surface.clear();
    return;
  }
  // A surface that draws only when read keeps the tables and makes their texts then: the tick
  // writes them only before they are printed again.
  const PictureDesign& d = picture.design;
  surface.draw_whole({print_tables,
                      {d.font_size, d.bold ? 1.0 : 0.0, packed(d.fore), 0},
                      decimal_separator(),
                      &s,
                      kPrintCalls});
}

}  // namespace fd
