#pragma once

#include <memory>
#include <string>

#include "panel/model/observers.h"
#include "script/batch_options.h"
#include "script/gradebook.h"

namespace fd {

// Fills one gradebook row as a lesson grades a run: each check as it is graded (a student's
// rewind takes back those it undoes), then the counts and the approach's score at the lesson's
// end. The batch tool's --report and the sweep's grading of many students both keep their rows
// with it, so that their rows are one and the same.
class GradebookKeeper {
 public:
  // The row of `student` flying `lesson` on `date`; the rest is the run's.
  GradebookKeeper(std::string lesson, std::string student, std::string date);
  GradebookKeeper(const GradebookKeeper&) = delete;
  GradebookKeeper& operator=(const GradebookKeeper&) = delete;

  // Hooks the row to the run `options` describe: its lesson's events (made when it has none)
  // and its end. The keeper must outlive the run.
  void keep(BatchOptions& options);

  // Whether the run reached its end, so that the row is whole; a run stopped by an error has
  // none to write.
  bool graded() const { return graded_; }
  const GradebookRow& row() const { return row_; }

 private:
  GradebookRow row_;
  bool graded_ = false;
  std::shared_ptr<LessonEvents> heard_;
  Subscription checks_;
  Subscription undone_;
};

}  // namespace fd
