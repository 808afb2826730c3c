/*
 * Keeps the lesson pane's lines and scrolling. add appends a coloured, marked line, trims the
 * oldest past kMaxLines, and opens a batch that a zero-delay timer closes once the event loop
 * runs; end_batch then scrolls to the line show_from named, or else to the bottom. start empties
 * the pane and resets its height.
 */
#include "view/lesson_pane.h"

#include <QFont>
#include <QFontMetrics>
#include <QTimer>
#include <algorithm>

#include "view/station_palette.h"

namespace fd {

namespace {
// The station's colours, as the status line above it has them.
using namespace station_palette;
constexpr QColor kTitle = kText;
constexpr QColor kSaid = kSaidText;
constexpr QColor kPassed = kPassedText;
constexpr QColor kFailed = kErrorText;
constexpr QColor kScore = kScoreText;
constexpr double kText_pt = 10;
constexpr int kMargin_px = 6;

// The score's spaces indent its items under the result; title and said lines get no mark.
QString mark(LessonPane::Tone tone) {
  switch (tone) {
    case LessonPane::Tone::passed:
      return QStringLiteral("✓ ");
    case LessonPane::Tone::failed:
      return QStringLiteral("✗ ");
    case LessonPane::Tone::score:
      return QStringLiteral("    ");
    default:
      return {};
  }
}

QColor colour(LessonPane::Tone tone) {
  switch (tone) {
    case LessonPane::Tone::title:
      return kTitle;
    case LessonPane::Tone::said:
      return kSaid;
    case LessonPane::Tone::passed:
      return kPassed;
    case LessonPane::Tone::failed:
      return kFailed;
    case LessonPane::Tone::score:
      return kScore;
  }
  return kTitle;
}
}  // namespace

LessonPane::LessonPane(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("lesson_pane"));
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(kText_pt);
  setFont(font);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, kBackground);
  colours.setColor(QPalette::Text, kTitle);
  colours.setColor(QPalette::Window, kBackground);
  setPalette(colours);
  setAutoFillBackground(true);
  setFrameShape(QFrame::NoFrame);
  setViewportMargins(kMargin_px, kMargin_px / 2, 0, kMargin_px / 2);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);  // the keys stay the instructor's and the panel's
  setWordWrap(true);
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Fixed vertically, so the height comes only from sizeHint, which show_lines changes.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LessonPane::start(const QString& title) {
  clear();
  show_lines(kShownLines);
  first_in_sight_ = nullptr;
  add(Tone::title, title);
}

QListWidgetItem* LessonPane::add(Tone tone, const QString& text) {
  auto* item = new QListWidgetItem(mark(tone) + text, this);
  item->setForeground(colour(tone));
  if (tone == Tone::title) {
    QFont bold = font();
    bold.setBold(true);
    item->setFont(bold);
  }
  item->setToolTip(text);
  while (count() > kMaxLines) {
    QListWidgetItem* oldest = takeItem(0);
    // A dropped line that show_from named must not be scrolled to later, so the pointer is cleared
    // before the item is deleted.
    if (oldest == first_in_sight_) first_in_sight_ = nullptr;
    delete oldest;
  }
  if (!batch_open_) {
    // Only the first add of a batch starts the timer; later adds before it fires join the same
    // batch.
    batch_open_ = true;
    QTimer::singleShot(0, this, [this] { end_batch(); });
  }
  return item;
}

void LessonPane::show_from(QListWidgetItem* line) {
  first_in_sight_ = line;
  // Outside a batch the scroll happens at once; inside one, end_batch uses the line when the timer
  // fires.
  if (!batch_open_) end_batch();
}

void LessonPane::end_batch() {
  batch_open_ = false;
  // A line no longer in the list, with row -1, is not scrolled to; the pane goes to the bottom
  // instead.
  if (first_in_sight_ != nullptr && row(first_in_sight_) >= 0) {
    scrollToItem(first_in_sight_, QAbstractItemView::PositionAtTop);
    first_in_sight_ = nullptr;
    return;
  }
  first_in_sight_ = nullptr;
  scrollToBottom();
}

QStringList LessonPane::lines() const {
  QStringList shown;
  for (int i = 0; i < count(); ++i) shown << item(i)->text();
  return shown;
}

QSize LessonPane::sizeHint() const {
  const QFontMetrics m(font());
  return QSize(QListWidget::sizeHint().width(), shown_lines_ * m.lineSpacing() + 2 * kMargin_px);
}

void LessonPane::show_lines(int lines) {
  // Requests are held to 8 through 12 lines, so 20 becomes 12; an unchanged count skips the
  // relayout.
  lines = std::clamp(lines, kShownLines, kMostShownLines);
  if (lines == shown_lines_) return;
  shown_lines_ = lines;
  updateGeometry();
}

}  // namespace fd
