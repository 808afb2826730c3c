// A scripted student's rewind in the middle of a lesson: the lesson goes back with the flight,
// its own inputs and `when` lines after the mark happen again, its checks graded after the mark
// are undone, and a `run until`'s deadline is the flight's, so the student has the time again.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "script/script_runner.h"
#include "script/student_script.h"
#include "tests/support/in_process_script.h"

namespace fd {
namespace {

using testing::Outcome;
using testing::run;

Outcome with_student(const std::string& lesson, const std::string& student_lines) {
  auto student = std::make_shared<StudentScript>();
  std::istringstream in(student_lines);
  *student = read_student_script(in, "student.fds");
  BatchOptions options;
  options.student = student;
  return run(lesson, options);
}

struct Case {
  const char* what;
  std::string lesson;
  std::string student;
  int status;
  std::string out;
};

TEST(LessonRewind, TheLessonGoesBackWithTheFlight) {
  const Case cases[] = {
      // The lesson scrolls the altitude setpoint at 12 s; the student rewinds at 15.5 s to the
      // mark at 10 s: the lesson scrolls it again at 12 s and grades 1500, not what was undone.
      {"the lesson's own input",
       "restart 4\nrun 12000\nscroll VScroll6 1500\nrun 8000\nexpect VScroll6.value == 1500\n"
       "print time\n",
       "run 15500\nrewind 5000\n", 0, "time=20000\n"},
      // A `when` that fired in the undone stretch fires again as the clock passes it.
      {"a when line that fired",
       "restart 4\nwhen time >= 12000 do scroll VScroll6 1500\nrun 20000\n"
       "expect VScroll6.value == 1500\n",
       "run 15500\nrewind 5000\n", 0, ""},
      // A `say` after the mark is said again.
      {"what the lesson says", "restart 4\nrun 11000\nsay \"Now.\"\nrun 9000\nprint time\n",
       "run 15500\nrewind 5000\n", 0, "say: Now.\nsay: Now.\ntime=20000\n"},
      // The check failed at 10 s is undone by the rewind to 0 s; flown again, the deadline is
      // 10 s of the flight's clock from the line's start, and the student meets it at 2 s (the
      // line ends at the event after the input, 2.1 s).
      {"a failed deadline given again",
       "restart 4\nrun until VScroll6.value == 1200 within 10000\nrun 5000\nprint time\n",
       "run 12000\nrewind 12000\nrun 2000\nscroll VScroll6 1200\n", 0, "time=7100\n"},
      // The script's own rewind line is the script's: the lesson does not go back for it.
      {"the script's own rewind", "restart 4\nrun 25000\nsay \"Once.\"\nrewind 20000\nprint time\n",
       "", 0, "say: Once.\ntime=0\n"},
      // A rewind into the line that waits, and then a student who never makes it, still fails.
      {"a deadline not met after the rewind either",
       "restart 4\nrun until VScroll6.value == 1200 within 10000\n", "run 12000\nrewind 12000\n", 1,
       ""},
  };
  for (const Case& c : cases) {
    const Outcome o = with_student(c.lesson, c.student);
    EXPECT_EQ(o.status, c.status) << c.what << "\n" << o.err;
    EXPECT_EQ(o.out, c.out) << c.what;
  }
}

// Flown well after the rewind, the same lesson ends in the same flight as flown well at once.
TEST(LessonRewind, FlyingWellAfterARewindEndsAsFlyingWellAtOnce) {
  const std::string lesson =
      "restart 4\nrun 12000\nscroll VScroll6 1500\nwhen time >= 14000 do scroll VScroll1 90\n"
      "run 16000\ndump\n";
  const Outcome straight = with_student(lesson, "run 13000\nscroll VScroll4 300\n");
  const Outcome rewound = with_student(
      lesson,
      "run 13000\nscroll VScroll4 350\nrun 2500\nrewind 5000\nrun 3000\nscroll VScroll4 300\n");
  ASSERT_EQ(straight.status, 0) << straight.err;
  ASSERT_EQ(rewound.status, 0) << rewound.err;
  EXPECT_EQ(rewound.out, straight.out);
}

}  // namespace
}  // namespace fd
