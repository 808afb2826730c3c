/*
 * Builds the station's status line as a row of StatusPart widgets followed by a menu button, and
 * turns a StationStatus into their texts and badge colours. show_status does nothing for an
 * unchanged status, except on the first call, made from the constructor, which fills every part.
 * Each part hides itself while its text is empty and asks for a new layout only when the length of
 * its text changes. The accessors read back the parts' texts, places and full widths for checks
 * from outside.
 */
#include "view/status_line.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>
#include <cstdlib>

#include "view/look.h"
#include "view/station_palette.h"
#include "view/wall_clock.h"

namespace fd {

namespace {
using namespace station_palette;
constexpr QColor kPausedBadge = kAmber;
constexpr double kText_pt = 9.5;
constexpr int kPadding_px = 6;
// A part that gives way still keeps this many characters plus an ellipsis.
constexpr int kLeastElided_chars = 6;
// Beyond the text's advance: the last glyph's overhang, which eliding counts.
constexpr int kSlack_px = 4;

// The fonts are asked for by name; the style hint lets font matching pick a similar face if they
// are absent.
QFont line_font(bool mono = false, bool bold = false) {
  QFont font(mono ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Sans"));
  font.setStyleHint(mono ? QFont::Monospace : QFont::SansSerif);
  font.setPointSizeF(kText_pt);
  font.setBold(bold);
  return font;
}
}  // namespace

// One part of the line: a text on its own colour, cut with an ellipsis when the room is short.
// When the line is narrow the parts give way in turn: the message first (it takes only the room
// the others leave), then the speed and the badges (down to a few letters); the state and the
// clock never.
class StatusPart final : public QWidget {
 public:
  enum class Gives { never, after_message, first };

  StatusPart(QFont font, Gives gives, QWidget* parent) : QWidget(parent) {
    setFont(font);
    // never maps to Fixed, so the part always takes its whole text; first maps to Ignored, so the
    // layout gives it only what is left, down to nothing; after_message maps to Preferred, so the
    // part shrinks toward its minimumSizeHint only once the others need room.
    setSizePolicy(gives == Gives::never   ? QSizePolicy::Fixed
                  : gives == Gives::first ? QSizePolicy::Ignored
                                          : QSizePolicy::Preferred,
                  QSizePolicy::Fixed);
  }

  void show_text(const QString& text, QColor fore, QColor back = Qt::transparent) {
    if (text == text_ && fore == fore_ && back == back_) return;
    // A change of length is taken as a change of size hint; any other change asks only for a
    // repaint.
    const bool resized = text.size() != text_.size();
    text_ = text;
    fore_ = fore;
    back_ = back;
    setToolTip(text);
    // A hidden part takes no room in the row, so an empty text removes both the part and its
    // spacing.
    setVisible(!text.isEmpty());
    if (resized) updateGeometry();
    update();
  }
  const QString& text() const { return text_; }

  QSize sizeHint() const override {
    const QFontMetrics m(font());
    // For example, a text 100 px wide asks for 100 + 2 * 6 + 4 = 116 px; the height leaves 2 px
    // above and below the font's line for the badge.
    return QSize(m.horizontalAdvance(text_) + 2 * kPadding_px + kSlack_px, m.height() + 4);
  }
  QSize minimumSizeHint() const override {
    const QFontMetrics m(font());
    // The first kLeastElided_chars characters and an ellipsis, or the whole text when that is
    // narrower, so "AB" stays "AB" rather than growing into "AB…".
    const int least = m.horizontalAdvance(text_.left(kLeastElided_chars) + QChar(0x2026));
    return QSize(std::min(least, m.horizontalAdvance(text_)) + 2 * kPadding_px, m.height() + 4);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (back_.alpha() > 0) {
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(back_);
      // The half-pixel insets put the badge's edge on pixel centres and leave a gap of 1.5 px
      // above and below it.
      painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 1.5, -0.5, -1.5), 4, 4);
    }
    painter.setPen(fore_);
    const QRect room = rect().adjusted(kPadding_px, 0, -kPadding_px, 0);
    // The text is elided in the middle, so both ends of a long text stay visible; the room is the
    // widget's width less the padding on both sides.
    const QString shown = fontMetrics().elidedText(text_, Qt::ElideMiddle, room.width());
    painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft, shown);
  }

 private:
  QString text_;
  QColor fore_ = kText;
  QColor back_ = Qt::transparent;
};

// The menu's button: Enter opens it as Space does, and the focus shows as the panel's buttons
// show it, a ring in the focus colour.
class MenuButton final : public QToolButton {
 public:
  using QToolButton::QToolButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Return and the keypad's Enter both click the button, showing its pressed look as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      animateClick();
      return;
    }
    QToolButton::keyPressEvent(event);
  }
  void paintEvent(QPaintEvent* event) override {
    QToolButton::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setPen(QPen(kFocusRing, kFocusRingWidth_px));
    // Insetting by half the pen width, and by one more pixel on the right and bottom, keeps the
    // whole ring inside the widget.
    const int inset = kFocusRingWidth_px / 2;
    painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
  }
};

StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("status_line"));
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kBackground);
  colours.setColor(QPalette::WindowText, kText);
  colours.setColor(QPalette::ButtonText, kText);
  colours.setColor(QPalette::Button, kBackground.lighter(160));
  setPalette(colours);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(4);
  using Gives = StatusPart::Gives;
  state_ = new StatusPart(line_font(false, true), Gives::never, this);
  clock_ = new StatusPart(line_font(true, true), Gives::never, this);
  speed_ = new StatusPart(line_font(false, true), Gives::after_message, this);
  recording_ = new StatusPart(line_font(false, true), Gives::after_message, this);
  tracing_ = new StatusPart(line_font(false, true), Gives::after_message, this);
  playing_ = new StatusPart(line_font(false, true), Gives::after_message, this);
  message_ = new StatusPart(line_font(), Gives::first, this);
  conditions_ = new StatusPart(line_font(false, true), Gives::after_message, this);
  tuned_ = new StatusPart(line_font(false, true), Gives::after_message, this);
  instructor_ = new StatusPart(line_font(false, true), Gives::after_message, this);
  // The message goes last among the parts and alone gets a stretch, so it takes the room the
  // others leave; the spacer added after it takes that room while the message is hidden, keeping
  // the menu button at the right end.
  for (StatusPart* part : {state_, clock_, speed_, recording_, tracing_, playing_, conditions_,
                           tuned_, instructor_})
    row->addWidget(part);
  row->addWidget(message_, 1);
  row->addStretch(0);

  menu_button_ = new MenuButton(this);
  menu_button_->setObjectName(QStringLiteral("menu_button"));
  menu_button_->setText(QStringLiteral("Menu"));
  menu_button_->setToolTip(
      QStringLiteral("The instructor's menu (also the right button on the "
                     "panel's background, or the Menu key)"));
  menu_button_->setFont(line_font());
  menu_button_->setAutoRaise(true);
  row->addWidget(menu_button_);

  // The first call passes even though the status equals the default shown_, so every part gets its
  // colours and the empty parts are hidden from the start.
  show_status({});
}

QString StatusLine::clock_words(std::int64_t ms) {
  const bool negative = ms < 0;
  // The magnitude is taken in unsigned arithmetic so that the most negative value does not
  // overflow. For example, -3723004 ms gives h 1, m 2, s 3 and milli 4, shown as "-1:02:03.004";
  // hours are neither padded nor wrapped.
  const std::uint64_t whole = negative ? 0 - static_cast<std::uint64_t>(ms) : ms;
  const std::uint64_t h = whole / 3'600'000;
  const std::uint64_t m = whole / 60'000 % 60;
  const std::uint64_t s = whole / 1000 % 60;
  const std::uint64_t milli = whole % 1000;
  return QStringLiteral("%1%2:%3:%4.%5")
      .arg(negative ? QStringLiteral("-") : QString())
      .arg(h)
      .arg(m, 2, 10, QChar('0'))
      .arg(s, 2, 10, QChar('0'))
      .arg(milli, 3, 10, QChar('0'));
}

QString StatusLine::speed_words(int factor) {
  // Any factor other than WallClock::kFastest is shown as a multiplier; for example, 4 gives "×4".
  return factor == WallClock::kFastest ? QStringLiteral("as fast as possible")
                                       : QStringLiteral("×%1").arg(factor);
}

void StatusLine::show_status(const StationStatus& status) {
  // A status equal to the one shown leaves every part untouched, so repeated calls cost only the
  // comparison.
  if (!first_ && status == shown_) return;
  first_ = false;
  shown_ = status;
  state_->show_text(status.paused ? QStringLiteral("PAUSED") : QStringLiteral("RUNNING"),
                    status.paused ? kDarkText : kText,
                    status.paused ? kPausedBadge : kRunningBadge);
  clock_->show_text(clock_words(status.clock_ms), kText);
  // The speed is dimmed while paused because the clock is not advancing then.
  speed_->show_text(speed_words(status.speed), status.paused ? kDimText : kText);
  recording_->show_text(
      status.recording.isEmpty() ? QString() : QStringLiteral("● REC ") + status.recording, kText,
      kRecordingBadge);
  tracing_->show_text(
      status.tracing.isEmpty() ? QString() : QStringLiteral("TRACE ") + status.tracing, kText,
      kTracingBadge);
  playing_->show_text(
      status.playing.isEmpty()
          ? QString()
          : (status.lesson ? QStringLiteral("LESSON ") : QStringLiteral("PLAY ")) + status.playing,
      kText, kPlayingBadge);
  message_->show_text(status.message, status.message_is_error ? kErrorText : kDimText);
  // The instructor's alone: the student's panel shows nothing of them.
  conditions_->show_text(status.conditions, kDarkText, kAmber);
  tuned_->show_text(status.tuned.isEmpty() ? QString() : status.tuned.toUpper(), kText,
                    kTracingBadge);
  // A count of 0 hides the badge, 1 reads in the singular, and any larger count is written in
  // full.
  instructor_->show_text(status.instructors == 0 ? QString()
                         : status.instructors == 1
                             ? QStringLiteral("INSTRUCTOR CONNECTED")
                             : QStringLiteral("%1 INSTRUCTORS CONNECTED").arg(status.instructors),
                         kText, kPlayingBadge);
}

// Because a part is hidden exactly when its text is empty, a hidden part reads back as an empty
// string.
QString StatusLine::clock_text() const { return clock_->text(); }
QString StatusLine::speed_text() const { return speed_->text(); }
QString StatusLine::state_text() const { return state_->text(); }
QString StatusLine::recording_text() const { return recording_->text(); }
QString StatusLine::tracing_text() const { return tracing_->text(); }
QString StatusLine::playing_text() const { return playing_->text(); }
QString StatusLine::message_text() const { return message_->text(); }
QString StatusLine::conditions_text() const { return conditions_->text(); }
QString StatusLine::tuned_text() const { return tuned_->text(); }
QString StatusLine::instructor_text() const { return instructor_->text(); }

QRect StatusLine::part_room(Part part) const {
  // The array is indexed by the order of Part, so the two must list the parts in the same order; a
  // hidden part yields an empty rectangle.
  const StatusPart* parts[] = {state_,   clock_,   speed_,   recording_,
                               tracing_, playing_, message_, conditions_};
  const StatusPart* p = parts[static_cast<int>(part)];
  return p->isVisible() ? p->geometry() : QRect();
}

int StatusLine::text_width(Part part) const {
  const StatusPart* parts[] = {state_,   clock_,   speed_,   recording_,
                               tracing_, playing_, message_, conditions_};
  const StatusPart* p = parts[static_cast<int>(part)];
  // The width comes from the size hint: the whole text's advance plus padding and slack, whatever
  // width the layout gives the part now.
  return p->sizeHint().width();
}

}  // namespace fd
