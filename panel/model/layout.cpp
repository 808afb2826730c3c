#include <utility>

#include "panel/model/panel.h"

namespace fd {

namespace {

constexpr Rgb kCyan{0, 255, 255};
constexpr Rgb kPaleGrey{224, 224, 224};
constexpr Rgb kMidGrey{128, 128, 128};

struct Font {
  const char* face;
  double size;
  bool bold;
};
constexpr Font kDefault{"", 8.25, false};
constexpr Font kArialBig{"Arial", 27.75, true};
constexpr Font kSans135{"MS Sans Serif", 13.5, false};
constexpr Font kSans135Bold{"MS Sans Serif", 13.5, true};
constexpr Font kSans1725Bold{"MS Sans Serif", 17.25, true};
constexpr Font kArial12Bold{"Arial", 12, true};
constexpr Font kArial1425{"Arial", 14.25, false};
constexpr Font kArial2175Bold{"Arial", 21.75, true};
constexpr Font kArial1125Bold{"Arial", 11.25, true};
constexpr Font kSans975Bold{"MS Sans Serif", 9.75, true};
constexpr Font kArial825Bold{"Arial", 8.25, true};

struct DisplayWindow {
  int n;
  Placement place;
  const char* caption;
  Rgb fore;
  Font font;
};

// Display windows: opaque black, framed, centred (but for the left-aligned "Flaps 0").
constexpr DisplayWindow kDisplayWindows[] = {
    {0, {11145, 1920, 1815, 615}, "Okno wyświetlania", kWhite, kArialBig},
    {1, {5160, 3960, 4335, 375}, "100", kWhite, kSans135Bold},
    {2, {11160, 2640, 1815, 615}, "Okno wyświetlania", kCyan, kArialBig},
    {3, {11160, 3360, 1815, 375}, "Okno wyświetlania", kWhite, kSans135},
    {4, {9240, 960, 735, 375}, "A", kGreen, kArial12Bold},
    {5, {9480, 3120, 615, 615}, "A", kGreen, kArialBig},
    {6, {11160, 4320, 1815, 375}, "Okno wyświetlania", kWhite, kSans135},
    {7, {1320, 2640, 615, 495}, "L", kGreen, kSans1725Bold},
    {8, {2055, 3360, 1815, 375}, "Okno wyświetlania", kWhite, kSans135},
    {9, {2040, 2640, 1815, 615}, "Okno wyświetlania", kCyan, kArialBig},
    {10, {2040, 1920, 1815, 615}, "Okno wyświetlania", kWhite, kArialBig},
    {11, {7920, 1935, 1575, 615}, "Okno wyświetlania", kWhite, kArialBig},
    {12, {960, 5520, 1215, 375}, "Flaps 0", kPaleGrey, kArial1425},
    {13, {5160, 2640, 1815, 615}, "Okno wyświetlania", kCyan, kArialBig},
    {14, {5160, 1920, 1815, 615}, "Okno wyświetlania", kWhite, kArialBig},
    {15, {1320, 3120, 615, 615}, "A", kGreen, kArialBig},
    {16, {10440, 2640, 615, 495}, "L", kGreen, kSans1725Bold},
    {17, {10440, 3120, 615, 615}, "A", kGreen, kArialBig},
    {18, {4440, 2640, 720, 495}, "L", kGreen, kSans1725Bold},
    {19, {4440, 3120, 735, 615}, "A", kGreen, kArialBig},
    {20, {960, 5880, 1215, 375}, "Flaps 40", kPaleGrey, kArial1425},
    {21, {2040, 3960, 855, 615}, "100", kWhite, kArial2175Bold},
    {22, {3000, 3960, 855, 615}, "100", kWhite, kArial2175Bold},
    {23, {5160, 3360, 4335, 375}, "100", kWhite, kSans135Bold},
    {24, {7920, 2640, 1575, 615}, "Okno wyświetlania", kCyan, kArialBig},
    {25, {9960, 960, 2175, 375}, "ILS nie wykryto", kWhite, kArial1125Bold},
    {27, {2520, 5520, 1215, 375}, "Up", kPaleGrey, kArial1425},
    {28, {2520, 5880, 1215, 375}, "Down", kPaleGrey, kArial1425},
    {29, {6840, 960, 2175, 375}, "Extra programme 2", kMidGrey, kArial1125Bold},
    {30, {6120, 960, 735, 375}, "M", kMidGrey, kArial12Bold},
    {31, {3120, 960, 735, 375}, "M", kMidGrey, kArial12Bold},
    {32, {3840, 960, 2175, 375}, "Extra programme 1", kMidGrey, kArial1125Bold},
    {33, {11040, 3960, 495, 255}, "-10", kWhite, kSans975Bold},
    {34, {11520, 3960, 495, 255}, "-10", kWhite, kSans975Bold},
    {35, {12120, 3960, 495, 255}, "-10", kWhite, kSans975Bold},
    {36, {12600, 3960, 495, 255}, "-10", kWhite, kSans975Bold},
};

struct CaptionLabel {
  int n;
  Placement place;
  const char* caption;
  bool framed;
  Align align;
  Font font;
};

// Caption labels: transparent, white text, all visible at start but 1 and 16.
constexpr CaptionLabel kCaptionLabels[] = {
    {0, {7800, 1560, 2295, 255}, "Limiter [m/s]", true, Align::Centre, kDefault},
    {1, {6480, 4440, 2535, 255}, "Komunikat przyziemienia", true, Align::Centre, kDefault},
    {2, {0, 2040, 1095, 255}, "measurement", false, Align::Right, kDefault},
    {3, {120, 2760, 975, 255}, "setpoint", false, Align::Right, kDefault},
    {4, {480, 3360, 615, 255}, "output", false, Align::Right, kDefault},
    {5, {11160, 1560, 1815, 255}, "Course [deg]", true, Align::Centre, kDefault},
    {6, {0, 1080, 1095, 255}, "master", false, Align::Right, kDefault},
    {8, {2520, 5280, 1215, 255}, "Gear", true, Align::Centre, kDefault},
    {9, {11160, 4680, 1815, 255}, "limiter", false, Align::Centre, kDefault},
    {10, {2040, 1560, 1815, 255}, "Speed [km/h]", true, Align::Centre, kDefault},
    {11, {5160, 1560, 2295, 255}, "Altitude [m]", true, Align::Centre, kDefault},
    {12, {240, 4080, 855, 255}, "response", false, Align::Right, kDefault},
    {13, {2040, 3720, 1815, 255}, "[%]", true, Align::Centre, kDefault},
    {14, {5160, 3720, 4335, 255}, "[deg]", true, Align::Centre, kDefault},
    {15, {11160, 3720, 1815, 255}, "left minus [deg] right plus", true, Align::Centre, kDefault},
    {16, {1800, 4680, 1815, 375}, "Trrrrrrrrr", true, Align::Centre, kSans135Bold},
    {17, {2520, 6240, 1215, 255}, "Three green", true, Align::Centre, kArial825Bold},
    {18, {3960, 5520, 1455, 255}, "Trim always auto", true, Align::Centre, kDefault},
    {19, {3960, 5760, 1455, 255}, "Break always auto", true, Align::Centre, kDefault},
    {21, {120, 4680, 495, 255}, "Fuel", false, Align::Centre, kDefault},
};

struct PresetLabel {
  Placement place;
  const char* caption;
};

constexpr PresetLabel kPresetLabels[] = {
    {{14520, 240, 1935, 255}, "9 km 350 km/h 23 t fuel"},
    {{14520, 480, 1935, 255}, "9 km 350 km/h 13 t fuel"},
    {{14520, 720, 1935, 255}, "9 km 350 km/h 5 t fuel"},
    {{16440, 240, 1935, 255}, "1 km 350 km/h 23 t fuel"},
    {{16440, 480, 1935, 255}, "1 km 350 km/h 13 t fuel"},
    {{16440, 720, 1935, 255}, "1 km 350 km/h 5 t fuel"},
    {{18360, 240, 1935, 255}, "9 km 800 km/h 20 t fuel"},
    {{18360, 480, 1935, 255}, "9 km 800 km/h 13 t fuel"},
    {{18360, 720, 1935, 255}, "9 km 800 km/h 5 t fuel"},
    {{20280, 720, 1935, 255}, "1 km 800 km/h 5 t fuel"},
};

struct Bar {
  int n;
  Placement place;
  int min, max, large_step, value;
};

constexpr Bar kBars[] = {
    {1, {13080, 1920, 375, 1335}, 360, 0, 10, 360},
    {2, {13080, 4320, 375, 375}, 30, 0, 1, 30},
    {3, {3960, 3360, 375, 1335}, 100, 0, 10, 0},
    {4, {3960, 1920, 375, 1335}, 870, 40, 10, 40},
    {5, {9720, 2010, 375, 1125}, 7, -7, 1, 0},
    {6, {7080, 1920, 375, 1335}, 9000, -5, 100, 360},
};

const PictureSpec kPictures[] = {
    {1, {14400, 1200, 7215, 4455}, kWhite, kWindowText, "", 8.25, false, true, true},
    {2, {14400, 5760, 7215, 2655}, kWhite, kWindowText, "", 8.25, false, true, true},
    {3, {9360, 5400, 1575, 1335}, {128, 255, 255}, kWindowText, "", 8.25, false, false, true},
    {4, {7560, 2640, 375, 615}, kBlack, kCyan, "Arial", 20.25, false, false, true},
    {5,
     {240, 7680, 13215, 5775},
     kWhite,
     kWindowText,
     "Times New Roman",
     14.25,
     true,
     false,
     false},
    {6, {240, -120, 13455, 975}, {192, 192, 192}, kWindowText, "", 8.25, false, true, true},
    {7, {240, 5040, 255, 1575}, kBlack, kWindowText, "", 8.25, false, false, true},
};

struct TimerDesign {
  int n;
  int interval_ms;
  bool enabled;
};

constexpr TimerDesign kTimers[] = {
    {2, 500, true}, {3, 100, false}, {4, 100, false}, {5, 500, false},
    {6, 500, true}, {7, 250, true},  {8, 100, true},
};

void set_font(Label& l, const Font& f) {
  l.font_face = f.face;
  l.font_size = f.size;
  l.bold = f.bold;
}

Label plain_label(Placement place, const char* caption, bool visible) {
  Label l;
  l.exists = true;
  l.place = place;
  l.caption = caption;
  l.fore = kWindowText;
  l.back = kPanelGrey;
  l.transparent = true;
  l.visible = visible;
  return l;
}

}  // namespace

void apply_design_layout(Panel& p, SurfaceFactory factory) {
  p.form = FormWindow{};
  p.form.caption = "flightdeck";

  for (const DisplayWindow& d : kDisplayWindows) {
    Label& l = p.okno.at(d.n);
    l.exists = true;
    l.place = d.place;
    l.caption = d.caption;
    l.fore = d.fore;
    l.back = kBlack;
    l.transparent = false;
    set_font(l, d.font);
    l.align = d.n == 12 ? Align::Left : Align::Centre;
    l.framed = true;
    l.visible = true;
  }

  for (const CaptionLabel& c : kCaptionLabels) {
    Label& l = p.etykietka.at(c.n);
    l.exists = true;
    l.place = c.place;
    l.caption = c.caption;
    l.framed = c.framed;
    l.align = c.align;
    set_font(l, c.font);
    l.visible = c.n != 1 && c.n != 16;
    if (c.n == 16) {
      l.transparent = false;
      l.back = kRed;
      l.fore = kBlack;
    } else {
      l.transparent = true;
      l.fore = kWhite;
    }
  }

  for (int n = 0; n < 10; ++n) {
    Label& l = p.gotowy_zestaw[n];
    l = plain_label(kPresetLabels[n].place, kPresetLabels[n].caption, false);
    l.framed = true;
    l.align = Align::Centre;
    l.fore = kPaleGrey;
  }

  p.label1 = plain_label({4200, 6480, 1335, 375}, "Label1", false);
  p.label2 = plain_label({12600, 5760, 615, 255}, "Label2", false);
  p.label4 = plain_label({12600, 6000, 615, 375}, "Label4", false);
  p.label3 = plain_label({20640, 8400, 975, 255}, "Clear maps", true);
  p.label3.framed = true;
  p.label3.align = Align::Centre;
  p.label3.transparent = false;
  p.label3.back = kWindowBackground;
  p.label3.fore = kWindowText;

  for (const Bar& b : kBars)
    p.vscroll.at(b.n) = ScrollBar(b.place, b.min, b.max, b.large_step, b.value);

  for (const PictureSpec& design : kPictures) {
    Picture& pic = p.picture.at(design.number);
    pic.design = design;
    pic.surface = factory
                      ? factory(design)
                      : std::make_unique<NullSurface>(design.inner_width_px(),
                                                      design.inner_height_px(), design.background);
  }

  for (const TimerDesign& t : kTimers) {
    p.timers.set_interval(t.n, t.interval_ms);
    p.timers.set_enabled(t.n, t.enabled);
  }
}

}  // namespace fd
