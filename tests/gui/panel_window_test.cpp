/*
 * Checks how the panel window places and paints its controls: pixel geometry, which array members
 * exist, fonts, colours and frames, text alignment, visibility, window sizing, and that sync
 * copies only what changed in the model. Pixel checks grab the top-level window over a control's
 * rectangle, so transparent labels show the panel beneath them. first_marked_column and
 * count_colour then read those images. PaintCounter counts paint events to show that a sync with
 * nothing new repaints nothing. Scroll bar tests read the model's top value as the widget's
 * negated minimum.
 */
#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <cstdlib>
#include <string>
#include <vector>

#include "panel_fixture.h"
#include "view/look.h"

namespace fd {
namespace {

using testing::PanelTest;

// The panel's background grey, seen through transparent labels and at the corner of unframed
// titles.
constexpr Rgb kPanel{64, 64, 64};

QRgb to_qrgb(Rgb c) { return qRgb(c.r, c.g, c.b); }

// What the window shows over a control, the panel beneath transparent labels included.
QImage grab(QWidget* w) {
  QWidget* window = w->window();
  // The control's offset in its window comes from mapTo, so nested controls are grabbed at their
  // real place.
  return window->grab(QRect(w->mapTo(window, QPoint(0, 0)), w->size())).toImage();
}

// The first column, from the left, holding a pixel other than `background` inside the frame.
int first_marked_column(const QImage& image, QRgb background) {
  // Columns and rows 0 and the last are skipped as the frame; returns -1 when every inner pixel is
  // background.
  for (int x = 1; x < image.width() - 1; ++x)
    for (int y = 1; y < image.height() - 1; ++y)
      if (image.pixel(x, y) != background) return x;
  return -1;
}

// Pixels of about `colour`: thin antialiased text seldom reaches its exact colour.
int count_colour(const QImage& image, QRgb colour) {
  // Each channel may differ by up to 48: a pixel of (230, 240, 255) counts as white (255, 255,
  // 255).
  constexpr int kTolerance = 48;
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // The comparison yields a bool that adds 0 or 1 to the count.
      n += std::abs(qRed(p) - qRed(colour)) <= kTolerance &&
           std::abs(qGreen(p) - qGreen(colour)) <= kTolerance &&
           std::abs(qBlue(p) - qBlue(colour)) <= kTolerance;
    }
  return n;
}

TEST_F(PanelTest, EveryControlStandsAtItsPlaceInPixels) {
  struct Case {
    const char* name;
    QRect px;
  };
  const Case cases[] = {
      {"Okno_wyswietlania_0", {743, 128, 121, 41}},
      {"Okno_wyswietlania_12", {64, 368, 81, 25}},
      {"Okno_wyswietlania_25", {664, 64, 145, 25}},
      {"Okno_wyswietlania_36", {840, 264, 33, 17}},
      {"Etykietka_0", {520, 104, 153, 17}},
      {"Etykietka_6", {0, 72, 73, 17}},
      {"Etykietka_16", {120, 312, 121, 25}},
      {"gotowy_zestaw_9", {1352, 48, 129, 17}},
      {"Label3", {1376, 560, 65, 17}},
      {"Label4", {840, 400, 41, 25}},
      {"VScroll1", {872, 128, 25, 89}},
      {"VScroll5", {648, 134, 25, 75}},
      {"Picture1", {960, 80, 481, 297}},
      {"Picture6", {16, -8, 897, 65}},  // its top edge lies above the client area
      {"Picture7", {16, 336, 17, 105}},
  };
  for (const Case& c : cases) {
    const QWidget* w = window->findChild<QWidget*>(QString::fromLatin1(c.name));
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_EQ(w->geometry(), c.px) << c.name;
  }
}

TEST_F(PanelTest, ControlArraysHaveTheirMembersAndNoOthers) {
  int okno = 0;
  int etykietka = 0;
  // Indices 0 to 36 hold 36 members, with 26 absent; Etykietka 0 to 21 holds 20, with 7 and 20
  // absent, and out-of-range indices give null.
  for (int n = 0; n < 37; ++n) okno += window->okno(n) != nullptr;
  for (int n = 0; n < 22; ++n) etykietka += window->etykietka(n) != nullptr;
  EXPECT_EQ(okno, 36);
  EXPECT_EQ(window->okno(26), nullptr);
  EXPECT_EQ(etykietka, 20);
  EXPECT_EQ(window->etykietka(7), nullptr);
  EXPECT_EQ(window->etykietka(20), nullptr);
  EXPECT_EQ(window->okno(37), nullptr);
  EXPECT_EQ(window->okno(-1), nullptr);
}

TEST_F(PanelTest, FontsStandOnFreeFacesAtTheirSizes) {
  struct Case {
    LabelWidget* label;
    const char* family;
    double size_pt;
    bool bold;
  };
  const Case cases[] = {
      {window->okno(0), "Liberation Sans", 27.75, true},               // Arial
      {window->okno(3), "Liberation Sans", 13.5, false},               // MS Sans Serif
      {window->okno(33), "Liberation Sans", 9.75, true},               // MS Sans Serif
      {window->okno(12), "Liberation Sans", 14.25, false},             // Arial
      {window->etykietka(10), "Liberation Sans Narrow", 8.25, false},  // default
      {window->etykietka(17), "Liberation Sans", 8.25, true},          // Arial
  };
  for (const Case& c : cases) {
    // QFontInfo reports the face the font actually resolved to, so the check sees the
    // substitution, not the requested name.
    const QFontInfo info(c.label->text_font());
    EXPECT_EQ(info.family(), QString::fromLatin1(c.family)) << c.label->objectName().toStdString();
    EXPECT_DOUBLE_EQ(c.label->text_font().pointSizeF(), c.size_pt);
    EXPECT_EQ(info.bold(), c.bold);
  }
  EXPECT_EQ(QFontInfo(panel_font("Times New Roman", 14.25, true)).family(), "Liberation Serif");
}

TEST_F(PanelTest, LabelsPaintTheirBackgroundFrameAndText) {
  // The enlarged size brings "Clear maps" into view; the stall warning is made visible so
  // Etykietka 16 is painted at all.
  window->resize(1537, 844);
  sim->p.etykietka[ctl::kStallWarning].visible = true;  // the stall warning, red
  window->sync();
  struct Case {
    LabelWidget* label;
    QRgb inside;  // a pixel just inside the frame, away from the text
    QRgb text;    // a colour the text shows
  };
  const Case cases[] = {
      {window->okno(10), qRgb(0, 0, 0), qRgb(255, 255, 255)},         // opaque black, white text
      {window->okno(2), qRgb(0, 0, 0), qRgb(0, 255, 255)},            // cyan setpoint
      {window->etykietka(10), to_qrgb(kPanel), qRgb(255, 255, 255)},  // transparent
      {window->etykietka(16), qRgb(255, 0, 0), qRgb(0, 0, 0)},        // red, black text
      {window->label(3), qRgb(255, 255, 255), qRgb(0, 0, 0)},         // "Clear maps"
  };
  for (const Case& c : cases) {
    const QImage image = grab(c.label);
    const std::string name = c.label->objectName().toStdString();
    // Both opposite corners must be frame colour, and the pixel at (1, height - 2), just inside
    // the frame near the bottom-left, shows the background away from the text.
    EXPECT_EQ(image.pixel(0, 0), to_qrgb(kFrameColour)) << name;
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), to_qrgb(kFrameColour)) << name;
    EXPECT_EQ(image.pixel(1, image.height() - 2), c.inside) << name;
    EXPECT_GT(count_colour(image, c.text), 0) << name;
  }
  // Unframed row titles have no border: the panel shows at the corner.
  EXPECT_EQ(grab(window->etykietka(2)).pixel(0, 0), to_qrgb(kPanel));
}

TEST_F(PanelTest, FlapsZeroIsLeftAlignedWhileItsTwinIsCentred) {
  const QImage left = grab(window->okno(12));
  const QImage centred = grab(window->okno(20));
  // On the black background the left-aligned text starts by column 3 while the centred text starts
  // at column 5 or later.
  EXPECT_LE(first_marked_column(left, qRgb(0, 0, 0)), 3);
  EXPECT_GE(first_marked_column(centred, qRgb(0, 0, 0)), 5);
}

TEST_F(PanelTest, RowTitlesAreRightAligned) {
  const QImage title = grab(window->etykietka(4));  // "output", 41 px wide
  const QRgb panel = to_qrgb(kPanel);
  // For the 41 px title, width / 4 is 10, so the text must start past column 10.
  EXPECT_GT(first_marked_column(title, panel), title.width() / 4);
}

TEST_F(PanelTest, HiddenControlsStayHidden) {
  std::vector<QWidget*> hidden = {window->picture(5), window->label(1),     window->label(2),
                                  window->label(4),   window->etykietka(1), window->etykietka(16)};
  for (int n = 0; n < 10; ++n) hidden.push_back(window->gotowy_zestaw(n));
  for (QWidget* w : hidden) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  // isVisibleTo the window does not depend on the window being shown on screen, and these controls
  // may lie beyond its edge.
  for (QWidget* w :
       {static_cast<QWidget*>(window->okno(10)), static_cast<QWidget*>(window->label(3)),
        static_cast<QWidget*>(window->picture(1)), static_cast<QWidget*>(window->vscroll(3))})
    EXPECT_TRUE(w->isVisibleTo(window.get())) << w->objectName().toStdString();
}

TEST_F(PanelTest, ActivationGivesTheWindowItsOuterSize) {
  // The window takes 943 by 533 from the program when activated, with the map and "Clear maps"
  // beyond that size.
  EXPECT_EQ(window->program_outer_size(), QSize(943, 533));
  EXPECT_EQ(window->frameGeometry().size(), QSize(943, 533));
  EXPECT_EQ(window->windowTitle(), "flightdeck");
  // The map and the "Clear maps" label lie beyond it until the window is enlarged.
  EXPECT_GT(window->picture(1)->x(), window->width());
  EXPECT_GT(window->label(3)->y(), window->height());
}

TEST_F(PanelTest, TheWindowStaysResizableAfterActivation) {
  window->resize(1537, 844);
  window->sync();  // nothing new from the program: the operator's size stands
  EXPECT_EQ(window->size(), QSize(1537, 844));
  sim->p.form.width_twips = 9000;  // the program sizes it again
  sim->p.form.height_twips = 6000;
  window->sync();
  // 9000 by 6000 twips become a 600 by 400 frame, at 15 twips a pixel.
  EXPECT_EQ(window->frameGeometry().size(), QSize(600, 400));
}

TEST_F(PanelTest, SyncCopiesWhatChangedInTheModel) {
  Label& speed = sim->p.okno[ctl::kSpeedWindow];
  speed.caption = "123";
  speed.fore = {0, 0, 0};
  speed.back = {255, 255, 0};
  speed.font_size = 22;
  speed.bold = false;
  sim->p.etykietka[ctl::kTouchdownVerdict].visible = true;
  sim->p.etykietka[ctl::kTouchdownVerdict].caption = "Touchdown";
  window->sync();
  const LabelWidget* w = window->okno(10);
  EXPECT_EQ(w->shown().caption, "123");
  EXPECT_TRUE(w->shown().back == (Rgb{255, 255, 0}));
  EXPECT_DOUBLE_EQ(w->text_font().pointSizeF(), 22);
  EXPECT_FALSE(w->text_font().bold());
  EXPECT_TRUE(window->etykietka(1)->isVisible());
  EXPECT_EQ(window->etykietka(1)->shown().caption, "Touchdown");
  const QImage image = grab(window->okno(10));
  // Pixel (2, height - 3) lies inside the frame, away from the text, so it shows the new yellow
  // background.
  EXPECT_EQ(image.pixel(2, image.height() - 3), qRgb(255, 255, 0));
}

// Counts the paints one widget receives.
class PaintCounter : public QObject {
 public:
  // The filter returns false, so the widget still receives and handles every event it counts.
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    paints += e->type() == QEvent::Paint;
    return false;
  }
};

TEST_F(PanelTest, OnlyChangedControlsAreRepainted) {
  // Pending paints from start-up are flushed first, so the counters see only what the syncs cause.
  QApplication::processEvents();
  PaintCounter changed(window->okno(14));
  PaintCounter same(window->okno(0));
  PaintCounter map(window->picture(1));
  window->sync();
  QApplication::processEvents();
  EXPECT_EQ(changed.paints + same.paints + map.paints, 0);
  // The test expects kAltitudeWindow to be Okno 14: only that window may repaint, and Okno 0 must
  // not.
  sim->p.okno[ctl::kAltitudeWindow].caption = "2000";
  window->sync();
  QApplication::processEvents();
  EXPECT_GT(changed.paints, 0);
  EXPECT_EQ(same.paints, 0);
}

TEST_F(PanelTest, PicturesShowTheirSurfaceAndRepaintWhenItChanges) {
  window->resize(1537, 844);
  Surface& map = sim->p.surface(ctl::kMap);
  map.box(10, 10, 30, 30, {255, 0, 0}, true);
  EXPECT_NE(window->picture(1)->shown_revision(), map.revision());
  window->sync();
  EXPECT_EQ(window->picture(1)->shown_revision(), map.revision());
  const QImage image = grab(window->picture(1));
  EXPECT_EQ(image.pixel(0, 0), to_qrgb(kFrameColour));
  // The picture's 1 px frame shifts surface pixel (20, 20), inside the red box from 10 to 30, to
  // image pixel (21, 21); (40, 40) lies outside the box and stays white.
  EXPECT_EQ(image.pixel(1 + 20, 1 + 20), qRgb(255, 0, 0));  // surface pixel (20, 20)
  EXPECT_EQ(image.pixel(1 + 40, 1 + 40), qRgb(255, 255, 255));
  EXPECT_EQ(image.size(), QSize(map.width_px() + 2, map.height_px() + 2));
}

TEST_F(PanelTest, APictureResizedByTheProgramResizesOnThePanel) {
  Surface& signs = sim->p.surface(ctl::kLimiterSigns);
  signs.resize(40, signs.height_px());
  window->sync();
  // The surface's new width of 40 plus the 2 px frame gives a widget 42 wide, kept at x 504.
  EXPECT_EQ(window->picture(4)->width(), 42);
  EXPECT_EQ(window->picture(4)->x(), 504);
}

TEST_F(PanelTest, AfterTheFirstTicksTheWindowsShowTheFlight) {
  // Design captions until the first main tick.
  EXPECT_EQ(window->okno(0)->shown().caption, "Okno wyświetlania");
  EXPECT_EQ(window->okno(21)->shown().caption, "100");
  run(1000);
  EXPECT_EQ(window->okno(10)->shown().caption, "350");
  EXPECT_EQ(window->okno(13)->shown().caption, "1000");
  EXPECT_EQ(window->okno(9)->shown().caption, "350");
  EXPECT_EQ(window->okno(25)->shown().caption, "ILS n. indicated");
  EXPECT_EQ(window->okno(5)->shown().caption, "As");
  EXPECT_TRUE(window->okno(5)->shown().fore == kYellow);
}

TEST_F(PanelTest, ScrollBarsShowTheirModelWithMinAtTheTop) {
  struct Case {
    int bar;
    int value;
    int top;  // the model value at the top end
    int bottom;
    int page;
  };
  // Bar 5 spans 7 at the top to -7 at the bottom and bar 6 spans 9000 to -5; every bar steps by 1
  // and pages by its own amount.
  const Case cases[] = {
      {1, 180, 360, 0, 10},  {2, 30, 30, 0, 1}, {3, 0, 100, 0, 10},
      {4, 350, 870, 40, 10}, {5, 5, 7, -7, 1},  {6, 1000, 9000, -5, 100},
  };
  for (const Case& c : cases) {
    const SetpointBar* bar = window->vscroll(c.bar);
    EXPECT_EQ(bar->model_value(), c.value) << c.bar;
    // The widget's minimum is its top end.
    EXPECT_EQ(-bar->minimum(), c.top) << c.bar;
    EXPECT_EQ(-bar->maximum(), c.bottom) << c.bar;
    EXPECT_EQ(bar->singleStep(), 1) << c.bar;
    EXPECT_EQ(bar->pageStep(), c.page) << c.bar;
    EXPECT_FALSE(bar->hasTracking()) << c.bar;
    // A trough click steps, on any desktop, rather than jumping to the pointer.
    EXPECT_EQ(bar->style()->styleHint(QStyle::SH_ScrollBar_LeftClickAbsolutePosition, nullptr, bar),
              0);
  }
}

TEST_F(PanelTest, BarsWhoseMinIsTheLowerEndKeepMinAtTheTop) {
  const ScrollBar& bar = sim->p.vscroll[ctl::kVerticalBar];
  // A range of -7 to 0 sets the widget's limits to -7 and 0, and the widget still shows the model
  // bar's value.
  sim->s.vertical_range = {-7, 0};
  window->sync();
  const SetpointBar* w = window->vscroll(5);
  EXPECT_EQ(w->minimum(), -7);
  EXPECT_EQ(w->maximum(), 0);
  EXPECT_EQ(w->model_value(), bar.value());
}

}  // namespace
}  // namespace fd

// Runs the GUI tests through the shared test runner and returns its status.
int main(int argc, char** argv) { return fd::testing::run_gui_tests(argc, argv); }
