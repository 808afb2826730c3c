/*
 * Sets up the panel's look at start. Fixed tables give the display windows, caption labels, preset
 * labels, bars, pictures and timers their place in twips, caption, colours and font, and
 * apply_design_layout writes them into a Panel. It resets the form, then fills each family from
 * its table, indexing the panel's arrays by the rows' member numbers through at(), so a row with a
 * number outside its array throws. Labels that no table names, such as display window 26, keep
 * what the panel already held.
 */
#include <utility>

#include "panel/model/control_names.h"
#include "panel/model/controls.h"
#include "panel/model/panel.h"

namespace fd {

namespace {

// Colours used only by this layout, beside the shared ones in color.h.
constexpr Rgb kCyan{0, 255, 255};
constexpr Rgb kPaleGrey{224, 224, 224};
constexpr Rgb kMidGrey{128, 128, 128};

// A label's font as three fields; an empty face leaves the toolkit's default font.
struct Font {
  const char* face;
  double size;
  bool bold;
};
// Matches Label's own defaults (empty face, 8.25 points, not bold), so a label set with it looks
// as if no font had been set.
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

// One row of the display-window table: n indexes p.okno. Background, framing and alignment are not
// in the row because the loop sets them the same for every window.
struct DisplayWindow {
  int n;
  Placement place;
  const char* caption;
  Rgb fore;
  Font font;
};

// Display windows: opaque black, framed, centred (but for the left-aligned "Flaps 0").
constexpr DisplayWindow kDisplayWindows[] = {
    {ctl::kCourseWindow, {11145, 1920, 1815, 615}, "Okno wyświetlania", kWhite, kArialBig},
    {ctl::kElevatorSmoothedWindow, {5160, 3960, 4335, 375}, "100", kWhite, kSans135Bold},
    {ctl::kCourseSetpointWindow, {11160, 2640, 1815, 615}, "Okno wyświetlania", kCyan, kArialBig},
    {ctl::kHalfBankWindow, {11160, 3360, 1815, 375}, "Okno wyświetlania", kWhite, kSans135},
    {ctl::kIlsLetter, {9240, 960, 735, 375}, "A", kGreen, kArial12Bold},
    {ctl::kVerticalLetter, {9480, 3120, 615, 615}, "A", kGreen, kArialBig},
    {ctl::kBankLimiterWindow, {11160, 4320, 1815, 375}, "Okno wyświetlania", kWhite, kSans135},
    {ctl::kSpeedSourceIndicator, {1320, 2640, 615, 495}, "L", kGreen, kSans1725Bold},
    {ctl::kThrottlePowerWindow, {2055, 3360, 1815, 375}, "Okno wyświetlania", kWhite, kSans135},
    {ctl::kSpeedSetpointWindow, {2040, 2640, 1815, 615}, "Okno wyświetlania", kCyan, kArialBig},
    {ctl::kSpeedWindow, {2040, 1920, 1815, 615}, "Okno wyświetlania", kWhite, kArialBig},
    {ctl::kVerticalSpeedWindow, {7920, 1935, 1575, 615}, "Okno wyświetlania", kWhite, kArialBig},
    {ctl::kFlaps0Button, {960, 5520, 1215, 375}, "Flaps 0", kPaleGrey, kArial1425},
    {ctl::kAltitudeSetpointWindow, {5160, 2640, 1815, 615}, "Okno wyświetlania", kCyan, kArialBig},
    {ctl::kAltitudeWindow, {5160, 1920, 1815, 615}, "Okno wyświetlania", kWhite, kArialBig},
    {ctl::kSpeedLetter, {1320, 3120, 615, 615}, "A", kGreen, kArialBig},
    {ctl::kCourseSourceIndicator, {10440, 2640, 615, 495}, "L", kGreen, kSans1725Bold},
    {ctl::kCourseLetter, {10440, 3120, 615, 615}, "A", kGreen, kArialBig},
    {ctl::kAltitudeSourceIndicator, {4440, 2640, 720, 495}, "L", kGreen, kSans1725Bold},
    {ctl::kAltitudeLetter, {4440, 3120, 735, 615}, "A", kGreen, kArialBig},
    {ctl::kFlaps40Button, {960, 5880, 1215, 375}, "Flaps 40", kPaleGrey, kArial1425},
    {ctl::kLeftEngineWindow, {2040, 3960, 855, 615}, "100", kWhite, kArial2175Bold},
    {ctl::kRightEngineWindow, {3000, 3960, 855, 615}, "100", kWhite, kArial2175Bold},
    {ctl::kElevatorWindow, {5160, 3360, 4335, 375}, "100", kWhite, kSans135Bold},
    {ctl::kVerticalSetpointWindow, {7920, 2640, 1575, 615}, "Okno wyświetlania", kCyan, kArialBig},
    {ctl::kBeamCaption, {9960, 960, 2175, 375}, "ILS nie wykryto", kWhite, kArial1125Bold},
    {ctl::kGearUpButton, {2520, 5520, 1215, 375}, "Up", kPaleGrey, kArial1425},
    {ctl::kGearDownButton, {2520, 5880, 1215, 375}, "Down", kPaleGrey, kArial1425},
    {ctl::kExtraProgramme2Caption,
     {6840, 960, 2175, 375},
     "Extra programme 2",
     kMidGrey,
     kArial1125Bold},
    {ctl::kExtraProgramme2Letter, {6120, 960, 735, 375}, "M", kMidGrey, kArial12Bold},
    {ctl::kExtraProgramme1Letter, {3120, 960, 735, 375}, "M", kMidGrey, kArial12Bold},
    {ctl::kExtraProgramme1Caption,
     {3840, 960, 2175, 375},
     "Extra programme 1",
     kMidGrey,
     kArial1125Bold},
    {ctl::kLeftOuterAileronWindow, {11040, 3960, 495, 255}, "-10", kWhite, kSans975Bold},
    {ctl::kLeftInnerAileronWindow, {11520, 3960, 495, 255}, "-10", kWhite, kSans975Bold},
    {ctl::kRightInnerAileronWindow, {12120, 3960, 495, 255}, "-10", kWhite, kSans975Bold},
    {ctl::kRightOuterAileronWindow, {12600, 3960, 495, 255}, "-10", kWhite, kSans975Bold},
};

// One row of the caption-label table; colours and transparency are not in the row, since the loop
// sets them by member number.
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
    {ctl::kVerticalColumnCaption,
     {7800, 1560, 2295, 255},
     "Limiter [m/s]",
     true,
     Align::Centre,
     kDefault},
    {ctl::kTouchdownVerdict,
     {6480, 4440, 2535, 255},
     "Komunikat przyziemienia",
     true,
     Align::Centre,
     kDefault},
    {ctl::kMeasurementCaption, {0, 2040, 1095, 255}, "measurement", false, Align::Right, kDefault},
    {ctl::kSetpointCaption, {120, 2760, 975, 255}, "setpoint", false, Align::Right, kDefault},
    {ctl::kOutputCaption, {480, 3360, 615, 255}, "output", false, Align::Right, kDefault},
    {ctl::kRollRightLabel, {11160, 1560, 1815, 255}, "Course [deg]", true, Align::Centre, kDefault},
    {ctl::kRollLeftLabel, {0, 1080, 1095, 255}, "master", false, Align::Right, kDefault},
    {ctl::kGearCaption, {2520, 5280, 1215, 255}, "Gear", true, Align::Centre, kDefault},
    {ctl::kBankLimiterCaption, {11160, 4680, 1815, 255}, "limiter", false, Align::Centre, kDefault},
    {ctl::kSpeedCaption, {2040, 1560, 1815, 255}, "Speed [km/h]", true, Align::Centre, kDefault},
    {ctl::kAltitudeCaption, {5160, 1560, 2295, 255}, "Altitude [m]", true, Align::Centre, kDefault},
    {ctl::kResponseCaption, {240, 4080, 855, 255}, "response", false, Align::Right, kDefault},
    {ctl::kPercentCaption, {2040, 3720, 1815, 255}, "[%]", true, Align::Centre, kDefault},
    {ctl::kDegreesCaption, {5160, 3720, 4335, 255}, "[deg]", true, Align::Centre, kDefault},
    {ctl::kAileronCaption,
     {11160, 3720, 1815, 255},
     "left minus [deg] right plus",
     true,
     Align::Centre,
     kDefault},
    {ctl::kStallWarning, {1800, 4680, 1815, 375}, "Trrrrrrrrr", true, Align::Centre, kSans135Bold},
    {ctl::kGearIndicator,
     {2520, 6240, 1215, 255},
     "Three green",
     true,
     Align::Centre,
     kArial825Bold},
    {ctl::kTrimCaption, {3960, 5520, 1455, 255}, "Trim always auto", true, Align::Centre, kDefault},
    {ctl::kBrakeCaption,
     {3960, 5760, 1455, 255},
     "Break always auto",
     true,
     Align::Centre,
     kDefault},
    {ctl::kFuelCaption, {120, 4680, 495, 255}, "Fuel", false, Align::Centre, kDefault},
};

// A preset row has no member number: row n of kPresetLabels is preset label n.
struct PresetLabel {
  Placement place;
  const char* caption;
};

// The loop below reads this table by index up to kPresetLabelCount, so it must hold exactly that
// many rows, in member order.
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

// The bars' places and large steps; their ranges and values are the simulation's setpoints.
struct Bar {
  // n is the VScroll member number (kFirstBar..kLastBar), used to index p.vscroll.
  int n;
  Placement place;
  int large_step;
};

// Large steps run from 1 on the bank-limiter and vertical bars to 100 on the altitude bar.
constexpr Bar kBars[] = {
    {ctl::kCourseBar, {13080, 1920, 375, 1335}, 10},
    {ctl::kBankLimiterBar, {13080, 4320, 375, 375}, 1},
    {ctl::kThrottleLever, {3960, 3360, 375, 1335}, 10},
    {ctl::kSpeedBar, {3960, 1920, 375, 1335}, 10},
    {ctl::kVerticalBar, {9720, 2010, 375, 1125}, 1},
    {ctl::kAltitudeBar, {7080, 1920, 375, 1335}, 100},
};

// Each row is copied whole into its picture's design, and is also what a surface factory receives
// to build that picture's surface.
const PictureDesign kPictures[] = {
    {ctl::kMap, {14400, 1200, 7215, 4455}, kWhite, kWindowText, "", 8.25, false, true, true},
    {ctl::kProfile, {14400, 5760, 7215, 2655}, kWhite, kWindowText, "", 8.25, false, true, true},
    {ctl::kAttitude,
     {9360, 5400, 1575, 1335},
     {128, 255, 255},
     kWindowText,
     "",
     8.25,
     false,
     false,
     true},
    {ctl::kLimiterSigns, {7560, 2640, 375, 615}, kBlack, kCyan, "Arial", 20.25, false, false, true},
    {ctl::kDiagnostics,
     {240, 7680, 13215, 5775},
     kWhite,
     kWindowText,
     "Times New Roman",
     14.25,
     true,
     false,
     false},
    {ctl::kWindowStrip,
     {240, -120, 13455, 975},
     {192, 192, 192},
     kWindowText,
     "",
     8.25,
     false,
     true,
     true},
    {ctl::kFuelGauge, {240, 5040, 255, 1575}, kBlack, kWindowText, "", 8.25, false, false, true},
};

// n is the Timer member number (kFirstTimer..kLastTimer); interval_ms is the firing period and
// enabled is whether the timer runs from the start.
struct TimerDesign {
  int n;
  int interval_ms;
  bool enabled;
};

// The main tick's 500 ms is the same interval LoopHistory::kEvery_ms gives for sampling.
constexpr TimerDesign kTimers[] = {
    {ctl::kMainTickTimer, 500, true},  {ctl::kRollRightTimer, 100, false},
    {ctl::kRollLeftTimer, 100, false}, {ctl::kGearTimer, 500, false},
    {ctl::kFlapTimer, 500, true},      {ctl::kAutothrottleTimer, 250, true},
    {ctl::kJoystickTimer, 100, true},
};

void set_font(Label& l, const Font& f) {
  // The face is copied into a std::string, so an empty face becomes an empty font_face, the mark
  // for the default font.
  l.font_face = f.face;
  l.font_size = f.size;
  l.bold = f.bold;
}

// The base for preset and single labels: window-text colour on a transparent background with panel
// grey behind. Callers override these fields where a label differs.
Label plain_label(Placement place, std::string caption, bool visible) {
  Label l;
  l.exists = true;
  l.place = place;
  l.caption = std::move(caption);
  l.fore = kWindowText;
  l.back = kPanelGrey;
  l.transparent = true;
  l.visible = visible;
  return l;
}

}  // namespace

void apply_design_layout(Panel& p, SurfaceFactory factory) {
  // Replacing the form first drops anything a previous flight or layout left on it; the other
  // controls are only overwritten field by field.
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
    // Of all the display windows, only "Flaps 0" is left-aligned.
    l.align = d.n == ctl::kFlaps0Button ? Align::Left : Align::Centre;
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
    // The touchdown verdict and the stall warning start hidden; every other caption label starts
    // visible.
    l.visible = c.n != ctl::kTouchdownVerdict && c.n != ctl::kStallWarning;
    // The stall warning alone is opaque, black on red; every other caption label is transparent
    // with white text.
    if (c.n == ctl::kStallWarning) {
      l.transparent = false;
      l.back = kRed;
      l.fore = kBlack;
    } else {
      l.transparent = true;
      l.fore = kWhite;
    }
  }

  for (int n = 0; n < ctl::kPresetLabelCount; ++n) {
    Label& l = p.gotowy_zestaw[n];
    // Preset labels start hidden; the three lines below then frame them, centre them and turn
    // their text pale grey over plain_label's defaults.
    l = plain_label(kPresetLabels[n].place, kPresetLabels[n].caption, false);
    l.framed = true;
    l.align = Align::Centre;
    l.fore = kPaleGrey;
  }

  // An unnamed label shows its own name until something writes it.
  const auto own_name = [](int n) { return control_name(Control::SingleLabel, n); };
  // Labels 1, 2 and 4 start hidden, each captioned with its own name, for example "Label2".
  p.label1 = plain_label({4200, 6480, 1335, 375}, own_name(ctl::kTickIntervalLabel), false);
  p.label2 = plain_label({12600, 5760, 615, 255}, own_name(ctl::kJoystickXLabel), false);
  p.label4 = plain_label({12600, 6000, 615, 375}, own_name(ctl::kJoystickYLabel), false);
  // Of the four single labels, Clear maps is the only one shown at start, and it is opaque: window
  // text on the window background.
  p.label3 = plain_label({20640, 8400, 975, 255}, "Clear maps", true);
  p.label3.framed = true;
  p.label3.align = Align::Centre;
  p.label3.transparent = false;
  p.label3.back = kWindowBackground;
  p.label3.fore = kWindowText;

  // Each bar is rebuilt from its place and large step, replacing whatever that member held before.
  for (const Bar& b : kBars) p.vscroll.at(b.n) = ScrollBar(b.place, b.large_step);

  for (const PictureDesign& design : kPictures) {
    Picture& pic = p.picture.at(design.number);
    pic.design = design;
    // Without a factory, each picture gets a NullSurface sized to the design's inner pixel area
    // and filled with its background colour.
    pic.surface = factory
                      ? factory(design)
                      : std::make_unique<NullSurface>(design.inner_width_px(),
                                                      design.inner_height_px(), design.background);
  }

  for (const TimerDesign& t : kTimers) {
    // For example, the joystick timer runs every 100 ms from the start, while the gear and roll
    // timers wait disabled.
    p.timers.set_interval(t.n, t.interval_ms);
    p.timers.set_enabled(t.n, t.enabled);
  }
}

}  // namespace fd
