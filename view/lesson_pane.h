#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

namespace fd {

// The pane a lesson talks to the student in, under the status line and outside the panel: the
// lesson's name, what it says as it goes, and at its end each graded check, passed or failed,
// and the score. The newest line stays in sight; older ones scroll away.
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
  // Adds a line at the end and scrolls to it; returns its row.
  int add(Tone tone, const QString& text);
  // Scrolls so that `row` is the first line in sight (a result, before the lines that follow it).
  void show_from(int row);

  // Every line as shown, with its mark ("✓ ", "✗ "), oldest first.
  QStringList lines() const;

  QSize sizeHint() const override;

  // The lines the pane has room for.
  static constexpr int kShownLines = 8;
};

}  // namespace fd
