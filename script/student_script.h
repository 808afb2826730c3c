#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace fd {

// One input of a scripted student: the line as written (`click Okno_wyswietlania 4`), and when
// it comes, in virtual ms of the lesson's running clock since the lesson began.
struct StudentInput {
  std::int64_t at_ms = 0;
  long long line = 0;
  std::string text;
};

// The inputs a student would make at the panel while a lesson runs, for playing a lesson in the
// batch tool: `run MS` lines that let time pass, and the inputs `click`, `press`, `release` and
// `scroll`, as a recording of a session writes them. Its time passes only while the lesson's
// `run` and `run until` lines run the clock; each input comes after every event due at its
// instant, as a recording's input does.
struct StudentScript {
  std::string name;  // its path as given, for messages
  std::vector<StudentInput> inputs;
};

// Reads a student's script, named `name` in messages; throws LineError when a line is not one
// of those above or cannot be read.
//
// A recording of a lesson in the window is read as the student's script it holds: only what
// lies between the lesson's beginning and its end, without the lines marked as the lesson's
// (script/recording_marks.h), and the `step` lines with which the recorder reaches an instant
// the lesson acted inside of.
StudentScript read_student_script(std::istream& in, const std::string& name);

}  // namespace fd
