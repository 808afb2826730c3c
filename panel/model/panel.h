#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "panel/model/controls.h"
#include "panel/model/display_windows.h"
#include "panel/model/label.h"
#include "panel/model/scheduler.h"
#include "panel/model/scroll_bar.h"
#include "panel/model/surface.h"

namespace fd {

inline constexpr int kTwipsPerPixel = 15;
// Every picture draws a one-pixel frame around its inner area.
inline constexpr int kPictureFramePx = 1;

// A picture's design values; the inner area is the outer size less a one-pixel frame.
struct PictureDesign {
  int number = 0;
  Placement place;
  Rgb background = kWindowBackground;
  Rgb fore = kWindowText;  // drawing colour
  std::string font_face;   // empty: the toolkit's default
  double font_size = 8.25;
  bool bold = false;
  bool persistent = false;
  bool visible = true;
  int inner_width_px() const { return place.width / kTwipsPerPixel - 2 * kPictureFramePx; }
  int inner_height_px() const { return place.height / kTwipsPerPixel - 2 * kPictureFramePx; }
};

struct Picture {
  PictureDesign design;
  std::unique_ptr<Surface> surface;
  // For a picture drawn whole from one text: the text it was last drawn from, and the surface's
  // revision just after. While nothing else has drawn on it since, drawing the same text again
  // would leave the same image.
  std::string drawn_from;
  std::optional<unsigned long long> drawn_revision;
};

// The window itself.
struct FormWindow {
  std::string caption;
  Rgb background{64, 64, 64};
  int width_twips = 0;  // outer size; 0 until the program sets it
  int height_twips = 0;
  Placement client_design{0, 0, 23055, 12660};
};

// The panel's controls as data: what the window shows and what the simulation's steps write.
// Control arrays are indexed by member number; members that do not exist have exists == false.
struct Panel {
  explicit Panel(SurfaceFactory factory = nullptr);
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  FormWindow form;
  DisplayWindows okno;                                   // Okno_wyswietlania(0..36), no member 26
  std::array<Label, ctl::kCaptionLabelCount> etykietka;  // Etykietka(0..6, 8..19, 21)
  std::array<Label, ctl::kPresetLabelCount> gotowy_zestaw;  // preset labels
  Label label1, label2, label3, label4;
  std::array<ScrollBar, ctl::kLastBar + 1> vscroll;    // VScroll1..VScroll6; [0] unused
  std::array<Picture, ctl::kLastPicture + 1> picture;  // Picture1..Picture7; [0] unused
  Scheduler timers;                                    // Timer2..Timer8

  // Label1 ... Label4 by number.
  Label& single_label(int n) {
    return n == 1 ? label1 : n == 2 ? label2 : n == 3 ? label3 : label4;
  }
  const Label& single_label(int n) const {
    return n == 1 ? label1 : n == 2 ? label2 : n == 3 ? label3 : label4;
  }

  // Picture n's surface; throws std::out_of_range for a picture the panel does not have.
  // Inline: the tick asks for its pictures' surfaces a dozen times.
  Surface& surface(int n) {
    Surface* s = picture.at(static_cast<std::size_t>(n)).surface.get();
    if (s == nullptr) no_surface(n);
    return *s;
  }

 private:
  [[noreturn]] static void no_surface(int n);
};

// Fills a panel with the design values of every control and timer.
void apply_design_layout(Panel& panel, SurfaceFactory factory);

}  // namespace fd
