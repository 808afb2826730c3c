/*
 * Writes and recognises the comment lines that mark a recording: a `by` line naming the place that
 * made the next line, and begins and ends lines for a played script or lesson. Recognition goes by
 * prefix alone, and only the lesson's begins and ends lines are recognised, not a script's.
 */
#include "script/recording_marks.h"

#include "script/script_writer.h"

namespace fd {

namespace {
constexpr std::string_view kBy = "# by ";
constexpr std::string_view kLessonBegins = "# lesson begins: ";
constexpr std::string_view kLessonEnds = "# lesson ends: ";

// Every kind other than lesson is written as "script".
std::string_view word(PlayKind kind) { return kind == PlayKind::lesson ? "lesson" : "script"; }
}  // namespace

std::string by_line(std::string_view place) { return comment_line("by " + std::string(place)); }

bool is_by_line(std::string_view line) { return line.starts_with(kBy); }

std::string begins_line(PlayKind kind, std::string_view name) {
  return comment_line(std::string(word(kind)) + " begins: " + std::string(name));
}

std::string ends_line(PlayKind kind, std::string_view name) {
  return comment_line(std::string(word(kind)) + " ends: " + std::string(name));
}

bool is_lesson_begins_line(std::string_view line) { return line.starts_with(kLessonBegins); }

bool is_lesson_ends_line(std::string_view line) { return line.starts_with(kLessonEnds); }

}  // namespace fd
