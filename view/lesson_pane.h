#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

namespace fd {

// The pane a lesson talks to the student in, under the status line and outside the panel: the
// lesson's name, what it says as it goes, and at its end each graded check, passed or failed,
// and the score. The newest line stays in sight; older ones scroll away, and past kMaxLines
// the oldest go. Lines come in batches (a lesson's end lists hundreds at once, a `whenever`
// may say something at every event): the list is laid out and scrolled once per batch, when
// the window next gets its turn, so a line costs the same however many there are.
class LessonPane final : public QListWidget {
 public:
  enum class Tone {
    title,   // the lesson's name, or its result
    said,    // a `say` text
    passed,  // a check passed
    failed,  // a check failed, or the lesson could not go on
    score,   // an item of the score
  };

  explicit LessonPane(QWidget* parent = nullptr);

  // Empties the pane for a lesson called `title`.
  void start(const QString& title);
  // Adds a line at the end, to be scrolled to once the batch it comes in is in; returns it.
  QListWidgetItem* add(Tone tone, const QString& text);
  // Scrolls so that `line` is the first line in sight (a result, before the lines that follow
  // it), instead of the last of the batch.
  void show_from(QListWidgetItem* line);

  // Every line as shown, with its mark ("✓ ", "✗ "), oldest first.
  QStringList lines() const;

  QSize sizeHint() const override;
  // The pane's room, in lines (kShownLines to kMostShownLines), until the next start.
  void show_lines(int lines);
  int shown_lines() const { return shown_lines_; }

  // The lines the pane has room for.
  static constexpr int kShownLines = 8;
  static constexpr int kMostShownLines = 12;
  // The lines it keeps: far more than a lesson's end lists (its kept checks, the counts of the
  // others and the score).
  static constexpr int kMaxLines = 3000;

 private:
  // Lays the batch out and scrolls: to the end, or to the line asked for.
  void end_batch();
  bool batch_open_ = false;
  int shown_lines_ = kShownLines;
  QListWidgetItem* first_in_sight_ = nullptr;
};

}  // namespace fd
