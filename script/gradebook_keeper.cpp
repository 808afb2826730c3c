/*
 * Fills one GradebookRow during a run: keep subscribes to check and rewind events, and at_end
 * copies the score and counts. Every callback captures this.
 */
#include "script/gradebook_keeper.h"

#include <utility>

#include "deck/sim.h"

namespace fd {

GradebookKeeper::GradebookKeeper(std::string lesson, std::string student, std::string date) {
  row_.lesson = std::move(lesson);
  row_.student = std::move(student);
  row_.date = std::move(date);
}

void GradebookKeeper::keep(BatchOptions& options) {
  if (!options.lesson) options.lesson = std::make_shared<LessonEvents>();
  heard_ = options.lesson;
  checks_ = heard_->checked.subscribe([this](const CheckResult& c) { row_.checks.push_back(c); });
  undone_ = heard_->moved_back.subscribe([this](std::size_t kept) {
    // The keeper only truncates, so its checks match the report's count after a rewind.
    if (kept < row_.checks.size()) row_.checks.resize(kept);
  });
  // Replaces any at_end already set.
  options.at_end = [this](Sim& sim) {
    row_.score = sim.score;
    row_.passed = sim.checks.passed;
    row_.failed = sim.checks.failed;
    graded_ = true;
  };
}

}  // namespace fd
